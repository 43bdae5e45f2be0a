/*
 * Runs decoration effects frame by frame and compares the transform they drive with a curve worked
 * out separately. In the table-driven part, SetUp() builds a parent and child and attaches the
 * row's effect; the test then advances to three moments, where expectOnCurveAfter() sets the
 * child's transform against expectedAt(), which folds the elapsed time by loop type, eases it and
 * interpolates. The jelly tests have their own fixture, because those effects chain one squash
 * after another: one test samples fixed frames, the other collects the gaps between landings.
 * Frames are counted from the scene load, so nothing may advance the engine before the first
 * sample.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "effects/bounce_effect.hpp"
#include "effects/button_effect.hpp"
#include "effects/down_arrow_effect.hpp"
#include "effects/fast_rotate.hpp"
#include "effects/jelly_effect.hpp"
#include "effects/lazy_jelly_effect.hpp"
#include "effects/left_arrow_effect.hpp"
#include "effects/loop_rotate.hpp"
#include "effects/right_arrow_effect.hpp"
#include "effects/rotation.hpp"
#include "effects/scale_btn_effect.hpp"
#include "effects/up_arrow_effect.hpp"
#include "platform/easing.hpp"
#include "platform/tween_service.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

// One frame as the engine hands it to tweens: 1/60 s rounded to a float.
const double kFrame = static_cast<float>(1.0 / 60.0);

// Every decoration starts on a child placed at world (3, 1, 5) under a parent at (1, 0, 0), so
// that a move to a local target instead of a world one shows; its z scale of 2 must survive
// the x and y scale tweens.
constexpr Vec3 kParentPosition{1, 0, 0};
constexpr Vec3 kLocalPosition{2, 1, 5};
// Must stay the sum of the two above: (1, 0, 0) + (2, 1, 5). The Move rows start from it, so
// changing one of the three alone fails them.
constexpr Vec3 kWorldPosition{3, 1, 5};
// Also the starting scale in the jelly tests, whose expected vectors repeat the z of 2 as a
// literal.
constexpr Vec3 kScale{1, 1, 2};

// One table row. The from and to values are absolute, not offsets, in the space that kind selects.
// A Rotate row is compared by its z alone, and its angles may span many turns.
struct TweenedCase {
    const char* name;
    std::function<void(GameObject&)> attach;
    TweenKind kind;  // what to read back: world position, local scale or world z angle
    Vec3 from;
    Vec3 to;
    // Length of a single pass between from and to; a PingPong row needs twice this to be back at
    // its start.
    double seconds;
    Ease ease;
    LoopType loop;
    // GoogleTest finds this through argument-dependent lookup and prints the row's name in its
    // messages instead of the struct's raw bytes.
    friend void PrintTo(const TweenedCase& c, std::ostream* out) { *out << c.name; }
};

// Wraps an effect type in a callable, so that rows for different component classes fit the one
// attach field of TweenedCase.
template <class Effect>
std::function<void(GameObject&)> attach() {
    return [](GameObject& o) { o.addComponent<Effect>(); };
}

// How far along its curve a tween of `seconds` is after `elapsed` seconds.
double fraction(LoopType loop, double elapsed, double seconds) {
    switch (loop) {
        case LoopType::None:
            // Past the end the share stays at 1: Rotation is sampled about 938 s into its 750.25
            // s, so its expected angle is the resting -15000.
            return std::min(elapsed / seconds, 1.0);
        case LoopType::Restart:
            // Whole passes drop out: LoopRotate sampled at 30 s with a length of 24 s leaves 6 s,
            // a share of 0.25 and an angle of -270.
            return std::fmod(elapsed, seconds) / seconds;
        case LoopType::PingPong: {
            // A full cycle is two lengths, so this runs from 0 towards 2 and the second half is
            // mirrored. For 0.5 s after 37 frames, 0.6167 s gives 1.233, which folds back to
            // 0.767.
            const double there = std::fmod(elapsed, 2 * seconds) / seconds;
            return there <= 1 ? there : 2 - there;
        }
    }
    // Reached only by a value that matches none of the cases above.
    return 0;
}

// Builds the wanted value from the row alone, without looking at the object. The share is folded
// before it is eased, so the way back of a PingPong retraces the outward curve in reverse instead
// of easing afresh from the far end.
Vec3 expectedAt(const TweenedCase& c, double elapsed) {
    const auto t = static_cast<float>(fraction(c.loop, elapsed, c.seconds));
    return Vec3::lerp(c.from, c.to, evaluate(c.ease, t));
}

// Degrees between two angles the short way round.
float angleGap(float a, float b) {
    // remainder() drops whole turns and leaves a difference between -180 and 180. A reading of 90
    // against a wanted -270 differs by 360, which becomes 0, where a plain subtraction would
    // report a full turn.
    return std::fabs(std::remainder(a - b, 360.0f));
}

class TweenedEffectTest : public EngineTest, public ::testing::WithParamInterface<TweenedCase> {
  protected:
    // The effect is attached last, once the parent, position and scale are in place, so that an
    // effect which reads its start from the transform finds the values the rows name as from.
    void SetUp() override {
        scene().load([&](Scene& s) {
            GameObject& parent = s.create("holder");
            parent.transform().setLocalPosition(kParentPosition);
            subject = &s.create("decoration", &parent);
            subject->transform().setLocalPosition(kLocalPosition);
            subject->transform().setLocalScale(kScale);
            GetParam().attach(*subject);
        });
    }

    // Takes the frame count since the load, not since the previous call. It moves nothing itself:
    // the caller must already have run that many frames.
    void expectOnCurveAfter(int framesSinceStart) {
        const TweenedCase& c = GetParam();
        // The time is one product rather than a running sum, so earlier samples add no rounding
        // error to later ones.
        const Vec3 want = expectedAt(c, framesSinceStart * kFrame);
        const Transform& t = subject->transform();
        SCOPED_TRACE(::testing::Message() << "after " << framesSinceStart << " frames");
        switch (c.kind) {
            case TweenKind::Move:
                // position() is the world position. Read through localPosition(), the same pose
                // would be off by the parent's 1 in x.
                EXPECT_NEAR(t.position().x, want.x, 1e-4);
                EXPECT_NEAR(t.position().y, want.y, 1e-4);
                EXPECT_NEAR(t.position().z, want.z, 1e-4);
                break;
            case TweenKind::Scale:
                EXPECT_NEAR(t.localScale().x, want.x, 1e-4);
                EXPECT_NEAR(t.localScale().y, want.y, 1e-4);
                // Compared with the starting scale and not with the row's target, so a Scale row
                // whose to.z differs from 2 would not be noticed here.
                EXPECT_FLOAT_EQ(t.localScale().z, kScale.z);
                break;
            case TweenKind::Rotate:
                // Floats near 15000 lie about 0.001 apart, so the tolerance of 0.01 degrees stays
                // wider than the rounding of the largest angles in the table.
                EXPECT_LT(angleGap(t.eulerAngles().z, want.z), 0.01f) << t.eulerAngles().z;
                // A turn about z must leave the other two axes at rest, whatever the row says.
                EXPECT_LT(angleGap(t.eulerAngles().x, 0), 0.01f);
                EXPECT_LT(angleGap(t.eulerAngles().y, 0), 0.01f);
                break;
        }
    }

    // Not owned: it points at an object created in the scene, and is null until the load callback
    // in SetUp() has run.
    GameObject* subject = nullptr;
};

// A quarter and three quarters of the way show the target, the length and the curve; a
// quarter past the end tells the loops apart (back on the way home, running again from the
// start, or resting on the target).
TEST_P(TweenedEffectTest, RunsItsTweenWithTheRightTargetLengthCurveAndLoop) {
    const double seconds = GetParam().seconds;
    int done = 0;
    // The shares must ascend, because frames() is given the difference to the previous stop and
    // can't step back.
    for (double share : {0.25, 0.75, 1.25}) {
        // Rounds to a whole frame, and the expectation then uses that frame's own time instead of
        // the exact share. For 0.5 s the stops are frames 7, 22 and 37, so the loop runs 7, 15 and
        // 15 frames.
        const int at = static_cast<int>(std::lround(share * seconds / kFrame));
        frames(at - done);
        done = at;
        expectOnCurveAfter(at);
    }
}

// Speeds are turned into lengths by the degrees to cover: LoopRotate 1080 / 45, Rotation
// (5 + 15000) / 20 after its tip of +5, ButtonEffect (5 + 5) / 45.
INSTANTIATE_TEST_SUITE_P(Decorations, TweenedEffectTest,
                         ::testing::Values(TweenedCase{"LeftArrowEffect",
                                                       attach<LeftArrowEffect>(),
                                                       TweenKind::Move,
                                                       kWorldPosition,
                                                       {3.2f, 1, 0},
                                                       0.5,
                                                       Ease::EaseOutSine,
                                                       LoopType::PingPong},
                                           TweenedCase{"RightArrowEffect",
                                                       attach<RightArrowEffect>(),
                                                       TweenKind::Move,
                                                       kWorldPosition,
                                                       {2.8f, 1, 0},
                                                       0.5,
                                                       Ease::EaseOutSine,
                                                       LoopType::PingPong},
                                           TweenedCase{"UpArrowEffect",
                                                       attach<UpArrowEffect>(),
                                                       TweenKind::Move,
                                                       kWorldPosition,
                                                       {3, 1.2f, -1},
                                                       0.5,
                                                       Ease::EaseOutSine,
                                                       LoopType::PingPong},
                                           TweenedCase{"DownArrowEffect",
                                                       attach<DownArrowEffect>(),
                                                       TweenKind::Move,
                                                       kWorldPosition,
                                                       {3, 0.8f, -1},
                                                       0.5,
                                                       Ease::EaseOutSine,
                                                       LoopType::PingPong},
                                           TweenedCase{"ScaleBtnEffect",
                                                       attach<ScaleBtnEffect>(),
                                                       TweenKind::Scale,
                                                       kScale,
                                                       {1.1f, 1.1f, 2},
                                                       0.5,
                                                       Ease::EaseOutElastic,
                                                       LoopType::PingPong},
                                           TweenedCase{"BounceEffect",
                                                       attach<BounceEffect>(),
                                                       TweenKind::Scale,
                                                       kScale,
                                                       {0.94f, 1.11f, 2},
                                                       0.5,
                                                       Ease::EaseOutElastic,
                                                       LoopType::PingPong},
                                           TweenedCase{"LoopRotate",
                                                       attach<LoopRotate>(),
                                                       TweenKind::Rotate,
                                                       {0, 0, 0},
                                                       {0, 0, -1080},
                                                       1080.0 / 45,
                                                       Ease::Linear,
                                                       LoopType::Restart},
                                           TweenedCase{"FastRotate",
                                                       attach<FastRotate>(),
                                                       TweenKind::Rotate,
                                                       {0, 0, 0},
                                                       {0, 0, -15000},
                                                       10,
                                                       Ease::Linear,
                                                       LoopType::Restart},
                                           TweenedCase{"Rotation",
                                                       attach<Rotation>(),
                                                       TweenKind::Rotate,
                                                       {0, 0, 5},
                                                       {0, 0, -15000},
                                                       15005.0 / 20,
                                                       Ease::Linear,
                                                       LoopType::None},
                                           TweenedCase{"ButtonEffect",
                                                       attach<ButtonEffect>(),
                                                       TweenKind::Rotate,
                                                       {0, 0, 5},
                                                       {0, 0, -5},
                                                       10.0 / 45,
                                                       Ease::Linear,
                                                       LoopType::PingPong}),
                         [](const ::testing::TestParamInfo<TweenedCase>& row) {
                             // Becomes part of the test's full name, so row names must be unique
                             // and hold nothing but letters, digits and underscores.
                             return row.param.name;
                         });

// Has no SetUp() of its own: a test must call place() before it runs frames or reads scale(),
// since subject is null until then.
class JellyEffectTest : public EngineTest {
  protected:
    // The scale is set before the component is added, so the effect meets its object with z at 2
    // and the first squash starts from (1, 1, 2).
    template <class Jelly>
    void place() {
        scene().load([&](Scene& s) {
            subject = &s.create("jelly");
            subject->transform().setLocalScale(kScale);
            subject->addComponent<Jelly>();
        });
    }
    Vec3 scale() const { return subject->transform().localScale(); }

    GameObject* subject = nullptr;
};

// Each squash takes 6 frames and the next, started by name when it lands, moves from the
// frame after: wide lands at frame 6, tall at 12, wide again at 18.
TEST_F(JellyEffectTest, JellyAlternatesWideAndTallThroughItsNamedSteps) {
    place<JellyEffect>();
    struct Sample {
        int frame;
        Vec3 scale;
    };
    // Frames 3 and 9 are halfway points: from (1, 1) to (1.1, 1) gives 1.05 and 1, and from (1.1,
    // 1) to (1, 1.1) gives 1.05 for both. The others are landings. The list must ascend by frame.
    const Sample samples[] = {
        {3, {1.05f, 1.0f, 2}}, {6, {1.1f, 1.0f, 2}},  {9, {1.05f, 1.05f, 2}},
        {12, {1.0f, 1.1f, 2}}, {18, {1.1f, 1.0f, 2}}, {24, {1.0f, 1.1f, 2}},
    };
    int done = 0;
    for (const Sample& s : samples) {
        frames(s.frame - done);
        done = s.frame;
        SCOPED_TRACE(::testing::Message() << "frame " << s.frame);
        EXPECT_NEAR(scale().x, s.scale.x, 1e-5);
        EXPECT_NEAR(scale().y, s.scale.y, 1e-5);
        EXPECT_FLOAT_EQ(scale().z, s.scale.z);
    }
}

// The steps land exactly on their targets, so a landing is a frame that shows one.
TEST_F(JellyEffectTest, SlowJellyDrawsAFreshRandomLengthForEveryStep) {
    place<LazyJellyEffect>();
    const Vec3 wide{1.16f, 1.0f, 2};
    const Vec3 tall{1.0f, 1.1f, 2};
    std::vector<int> tallFrames, wideFrames;
    int frame = 0, lastLanding = 0;
    bool expectTall = false;
    // Landings alternate and the first widening is not recorded, so the 40th tall gap arrives when
    // wideFrames holds 39.
    while (tallFrames.size() < 40) {
        // Keeps a stalled chain from looping forever. With the longest steps the loop needs 78 +
        // 40 * 30 + 39 * 60 = 3618 frames, far below the limit.
        ASSERT_LT(frame, 10000) << "the chain stopped";
        frames(1);
        ++frame;
        if (scale() != wide && scale() != tall) continue;
        // The expected shape flips after every landing, so a target that stayed on show for a
        // second frame would fail here too.
        ASSERT_EQ(scale(), expectTall ? tall : wide) << "landed out of turn at frame " << frame;
        // Zero can stand for "no landing yet" because frame is at least 1 by the time a landing is
        // seen.
        if (lastLanding == 0) {
            EXPECT_EQ(frame, 78) << "the first widening takes 1.3 s";
        } else {
            (expectTall ? tallFrames : wideFrames).push_back(frame - lastLanding);
        }
        lastLanding = frame;
        expectTall = !expectTall;
    }
    // 0.1 to 0.5 s is 6 to 30 frames, 0.6 to 1 s is 36 to 60; forty draws of either reach
    // into both the bottom and the top quarter of their range.
    const auto [shortestTall, longestTall] =
        std::minmax_element(tallFrames.begin(), tallFrames.end());
    // The range of 6 to 30 frames is 24 wide, so its quarters end at 12 and begin at 24. If the
    // draws are uniform, the chance that forty of them all miss one given quarter is 0.75 to the
    // 40th power, about 1 in 100,000.
    EXPECT_GE(*shortestTall, 6);
    EXPECT_LE(*shortestTall, 12);
    EXPECT_GE(*longestTall, 24);
    EXPECT_LE(*longestTall, 30);
    const auto [shortestWide, longestWide] =
        std::minmax_element(wideFrames.begin(), wideFrames.end());
    // The same reasoning for 36 to 60 frames, with quarter marks at 42 and 54. Neither list can be
    // empty here, as the loop ends only with 40 tall landings.
    EXPECT_GE(*shortestWide, 36);
    EXPECT_LE(*shortestWide, 42);
    EXPECT_GE(*longestWide, 54);
    EXPECT_LE(*longestWide, 60);
}

}  // namespace
}  // namespace qp
