/*
 * Checks how a camera maps screen pixels to world units and back, where its rays start, and which
 * camera counts as the main one. The expected values rest on a screen of 1024 by 600 pixels, with
 * the camera's position at the screen's centre.
 */
#include "platform/camera.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

class CameraTest : public EngineTest {
  protected:
    Camera& camera(const char* name, Vec3 at) {
        GameObject& o = scene().create(name);
        o.transform().setPosition(at);
        return o.addComponent<Camera>();
    }
};

struct ScreenCase {
    const char* where;
    Vec3 screen;
    Vec3 world;
};

// Half a height of 5 units over 600 pixels: 60 pixels a unit, square.
TEST_F(CameraTest, ScreenCornersAndCentreMapToTheWorldAndBack) {
    Camera& cam = camera("Main Camera", {2, -1, -9.32f});
    cam.setAspect(0.5625f);  // kept for the renderer; the mapping stays square
    // About 8.533 units, so with the camera at x 2 the screen runs from about -6.533 to 10.533.
    const float halfWidth = 512.0f / 60;
    // Screen z is the distance in front of the camera: 5 gives -9.32 + 5 = -4.32, and 9.32 reaches
    // world z 0.
    const ScreenCase cases[] = {
        {"bottom left", {0, 0, 0}, {2 - halfWidth, -6, -9.32f}},
        {"bottom right", {1024, 0, 0}, {2 + halfWidth, -6, -9.32f}},
        {"top left", {0, 600, 0}, {2 - halfWidth, 4, -9.32f}},
        {"top right", {1024, 600, 5}, {2 + halfWidth, 4, -4.32f}},
        {"centre", {512, 300, 9.32f}, {2, -1, 0}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.where);
        const Vec3 world = cam.screenToWorld(c.screen);
        EXPECT_NEAR(world.x, c.world.x, 1e-4f);
        EXPECT_NEAR(world.y, c.world.y, 1e-4f);
        EXPECT_NEAR(world.z, c.world.z, 1e-4f);
        const Vec3 back = cam.worldToScreen(world);
        // Looser than the world check because a pixel is a sixtieth of a unit: an error of 1e-4
        // units already makes 6e-3 pixels.
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(back.z, c.screen.z, 1e-4f);
    }
}

TEST_F(CameraTest, RayStartsOnTheNearPlaneAndLooksAlongZ) {
    Camera& cam = camera("Main Camera", {0, 0, -9.32f});
    const Ray ray = cam.screenPointToRay({812, 0, 0});
    // 812 is 300 pixels right of the centre at 512, and 300 / 60 = 5 units; row 0 is 300 pixels
    // below the centre, hence -5.
    EXPECT_NEAR(ray.origin.x, 5, 1e-4f);
    EXPECT_NEAR(ray.origin.y, -5, 1e-4f);
    EXPECT_NEAR(ray.origin.z, -9.32f + cam.nearClipPlane(), 1e-5f);
    EXPECT_EQ(ray.direction, (Vec3{0, 0, 1}));
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheOneNamedMainCamera) {
    EXPECT_EQ(Camera::main(scene()), nullptr);
    Camera& named = camera("Main Camera", {});
    EXPECT_EQ(Camera::main(scene()), &named);
    Camera& tagged = camera("eye", {});
    tagged.gameObject().setTag("MainCamera");
    // The tag wins over the name while its object is active; once that is switched off, the choice
    // falls back to the named camera.
    EXPECT_EQ(Camera::main(scene()), &tagged);
    tagged.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(scene()), &named);
}

}  // namespace
}  // namespace qp
