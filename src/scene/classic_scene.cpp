// The classic world, in world units with the camera's home at the origin: the camera shows 6
// units above and below its centre, a screen pixel is 0.02 units. The bow stands on the left
// with room behind it for a full draw, the target jumps about the middle and right, bubbles
// rise from below the ground, and walls named "Cube" close the field on every side.
#include "scene/classic_scene.hpp"

#include "scene/share_overlay.hpp"

#include <optional>
#include <string>

#include "bubbles/collision_script_bound.hpp"
#include "classic/bow_and_arrow.hpp"
#include "classic/classic_bubble_spawner.hpp"
#include "classic/rising_text.hpp"
#include "classic/rotate_arrow.hpp"
#include "classic/target_rings.hpp"
#include "platform/audio_source.hpp"
#include "platform/box_collider.hpp"
#include "platform/camera.hpp"
#include "platform/material.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"
#include "scene/classic_screens.hpp"
#include "scene/theme.hpp"
#include "scene/world_parts.hpp"
#include "state/game_names.hpp"

namespace qp::scene {

namespace {

namespace layout {
constexpr Vec3 kBowPlace{-7, -1.2f, 0};
constexpr Vec3 kTargetStart{2.5f, -0.5f, 0};
// The target strikes arrows on a thin upright line through its centre, where the drawn rings
// meet it at the heights they score.
constexpr float kTargetDepth = 0.2f;
// Thin, so that the point where it strikes is on the shaft the player sees.
constexpr Vec3 kArrowBox{1.5f, 0.06f, 1};
constexpr Vec3 kArrowTip{0.78f, 0, 0};
// The floor wall stands just above the ground's top, so that a falling arrow ends there before
// it could come to rest on the ground.
constexpr float kFloorWallY = -5.1f;
constexpr float kSideWallX = 11.2f;
constexpr float kCeilingY = 7.6f;
constexpr float kBoundaryY = 8.6f;
// Floating points are white with a rim of the candy pink, readable over sky, cloud or target.
constexpr Color kRisingTextRim{0.82f, 0.12f, 0.45f, 1};
constexpr float kRisingTextRimWidth = 0.035f;
constexpr float kRisingTextSize = 1.5f;
}  // namespace layout

// The ring colours, innermost first, as the ring table lists them.
constexpr Color kRingColors[] = {{1, 0.8f, 0.16f, 1},
                                 {0.95f, 0.25f, 0.33f, 1},
                                 {0.28f, 0.66f, 0.98f, 1},
                                 {0.27f, 0.28f, 0.42f, 1},
                                 {1, 1, 1, 1}};

void buildScenery(GameObject& world) {
    buildSky(world);
    buildHills(world);
    buildClouds(world);
}

void buildBounds(GameObject& world) {
    const float span = 2 * world::kHalfWidth;
    buildGround(world);
    makeBox(world, names::kWall, {0, layout::kFloorWallY, 0}, {span, 0.4f, 1}, true);
    makeBox(world, names::kWall, {0, layout::kCeilingY, 0}, {span, 1, 1}, true);
    for (float side : {-1.0f, 1.0f})
        makeBox(world, names::kWall, {side * layout::kSideWallX, 1, 0}, {1, 20, 1}, true);
    makeBox(world, "boundary", {0, layout::kBoundaryY, 0}, {span, 1, 1}, true)
        .addComponent<CollisionScript_Bound>();
    buildPointerBackdrop(world, span);
}

// Each ring is a disc as tall as its band of the ring table, centred on the band; drawn from
// the outside in, every height of the centre line shows the colour of the points it scores.
// The ring sprite's circle fills its box, so its edge is exactly where the ring stops scoring.
GameObject& buildTarget(GameObject& world) {
    const TargetRing& outer = kTargetRings.back();
    const float height = outer.below - outer.above;
    GameObject& target =
        makeBox(world, "target", layout::kTargetStart, {layout::kTargetDepth, height, 1}, false);
    for (std::size_t i = kTargetRings.size(); i-- > 0;) {
        const TargetRing& ring = kTargetRings[i];
        const float across = ring.below - ring.above;
        const float centre = (ring.below + ring.above) / 2;
        GameObject& disc = makeSprite(target, "ring" + std::to_string(ring.points), "target_ring",
                                      {0, centre, 0.01f * static_cast<float>(i)}, order::kRings,
                                      Vec2{across, across});
        disc.getComponent<SpriteRenderer>()->setColor(kRingColors[i]);
    }
    return target;
}

GameObject& buildRisingText(GameObject& world) {
    GameObject& text = world.scene().create("risingText", &world);
    auto& mesh = text.addComponent<TextMesh>("+0");
    mesh.setColor(theme::kWhite);
    mesh.setOutline(layout::kRisingTextRim, layout::kRisingTextRimWidth);
    mesh.setCharacterSize(layout::kRisingTextSize);
    mesh.setFontSize(56);
    mesh.setSortingOrder(order::kText);
    text.addComponent<RisingText>();
    text.setActive(false);
    return text;
}

GameObject& buildArrowTemplate(GameObject& world, GameObject& bow, GameObject& risingText) {
    GameObject& arrow = makeSprite(world, "classicArrow", "Arrow 1", {}, order::kArrow);
    arrow.addComponent<BoxCollider>(BoxColliderDef{.size = layout::kArrowBox});
    arrow.addComponent<AudioSource>("target_hit");
    auto& flight = arrow.addComponent<rotateArrow>();
    flight.bow = &bow;
    flight.risingText = &risingText;
    GameObject& head = makeSprite(arrow, "arrowHead", "sparkle", layout::kArrowTip, order::kArrow,
                                  Vec2{0.4f, 0.4f});
    flight.arrowHead = &head;
    arrow.setActive(false);
    return arrow;
}

// The string's look is a material asset of the scene, which the bow loads by its path.
void defineStringMaterial() {
    Materials::get(bowAndArrow::kStringMaterial)->color = world::kStringColor;
}

bowAndArrow& buildBow(GameObject& world) {
    defineStringMaterial();
    GameObject& bow =
        makeSprite(world, "bow", "Bow 1", layout::kBowPlace, order::kBow, world::kBowSize);
    bow.addComponent<AudioSource>();
    GameObject& string = world.scene().create("bowString", &bow);
    auto& classic = bow.addComponent<bowAndArrow>();
    classic.bowString = &string;
    return classic;
}

void buildSpawner(GameObject& world, bowAndArrow& classic) {
    GameObject& holder = world.scene().create("bubbleSpawner", &world);
    auto& spawner = holder.addComponent<ClassicBubbleSpawner>();
    spawner.bubble = &buildBubbleTemplate(world);
    spawner.Instantiate_Bubbles = classic.Instantiate_Bubbles;
    holder.setActive(false);
    classic.bubble_spawner = &holder;
}

}  // namespace

void buildClassicScene(Scene& scene) {
    GameObject& world = scene.create("classicWorld");
    buildScenery(world);
    buildBounds(world);
    buildCamera(world);
    bowAndArrow& classic = buildBow(world);
    classic.gameManager = &scene.create("gameManager", &world);
    classic.target = &buildTarget(world);
    classic.startMarker = &scene.create("startMarker", &world);
    classic.risingText = &buildRisingText(world);
    classic.arrowTemplate = &buildArrowTemplate(world, classic.gameObject(), *classic.risingText);
    classic.Instantiate_Bubbles = &scene.create(names::kBubbleParent, &world);
    classic.poppedBubbles = &scene.create(names::kPoppedBubbles, &world);
    classic.Port_Coin = &scene.create(names::kCoinPort, &world);
    classic.Port_PowerUp = &scene.create(names::kPowerUpPort, &world);
    buildSpawner(world, classic);
    buildShareOverlay(scene);
    buildClassicScreens(scene, classic);
}

}  // namespace qp::scene
