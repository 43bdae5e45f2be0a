/*
 * Builds small scenes of box colliders and checks what rays, points, areas and single-collider
 * overlap tests report about them. Each test places its objects, steps the physics world and only
 * then asks, and a later change of scale or angle is followed by another step before it is looked
 * at. Answers are mostly compared by object name, with a fixed word for a miss, so a case can be a
 * row of plain data.
 */
#include <cmath>
#include <string>

#include "platform/box_collider.hpp"
#include "platform/camera.hpp"
#include "platform/clock.hpp"
#include "platform/physics_queries.hpp"
#include "platform/physics_world.hpp"
#include "platform/raycast.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

class PhysicsQueryTest : public EngineTest {
  protected:
    PhysicsWorld& physics() { return engine_.physics(); }
    void step() { physics().step(Clock::kFixedStep); }
    BoxCollider& box(const char* name, Vec3 at, const BoxColliderDef& def, int layer = 0) {
        GameObject& o = scene().create(name);
        o.transform().setPosition(at);
        o.setLayer(layer);
        return o.addComponent<BoxCollider>(def);
    }
    // A miss reads as "none", so no object in these tests may take that name.
    static std::string nameOf(const Collider* c) { return c ? c->gameObject().name() : "none"; }
};

struct RayCase {
    Vec2 pixel;
    bool hitTriggers;
    float maxDistance;
    const char* expected;
    // Counted from the ray's start, and not looked at when the expected name is "none".
    float distance;
};

// Camera at z -9.32 showing 5 units above and below: 60 pixels a unit, (512, 300) at (0, 0).
TEST_F(PhysicsQueryTest, RayThroughAPointerPixelHitsTheColliderUnderIt) {
    GameObject& eye = scene().create("Main Camera");
    eye.transform().setPosition({0, 0, -9.32f});
    Camera& camera = eye.addComponent<Camera>();
    box("backdrop", {0, 0, 10}, {.size = {40, 30, 0}});
    box("target", {3, 1, 0}, {.size = {1, 1, 1}});
    box("bubble", {-3, 0, 0}, {.size = {1, 1, 1}, .isTrigger = true});
    step();

    // Rays from the camera start on its near plane, so distances are counted from there and not
    // from the camera's own z.
    const float nearPlane = -9.32f + camera.nearClipPlane();
    // Pixel (692, 360) is ((692 - 512) / 60, (360 - 300) / 60) = (3, 1), the target's centre, and
    // (721, 389) is about (3.48, 1.48), just inside its corner at (3.5, 1.5).
    const RayCase cases[] = {
        {{692, 360}, false, 1000, "target", -0.5f - nearPlane},
        {{721, 389}, false, 1000, "target", -0.5f - nearPlane},  // near its top right corner
        {{332, 300}, false, 1000, "backdrop", 10 - nearPlane},   // triggers let it through
        {{332, 300}, true, 1000, "bubble", -0.5f - nearPlane},
        {{5, 590}, false, 1000, "backdrop", 10 - nearPlane},
        {{5, 590}, false, 15, "none", 0},  // too short to reach it
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.pixel.x << ", " << c.pixel.y);
        RaycastHit hit;
        const Ray ray = camera.screenPointToRay({c.pixel.x, c.pixel.y, 0});
        const bool found = physics().raycast(ray, c.maxDistance, hit, kAllLayers, c.hitTriggers);
        EXPECT_EQ(nameOf(found ? hit.collider : nullptr), c.expected);
        if (!found) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The hit keeps the pixel's x and y at either depth, because these rays run parallel to z.
        EXPECT_NEAR(hit.point.x, (c.pixel.x - 512) / 60, 1e-4f);
        EXPECT_NEAR(hit.point.y, (c.pixel.y - 300) / 60, 1e-4f);
        EXPECT_EQ(hit.normal, (Vec3{0, 0, -1}));
    }
}

TEST_F(PhysicsQueryTest, RayAcrossThePlaneEntersTheNearerSide) {
    // The wall covers x from 4 to 6, so a ray from x 0 meets it after 4 units.
    box("wall", {5, 0, 0}, {.size = {2, 2, 1}});
    step();
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({{0, 0.5f, 0}, {1, 0, 0}}, 100, hit));
    EXPECT_NEAR(hit.distance, 4, 1e-5f);
    EXPECT_EQ(hit.normal, (Vec3{-1, 0, 0}));
    EXPECT_FALSE(physics().raycast({{5, 0, 0}, {1, 0, 0}}, 100, hit)) << "starts inside";
}

struct PointCase {
    Vec2 point;
    int mask;
    const char* expected;
};

TEST_F(PhysicsQueryTest, PointAndAreaQueriesKeepToTheLayerMask) {
    constexpr int kLayer3 = 1 << 3;
    box("wide", {0, 0, 0}, {.size = {2, 2, 1}});
    // Its front face is at z -1.5 against -0.5 for "wide", and it covers x only to 0.5, so at x
    // 0.8 just "wide" is left. It is a trigger, and the point query still finds it.
    box("front", {0, 0, -1}, {.size = {1, 1, 1}, .isTrigger = true}, 3);
    box("far", {5, 5, 0}, {.size = {1, 1, 1}}, 3);
    step();
    const PointCase points[] = {
        {{0, 0}, kAllLayers, "front"},  // nearer the camera
        {{0, 0}, 1, "wide"},
        {{0.8f, 0}, kAllLayers, "wide"},
        {{0.8f, 0}, kLayer3, "none"},
        {{5.4f, 4.6f}, kLayer3, "far"},
        {{10, 10}, kAllLayers, "none"},
    };
    for (const PointCase& c : points) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y << " mask " << c.mask);
        EXPECT_EQ(nameOf(overlapPoint(physics(), c.point, c.mask)), c.expected);
    }
    // The larger corner comes first, so the query must take corners in either order; the area from
    // 3 to 4.6 then reaches "far", which begins at 4.5.
    EXPECT_EQ(nameOf(overlapArea(physics(), {4.6f, 4.6f}, {3, 3}, kLayer3)), "far");
    EXPECT_EQ(nameOf(overlapArea(physics(), {4.6f, 4.6f}, {3, 3}, 1)), "none");
    EXPECT_EQ(nameOf(overlapArea(physics(), {1, -3}, {2, 3}, 1)), "wide") << "edge on edge";
}

TEST_F(PhysicsQueryTest, CollidersFollowTheirObjectsScaleAndTurn) {
    GameObject& parent = scene().create("parent");
    parent.transform().setLocalScale({2, 2, 1});
    GameObject& child = scene().create("child", &parent);
    auto& collider = child.addComponent<BoxCollider>(BoxColliderDef{.size = {1, 1, 1}});
    step();
    EXPECT_TRUE(overlapsPoint(collider, {0.8f, 0}));
    const Bounds scaled = collider.bounds();
    EXPECT_NEAR(scaled.extents.x, 1, 1e-6f);
    EXPECT_NEAR(scaled.extents.z, 0.5f, 1e-6f);

    // Turned by 45 degrees, the unit square reaches sqrt(0.5), about 0.707, along x: 0.7 is in and
    // 0.75 is out.
    parent.transform().setLocalScale({1, 1, 1});
    child.transform().setEulerAngles({0, 0, 45});
    step();
    EXPECT_TRUE(overlapsPoint(collider, {0.7f, 0})) << "a corner of the turned box";
    EXPECT_FALSE(overlapsPoint(collider, {0.75f, 0}));
    EXPECT_FALSE(overlapsPoint(collider, {0.45f, 0.45f})) << "where the square's corner was";
    EXPECT_NEAR(collider.bounds().extents.x, std::sqrt(0.5f), 1e-5f);

    parent.transform().setLocalScale({0, 1, 1});
    step();
    EXPECT_FALSE(collider.placedShape().inWorld) << "scaled to nothing, it touches nothing";
}

}  // namespace
}  // namespace qp
