/*
 * Checks a scroller that shifts a material's texture offset, a mover that travels along its
 * object's own axes, and a cloud that steps a fixed distance each frame and wraps. Each test
 * builds its objects inside a scene load, sets the component up before the first frame, steps the
 * engine and compares the result with the starting state or a table row. The scroller tests share
 * a material owned by the fixture, so its offset can be read at any moment, even after the
 * component is disabled.
 */
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "effects/background_scroller.hpp"
#include "effects/cloud_move.hpp"
#include "effects/scroll_script.hpp"
#include "platform/material.hpp"
#include "platform/particle_system.hpp"
#include "platform/sprite_renderer.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"

namespace qp {
namespace {

using test::EngineTest;

// Neither part is zero, so a restored offset can be told from a scrolled one, whose y is 0.
constexpr Vec2 kFoundOffset{0.3f, 0.7f};

class BgScrolllingTest : public EngineTest {
  protected:
    // Runs before a scene is built, so this is the offset the scroller finds on its first frame.
    void SetUp() override { sky->mainTextureOffset = kFoundOffset; }

    // Builds what the scroller works with: a sprite drawn with the shared material and two
    // particle systems under the names it looks up. They do not play on awake, so if they emit
    // later, the scroller started them.
    void buildBackground() {
        scene().load([&](Scene& s) {
            GameObject& background = s.create("background");
            background.addComponent<SpriteRenderer>("sky").setSharedMaterial(sky);
            scroller = &background.addComponent<BackgroundScroller>();
            for (const char* name : {"collision", "partical1"}) {
                particles.push_back(&s.create(name).addComponent<ParticleSystem>(
                    ParticleEmitter{.playOnAwake = false}));
            }
        });
    }
    bool logged(const std::string& text) const { return log_.contains(text); }

    std::shared_ptr<Material> sky = std::make_shared<Material>();
    BackgroundScroller* scroller = nullptr;
    // Not owned: these point at components of the loaded scene and are filled by
    // buildBackground().
    std::vector<ParticleSystem*> particles;

  private:
    test::LogCapture log_;
};

// frames counts every frame from the start, including the one in which the offset is saved; offset
// is the x expected after the last of them.
struct SpeedCase {
    const char* name;
    float speed;
    int frames;
    float offset;
    friend void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.name; }
};

class BgScrolllingSpeedTest : public BgScrolllingTest,
                              public ::testing::WithParamInterface<SpeedCase> {};

// The offset follows the game clock: after n frames it is n / 60 s times the speed, wrapped
// into 0..1, a negative speed wrapping from the top.
TEST_P(BgScrolllingSpeedTest, ScrollsByTheGameClockAndPutsTheFoundOffsetBackWhenDisabled) {
    const SpeedCase& c = GetParam();
    buildBackground();
    scroller->speed = c.speed;
    // The first frame is stepped alone to see the offset being saved. It already counts towards
    // the scrolling time, hence frames - 1 below.
    frames(1);
    EXPECT_EQ(scroller->savedOffset, kFoundOffset);
    frames(c.frames - 1);
    EXPECT_NEAR(sky->mainTextureOffset.x, c.offset, 1e-5);
    // Scrolling replaces the found offset rather than adding to it: y drops from 0.7 to 0, and at
    // speed 0 x is 0, not 0.3.
    EXPECT_EQ(sky->mainTextureOffset.y, 0);

    // The offset must be back as soon as the call returns; no frame is stepped in between.
    scroller->setEnabled(false);
    EXPECT_EQ(sky->mainTextureOffset, kFoundOffset);
}

// Worked rows: 45 frames are 0.75 s, times 0.4 gives 0.3. 150 frames are 2.5 s, so speed 0.5 gives
// 1.25, wrapped to 0.25, and speed -0.5 gives -1.25, wrapped to 0.75.
INSTANTIATE_TEST_SUITE_P(Speeds, BgScrolllingSpeedTest,
                         ::testing::Values(SpeedCase{"StillHoldsZero", 0, 90, 0},
                                           SpeedCase{"Slow", 0.4f, 45, 0.3f},
                                           SpeedCase{"PastOneWidth", 0.5f, 150, 0.25f},
                                           SpeedCase{"Backwards", -0.5f, 150, 0.75f}),
                         [](const ::testing::TestParamInfo<SpeedCase>& row) {
                             return row.param.name;
                         });

TEST_F(BgScrolllingTest, StartsBothParticleSystemsInFrontOfTheBackground) {
    buildBackground();
    frames(1);
    for (const ParticleSystem* p : particles) {
        EXPECT_EQ(p->renderer().sortingOrder, 50);
        EXPECT_TRUE(p->isEmitting());
    }
}

// Disabled before its first frame it has saved nothing; putting "nothing" back would wipe
// the offset of every other object drawn with the material.
TEST_F(BgScrolllingTest, DisabledBeforeItsFirstFrameLeavesTheMaterialAsFound) {
    buildBackground();
    scroller->speed = 0.5f;
    scroller->setEnabled(false);
    frames(10);
    EXPECT_EQ(sky->mainTextureOffset, kFoundOffset);

    // Once enabled it runs its first frame late, saves the offset then, and so has something to
    // put back at the second disable.
    scroller->setEnabled(true);
    frames(10);
    EXPECT_NE(sky->mainTextureOffset, kFoundOffset);
    scroller->setEnabled(false);
    EXPECT_EQ(sky->mainTextureOffset, kFoundOffset);
}

// With nothing to scroll and no particle systems to start, the component must log each missing
// piece by name and still get through its frames.
TEST_F(BgScrolllingTest, MissingRendererAndParticlesAreLoggedAndSkipped) {
    scene().load(
        [&](Scene& s) { s.create("background").addComponent<BackgroundScroller>().speed = 1; });
    frames(5);
    EXPECT_TRUE(logged("\"background\" has no renderer"));
    EXPECT_TRUE(logged("\"collision\""));
    EXPECT_TRUE(logged("\"partical1\""));
}

// An empty speed or direction leaves the component's own default in place, so the first row tests
// the defaults themselves.
struct ScrollCase {
    const char* name;
    float turnDegrees;
    std::optional<Vec2> speed;
    std::optional<Vec2> direction;
    Vec3 travelledInASecond;
    friend void PrintTo(const ScrollCase& c, std::ostream* out) { *out << c.name; }
};

class ScrollScriptTest : public EngineTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollScriptTest, MovesAtItsVelocityAlongItsOwnAxes) {
    const ScrollCase& c = GetParam();
    // Starting away from the origin shows that the movement is added to the position instead of
    // replacing it.
    constexpr Vec3 kStart{1, 2, 3};
    GameObject* mover = nullptr;
    scene().load([&](Scene& s) {
        mover = &s.create("strip");
        mover->transform().setLocalPosition(kStart);
        mover->transform().setLocalEulerAngles({0, 0, c.turnDegrees});
        auto& scroll = mover->addComponent<ScrollScript>();
        if (c.speed) scroll.speed = *c.speed;
        if (c.direction) scroll.direction = *c.direction;
    });
    // Sixty frames make one second, so the distance travelled equals the velocity.
    frames(60);
    const Vec3 travelled = mover->transform().position() - kStart;
    EXPECT_NEAR(travelled.x, c.travelledInASecond.x, 1e-4);
    EXPECT_NEAR(travelled.y, c.travelledInASecond.y, 1e-4);
    EXPECT_NEAR(travelled.z, c.travelledInASecond.z, 1e-4);
}

// Velocity is speed times direction, part by part: (3, 2) and (1, -0.5) give (3, -1). A direction
// of -2 doubles the default 3 to -6 because its length is kept. A quarter turn about z carries the
// local (-3, 0) to (0, -3) in the world.
INSTANTIATE_TEST_SUITE_P(
    Velocities, ScrollScriptTest,
    ::testing::Values(ScrollCase{"DefaultsGoLeftAtThree", 0, {}, {}, {-3, 0, 0}},
                      ScrollCase{"DirectionIsNotNormalised", 0, {}, Vec2{-2, 0}, {-6, 0, 0}},
                      ScrollCase{"TurnedObjectGoesAlongItsOwnX", 90, {}, {}, {0, -3, 0}},
                      ScrollCase{
                          "AxesMultiplyOneByOne", 0, Vec2{3, 2}, Vec2{1, -0.5f}, {3, -1, 0}}),
    [](const ::testing::TestParamInfo<ScrollCase>& row) { return row.param.name; });

// speed is a distance per frame, not per second; frameSeconds varies only to show that it makes no
// difference.
struct CloudCase {
    const char* name;
    float startX;
    float speed;
    double frameSeconds;
    int frames;
    float endX;
    friend void PrintTo(const CloudCase& c, std::ostream* out) { *out << c.name; }
};

class CloudMoveTest : public EngineTest, public ::testing::WithParamInterface<CloudCase> {};

// The wrap needs x strictly above 12 and sets it to -12, dropping the overshoot: from 11.5 at
// speed 1, the first frame reaches 12.5 and becomes -12, and two more end at -10. From 11, one
// step lands on 12 and stays. There is no wrap on the left, so -20 drifts on to -30.
TEST_P(CloudMoveTest, StepsEachFrameAndWrapsOnlyPastTwelve) {
    const CloudCase& c = GetParam();
    GameObject* cloud = nullptr;
    scene().load([&](Scene& s) {
        cloud = &s.create("cloud");
        cloud->transform().setPosition({c.startX, 4, -2});
        cloud->addComponent<cloudMove>().speed = c.speed;
    });
    // Uses its own driver because the frame length differs between rows.
    HeadlessDriver(engine_, c.frameSeconds).stepFrames(c.frames);
    EXPECT_FLOAT_EQ(cloud->transform().position().x, c.endX);
    // Only x may change, also when the cloud wraps.
    EXPECT_EQ(cloud->transform().position().y, 4);
    EXPECT_EQ(cloud->transform().position().z, -2);
}

// The same number of frames covers the same distance at 30 and at 60 frames a second.
INSTANTIATE_TEST_SUITE_P(
    Drifts, CloudMoveTest,
    ::testing::Values(CloudCase{"LandingOnTwelveStays", 11, 1, 1.0 / 60, 1, 12},
                      CloudCase{"PassingTwelveWrapsToMinusTwelve", 11.5f, 1, 1.0 / 60, 1, -12},
                      CloudCase{"DriftsOnAfterWrapping", 11.5f, 1, 1.0 / 60, 3, -10},
                      CloudCase{"NegativeSpeedNeverWraps", -20, -1, 1.0 / 60, 10, -30},
                      CloudCase{"PerFrameAtSixtyFramesASecond", 0, 0.25f, 1.0 / 60, 8, 2},
                      CloudCase{"PerFrameAtThirtyFramesASecond", 0, 0.25f, 1.0 / 30, 8, 2}),
    [](const ::testing::TestParamInfo<CloudCase>& row) { return row.param.name; });

}  // namespace
}  // namespace qp
