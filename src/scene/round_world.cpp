// The round's world, in world units with the camera's home at the origin. The camera shows 6
// units above and below its centre, so a screen pixel is 0.02 units: the bubbles' span of x from
// 0 to 6.74 fills the right half, the bow stands on the left with room behind it for a full draw,
// and the bow's drawing bounds (pixels 0..890 by 39..567) run from the ground's top to under the
// round's bars. Bubbles start at y -6, the bottom edge, behind the ground.
#include <optional>
#include <string>

#include "archery/arrow_controller.hpp"
#include "archery/bow_draw.hpp"
#include "archery/bow_string_power.hpp"
#include "archery/target_hitter.hpp"
#include "archery/target_popper.hpp"
#include "bubbles/bubble_spawner.hpp"
#include "bubbles/collision_script_bound.hpp"
#include "effects/background_scroller.hpp"
#include "flow/ui_manager.hpp"
#include "platform/audio_source.hpp"
#include "platform/box_collider.hpp"
#include "platform/camera.hpp"
#include "platform/line_renderer.hpp"
#include "platform/material.hpp"
#include "platform/particle_system.hpp"
#include "platform/rigidbody.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "scene/main_scene.hpp"
#include "scene/theme.hpp"
#include "scene/ui_builder.hpp"
#include "scene/world_parts.hpp"
#include "state/game_names.hpp"

namespace qp::scene {

namespace {

constexpr int kStoreItems = 6;

namespace layout {
constexpr Vec3 kBowPlace{-6.5f, -1.5f, 0};
constexpr Vec3 kStringTop{-0.44f, 1.44f, 0};
constexpr Vec3 kStringBottom{-0.44f, -1.34f, 0};
// Long enough that a full-speed arrow (1 unit a physics step) never passes a bubble unseen.
constexpr Vec3 kArrowBox{1.5f, 0.24f, 1};

constexpr float kPillarX = 9.92f;
constexpr float kPillarTile = 2.56f;
constexpr float kPillarBottom = -7.5f;
constexpr float kPillarTop = 6.2f;
constexpr float kPillarWidth = 0.64f;
constexpr float kBoundaryY = 8.5f;
constexpr float kCeilingY = 11;
constexpr float kFloorY = -8;
// Beyond the pillars, for arrows that pass over them.
constexpr float kOuterWallX = 14;
constexpr Vec3 kOuterWallSize{1, 20, 1};
constexpr float kOuterWallY = 2;
constexpr Vec2 kSlowDownMarkAt{465, 150};
constexpr Vec2 kSlowDownMarkSize{96, 96};
}  // namespace layout

// Motes of light drifting up through the sky, which the scrolling hills set going.
void buildSkyParticles(GameObject& world) {
    struct Motes {
        const char* name;
        const char* sprite;
        float rate, size;
    };
    for (const Motes& m : {Motes{"collision", "sparkle", 0.8f, 0.22f},
                           Motes{"partical1", "particle_dot", 2.5f, 0.09f}}) {
        GameObject& object = world.scene().create(m.name, &world);
        object.transform().setLocalPosition({0, -3, 30});
        auto& motes = object.addComponent<ParticleSystem>(
            ParticleEmitter{.rate = m.rate,
                            .playOnAwake = false,
                            .lifetime = 7,
                            .minSpeed = 0.3f,
                            .maxSpeed = 0.7f,
                            .spreadDegrees = 25,
                            .shapeSize = {2 * world::kHalfWidth, 4},
                            .startSize = m.size,
                            .endSize = m.size * 0.5f,
                            .startColor = {1, 1, 1, 0.9f},
                            .endColor = {1, 1, 1, 0}});
        motes.renderer().sprite = m.sprite;
    }
}

// The far hills drift slowly sideways; the material's offset scrolls, not the sprites.
void scrollHills(GameObject& hills) {
    const auto material = Materials::get("Materials/hillsScroll");
    for (int i = 0; i < hills.childCount(); ++i)
        hills.child(i)->getComponent<SpriteRenderer>()->setSharedMaterial(material);
    hills.child(0)->addComponent<BackgroundScroller>().speed = 0.01f;
}

void buildScenery(GameObject& world) {
    buildSky(world);
    buildSkyParticles(world);
    scrollHills(buildHills(world));
    buildClouds(world);
}

// The ground stops falling candies and coins; the walls named "Cube" end arrows.
void buildBounds(GameObject& world) {
    const float span = 2 * world::kHalfWidth;
    buildGround(world);

    const float pillarHeight = layout::kPillarTop - layout::kPillarBottom;
    const float pillarY = (layout::kPillarTop + layout::kPillarBottom) / 2;
    for (float side : {-1.0f, 1.0f}) {
        GameObject& pillar = makeBox(world, names::kWall, {side * layout::kPillarX, pillarY, 0},
                                     {layout::kPillarWidth, pillarHeight, 1}, true);
        for (float y = layout::kPillarBottom + layout::kPillarTile / 2; y < layout::kPillarTop;
             y += layout::kPillarTile)
            makeSprite(pillar, "wall", "wall", {0, y - pillarY, 0}, order::kWalls);
        makeBox(world, names::kWall, {side * layout::kOuterWallX, layout::kOuterWallY, 0},
                layout::kOuterWallSize, true);
    }
    makeBox(world, names::kWall, {0, layout::kCeilingY, 0}, {span + 2, 1, 1}, true);
    makeBox(world, names::kWall, {0, layout::kFloorY, 0}, {span + 2, 1, 1}, true);
    makeBox(world, "boundary", {0, layout::kBoundaryY, 0}, {span + 2, 1, 1}, true)
        .addComponent<CollisionScript_Bound>();
    buildPointerBackdrop(world, span);
}

void buildSounds(GameObject& world) {
    struct Sound {
        const char* object;
        const char* clip;
    };
    for (const Sound& s : {Sound{"BowDraw", "draw"}, Sound{"BowRelease", "release"},
                           Sound{"ArrowSwoosh", "swoosh"}, Sound{"BubblePop", "pop"}})
        world.scene().create(s.object, &world).addComponent<AudioSource>(s.clip);
}

GameObject& buildBows(GameObject& world) {
    GameObject& bows = world.scene().create("Bows_Bundles", &world);
    for (int n = 1; n <= kStoreItems; ++n) {
        const std::string name = "Bow " + std::to_string(n);
        GameObject& bow =
            makeSprite(bows, name, name, layout::kBowPlace, order::kBow, world::kBowSize);
        bow.getComponent<SpriteRenderer>()->setColor(theme::kInvisible);
        bow.addComponent<BowStringPower>().string_power = static_cast<float>(n + 2);
        GameObject& string = bow.scene().create("string", &bow);
        auto& line = string.addComponent<LineRenderer>();
        line.setUseWorldSpace(false);
        line.setPositions(
            {layout::kStringTop, ArrowController::kStringRest, layout::kStringBottom});
        line.setWidth(bow_draw::kStringWidth, bow_draw::kStringWidth);
        line.setColors(world::kStringColor, world::kStringColor);
        line.setSortingOrder(order::kString);
        line.setEnabled(false);
        bow.setActive(false);
    }
    return bows;
}

// Templates wait under an inactive parent: they are copied, never played with.
GameObject& buildArrowTemplates(GameObject& world) {
    GameObject& arrows = world.scene().create("Arrows_Bundles", &world);
    for (int n = 1; n <= kStoreItems; ++n) {
        const std::string name = "Arrow " + std::to_string(n);
        GameObject& arrow = makeSprite(arrows, name, name, {}, order::kArrow);
        arrow.addComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
        arrow.addComponent<BoxCollider>(
            BoxColliderDef{.size = layout::kArrowBox, .isTrigger = true});
        auto& hitter = arrow.addComponent<TargetHitter>();
        hitter.arrow_power_consumption = n;
        hitter.asksForNextArrow = true;
    }
    arrows.setActive(false);
    return arrows;
}

// Parents the popper and the spawner find by name; the sword copies get one of their own so
// that they leave with the round.
void buildHolders(GameObject& world, TargetPopper& popper) {
    Scene& scene = world.scene();
    scene.create(names::kBubbleParent, &world);
    popper.poppedBubbles = &scene.create(names::kPoppedBubbles, &world);
    popper.Port_Coin = &scene.create(names::kCoinPort, &world);
    popper.Port_PowerUp = &scene.create(names::kPowerUpPort, &world);
    popper.Sword_Copies = &scene.create("Sword_Copies", &world);
}

void buildSlowDownMark(UI_Manager& flow) {
    if (!flow.game_playCanvas) return;
    makeImage(*flow.game_playCanvas, "slowDown", "slowDown",
              {layout::kSlowDownMarkAt, layout::kSlowDownMarkSize}, theme::kInvisible);
}

// Dots over everything in the world but the texts, hidden until a drawn bow shows them.
GameObject& buildAimGuide(GameObject& world) {
    constexpr int kDots = 10;
    constexpr Vec2 kDotSize{0.3f, 0.3f};
    // Plum, as the game's text: it shows on the sky and on the hills alike.
    constexpr Color kDotColor{0.36f, 0.16f, 0.33f, 0.85f};
    GameObject& guide = world.scene().create("AimGuide", &world);
    for (int i = 0; i < kDots; ++i)
        makeSprite(guide, "aim_dot", "particle_dot", {}, order::kGround + 1, kDotSize)
            .getComponent<SpriteRenderer>()
            ->setColor(kDotColor);
    guide.setActive(false);
    return guide;
}

}  // namespace

void buildRoundWorld(Scene& scene, UI_Manager& flow) {
    GameObject& world = scene.create("gamePlay_MainObjects");
    GameObject& manager = flow.gameObject();
    buildScenery(world);
    buildBounds(world);
    buildCamera(world);
    buildSounds(world);

    auto& bowController = manager.addComponent<ArrowController>();
    bowController.Bows_Bundles = &buildBows(world);
    bowController.Arrows_Bundles = &buildArrowTemplates(world);
    // Shot arrows fly inside the world, so that an arrow in flight when the store opens stands
    // still with the walls that end it and flies on when the round comes back.
    bowController.gameManager = &scene.create("Shot_Arrows", &world);
    bowController.aimGuide = &buildAimGuide(world);
    bowController.setEnabled(false);

    auto& spawner = manager.addComponent<BubbleSpawner>();
    spawner.bubble = &buildBubbleTemplate(world);
    spawner.setEnabled(false);

    buildHolders(world, manager.addComponent<TargetPopper>());
    buildSlowDownMark(flow);

    world.setActive(false);
    flow.gamePlay_MainObjects = &world;
}

}  // namespace qp::scene
