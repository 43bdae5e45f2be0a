/*
 * Assembles the parts of a world as children of the object passed in. makeSprite and makeBox each
 * create one child, with a picture or with a collider, and the build functions combine them using
 * the sizes, depths and drawing orders from the header. Behaviours are attached where a part has
 * to move or react: clouds, ground, camera and bubble. The bubble template is the one part that
 * ends up inactive.
 */
#include "scene/world_parts.hpp"

#include "archery/cam_movement.hpp"
#include "bubbles/bubble_collision_detector.hpp"
#include "bubbles/collision_script_drop.hpp"
#include "effects/cloud_move.hpp"
#include "platform/animator.hpp"
#include "platform/box_collider.hpp"
#include "platform/camera.hpp"
#include "platform/constant_force.hpp"
#include "platform/game_object.hpp"
#include "platform/rigidbody.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "state/game_names.hpp"

namespace qp::scene {

GameObject& makeSprite(GameObject& parent, std::string name, std::string sprite, Vec3 at,
                       int sortingOrder, std::optional<Vec2> size) {
    GameObject& object = parent.scene().create(std::move(name), &parent);
    object.transform().setLocalPosition(at);
    auto& renderer = object.addComponent<SpriteRenderer>(std::move(sprite));
    renderer.setSortingOrder(sortingOrder);
    // Without a size the renderer is left as it was made; the sky is the one part built here that
    // passes a size.
    if (size) renderer.setSize(*size);
    return object;
}

GameObject& makeBox(GameObject& parent, std::string name, Vec3 at, Vec3 size, bool trigger) {
    GameObject& object = parent.scene().create(std::move(name), &parent);
    object.transform().setLocalPosition(at);
    object.addComponent<BoxCollider>(BoxColliderDef{.size = size, .isTrigger = trigger});
    return object;
}

namespace {

struct Cloud {
    Vec3 at;
    float speed;  // world units a frame
};
// All three sit at depth 40, between the hills at 50 and the field, which agrees with their
// drawing order. At 60 frames a second a speed of 0.004 comes to 0.24 units a second.
constexpr Cloud kClouds[] = {
    {{-7, 4.2f, 40}, 0.004f}, {{-1, 3.1f, 40}, 0.003f}, {{6, 4.6f, 40}, 0.005f}};

}  // namespace

void buildSky(GameObject& world) {
    makeSprite(world, "sky", "sky", {0, 0, world::kSkyDepth}, order::kSky, world::kSkySize);
}

GameObject& buildHills(GameObject& world) {
    GameObject& hills = world.scene().create("hills", &world);
    hills.transform().setLocalPosition({0, world::kHillsY, world::kHillsDepth});
    // x takes the values -10.24, 0 and 10.24. The steps are exact, so the <= test does reach the
    // third strip.
    for (float x = -world::kHillsWidth; x <= world::kHillsWidth; x += world::kHillsWidth)
        makeSprite(hills, "hills", "hills", {x, 0, 0}, order::kHills);
    return hills;
}

void buildClouds(GameObject& world) {
    for (const Cloud& cloud : kClouds)
        makeSprite(world, "cloud", "cloud", cloud.at, order::kClouds)
            .addComponent<cloudMove>()
            .speed = cloud.speed;
}

void buildGround(GameObject& world) {
    GameObject& ground = makeBox(world, "ground", {0, world::kGroundY, 0},
                                 {2 * world::kHalfWidth, world::kGroundHeight, 1}, false);
    ground.addComponent<CollisionScript_Drop>();
    // Tile centres run from -14 to 11.6 in 11 steps of x; the next would be 14.16, past the limit.
    // With half a tile added, the art ends at 12.88 on the right.
    for (float x = -world::kHalfWidth; x <= world::kHalfWidth; x += world::kGroundTile)
        makeSprite(ground, "ground", "ground", {x, 0, 0}, order::kGround);
}

void buildCamera(GameObject& world) {
    GameObject& camera = world.scene().create(Camera::kMainName, &world);
    camera.setTag(Camera::kMainTag);
    // A world position, unlike the local positions given to the other parts.
    camera.transform().setPosition(camMovement::kHome);
    camera.addComponent<Camera>().setOrthographicSize(world::kCameraHalfHeight);
    auto& follow = camera.addComponent<camMovement>();
    // At a centre of y 2 the top of the view is 2 + 6 = 8, the sky's upper edge. At x 2.5 its
    // right side is 12.74, just inside the last ground tile.
    follow.lowestCentre = world::kCameraLowestCentre;
    follow.highestCentre = world::kCameraHighestCentre;
}

// The collider measures four spans by three: a span of 10 gives a box 40 wide and 30 high.
void buildPointerBackdrop(GameObject& world, float span) {
    makeBox(world, "pointer_backdrop", {0, 0, world::kBackdropDepth}, {4 * span, 3 * span, 1},
            true);
}

GameObject& buildBubbleTemplate(GameObject& world) {
    GameObject& bubble = makeSprite(world, "bubble", "bubble", {}, order::kBubble);
    bubble.setTag(names::kBubbleTag);
    bubble.addComponent<BoxCollider>(
        BoxColliderDef{.size = world::kBubbleBox, .isTrigger = true, .enabled = false});
    // With gravity off, a force has to be set before the bubble rises. The constraints keep it at
    // its depth and upright when it is pushed.
    bubble.addComponent<Rigidbody>(RigidbodyDef{
        .useGravity = false,
        .constraints =
            RigidbodyConstraints::kFreezePositionZ | RigidbodyConstraints::kFreezeRotation});
    bubble.addComponent<ConstantForce>(Vec3{}, false);
    bubble.addComponent<BubbleCollision_Detector>();
    auto& pop = bubble.addComponent<Animator>();
    pop.addClip({.name = "pop",
                 .frames = {"bubble_pop_1", "bubble_pop_2", "bubble_pop_3", "bubble_pop_4"},
                 .frameRate = world::kPopFrameRate});
    // Kept off so that the clip does not run before the bubble pops; its four frames at 12 a
    // second last a third of a second.
    pop.setEnabled(false);
    // Must stay the first object created under the bubble, because the template promises its cargo
    // as first child.
    GameObject& cargo = makeSprite(bubble, "cargo", "candy (1)", {}, order::kCargo);
    cargo.transform().setLocalScale({world::kCargoScale, world::kCargoScale, 1});
    bubble.setActive(false);
    return bubble;
}

}  // namespace qp::scene
