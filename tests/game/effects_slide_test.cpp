#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "effects/slide_effect.hpp"
#include "platform/tween_service.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"

namespace qp {
namespace {

using test::EngineTest;

// The slide starts in frame 1, turns from frame 31 (half a second on) and, with a time of 1 s,
// removes itself at the end of frame 91.
constexpr int kTurnStarts = 31;
constexpr int kRemoved = 91;

float angleGap(float a, float b) {
    return std::fabs(std::remainder(a - b, 360.0f));
}

float along(Vec3 angles, const std::string& axis) {
    return axis == "x" ? angles.x : (axis == "y" ? angles.y : angles.z);
}

class SlideEffectTest : public EngineTest {
  protected:
    void SetUp() override {
        SlideEffect::isSlideEffectDone = true;
        scene().load([&](Scene& s) { banner = &s.create("banner"); });
        frames(1);
    }

    void startSlide(float angle, float time, float speed, std::optional<std::string> axis) {
        auto& slide = banner->addComponent<SlideEffect>(angle, time, speed, std::move(axis));
        slide.startRoutine(slide.slideEffect(slide.angle, slide.time, slide.speed, slide.axis));
    }
    // Runs up to and including frame `frame`.
    void runTo(int frame) { frames(frame - static_cast<int>(engine_.clock().frameCount)); }
    bool slideAttached() const { return banner->getComponent<SlideEffect>() != nullptr; }
    Vec3 angles() const { return banner->transform().eulerAngles(); }
    bool logged(const std::string& text) const { return log_.contains(text); }

    GameObject* banner = nullptr;

  private:
    test::LogCapture log_;
};

struct TurnCase {
    const char* name;
    std::string axis;
    float angle;
    float speed;
    int landsAt;  // frame at which the turn reaches its angle
    friend void PrintTo(const TurnCase& c, std::ostream* out) { *out << c.name; }
};

class SlideEffectTurnTest : public SlideEffectTest,
                            public ::testing::WithParamInterface<TurnCase> {};

// The removal comes `time` after the turn began whether the turn has landed (1 s turn, landing
// at frame 90) or not (90 degrees at 30 a second, landing at frame 210). A turn that lands
// after the removal finds no one to tell.
TEST_P(SlideEffectTurnTest, TurnsAfterHalfASecondAndRemovesItselfTimeSecondsLater) {
    const TurnCase& c = GetParam();
    startSlide(c.angle, 1, c.speed, c.axis);
    EXPECT_FALSE(SlideEffect::isSlideEffectDone);

    runTo(kTurnStarts - 1);
    EXPECT_EQ(angles(), (Vec3{0, 0, 0})) << "still waiting";
    runTo(kTurnStarts);
    EXPECT_GT(angleGap(along(angles(), c.axis), 0), 0.1f) << "turning";

    runTo(kRemoved - 1);
    EXPECT_TRUE(slideAttached());
    runTo(kRemoved);
    EXPECT_FALSE(slideAttached());
    const bool landedFirst = c.landsAt < kRemoved;
    EXPECT_EQ(SlideEffect::isSlideEffectDone, landedFirst);
    EXPECT_EQ(engine_.tweens().isTweening(*banner), !landedFirst);

    runTo(std::max(c.landsAt, kRemoved) + 5);
    EXPECT_LT(angleGap(along(angles(), c.axis), c.angle), 0.01f);
    for (const std::string other : {"x", "y", "z"}) {
        if (other != c.axis) {
            EXPECT_LT(angleGap(along(angles(), other), 0), 0.01f) << other;
        }
    }
    EXPECT_EQ(SlideEffect::isSlideEffectDone, landedFirst);
}

INSTANTIATE_TEST_SUITE_P(Slides, SlideEffectTurnTest,
                         ::testing::Values(TurnCase{"TimedAboutZ", "z", 45, 0, 90},
                                           TurnCase{"BySpeedAboutY", "y", 90, 30, 210},
                                           TurnCase{"BySpeedAboutX", "x", -30, 60, 60}),
                         [](const ::testing::TestParamInfo<TurnCase>& row) {
                             return row.param.name;
                         });

TEST_F(SlideEffectTest, AnUnusableAxisIsLoggedAndTheSlideStillEnds) {
    for (const auto& axis : {std::optional<std::string>{}, {"w"}}) {
        SCOPED_TRACE(axis.value_or("none"));
        SlideEffect::isSlideEffectDone = true;
        const int began = static_cast<int>(engine_.clock().frameCount);
        startSlide(45, 1, 0, axis);
        runTo(began + kRemoved - 1);
        EXPECT_TRUE(logged("\"banner\": \"" + axis.value_or("none") + "\" is not an axis"));
        EXPECT_EQ(angles(), (Vec3{0, 0, 0}));
        EXPECT_FALSE(slideAttached());
        EXPECT_FALSE(SlideEffect::isSlideEffectDone);
    }
}

}  // namespace
}  // namespace qp
