#pragma once

#include <optional>
#include <string>

#include "platform/math.hpp"

namespace qp {

class GameObject;

namespace scene {

// What the two worlds (the mode-based round and the classic round) share: the bubble and how
// it is drawn, and small makers for sprites and colliders.
namespace world {
// Both worlds are seen by a camera showing 6 units above and below its centre (10.24 to each
// side). Their sky reaches 8 units up, the ground's foot is 6 units down and its tiles reach
// 12.88 to the right: the centre may follow an arrow this far and the view still shows only
// scenery.
constexpr float kCameraHalfHeight = 6;
constexpr Vec2 kCameraLowestCentre{-2.5f, 0};
constexpr Vec2 kCameraHighestCentre{2.5f, 2};
// Behind everything, where the pointer's ray meets a collider wherever the player may draw.
constexpr float kBackdropDepth = 10;
// The scenery both worlds stand in, the same size in each: the ground and the walls span the
// world's width, the sky covers the whole field and the hills repeat across it.
constexpr float kHalfWidth = 14;
constexpr float kGroundY = -5.68f;  // its top at -5.36, 32 pixels up the screen
constexpr float kGroundTile = 2.56f;
constexpr float kGroundHeight = 0.64f;
constexpr Vec2 kSkySize{32, 16};
constexpr float kSkyDepth = 60;
constexpr float kHillsY = -4.4f;
constexpr float kHillsWidth = 10.24f;
constexpr float kHillsDepth = 50;
// The bow art at 1.25 times its size puts its string on the nock line the bow code expects.
constexpr Vec2 kBowSize{1.2f, 3.2f};
constexpr Color kStringColor{1, 0.97f, 0.88f, 1};
constexpr Vec3 kBubbleBox{1.1f, 1.1f, 1};
constexpr float kCargoScale = 0.75f;
constexpr float kPopFrameRate = 12;
}  // namespace world

// Drawing order in both worlds, from the back: scenery, the rings of the classic target,
// bubbles and their cargo, the bow, its string and arrow, walls, the ground in front of the
// bubbles' spawn, then floating texts.
namespace order {
constexpr int kSky = -100;
constexpr int kHills = -90;
constexpr int kClouds = -80;
constexpr int kBubble = 0;
constexpr int kCargo = 1;
constexpr int kRings = 5;
constexpr int kBow = 10;
constexpr int kString = 11;
constexpr int kArrow = 12;
constexpr int kWalls = 20;
constexpr int kGround = 30;
constexpr int kText = 40;
}  // namespace order

GameObject& makeSprite(GameObject& parent, std::string name, std::string sprite, Vec3 at,
                       int sortingOrder, std::optional<Vec2> size = {});
GameObject& makeBox(GameObject& parent, std::string name, Vec3 at, Vec3 size, bool trigger);
// The sky behind the field.
void buildSky(GameObject& world);
// "hills": three strips of hills side by side, the middle one centred.
GameObject& buildHills(GameObject& world);
// Three clouds drifting across the sky.
void buildClouds(GameObject& world);
// "ground": a solid the width of the world that stops falling drops, tiled with its art.
void buildGround(GameObject& world);
// "Main Camera" at its home, with the camera and the behaviour that follows arrows.
void buildCamera(GameObject& world);
// A trigger behind the play area, `span` wide, so that nothing bumps into it.
void buildPointerBackdrop(GameObject& world, float span);
// The bubble template: a trigger that wakes 0.3 s after it is made, rising under a constant
// force, with its cargo as its first child and its pop as an animator clip. Made inactive.
GameObject& buildBubbleTemplate(GameObject& world);

}  // namespace scene
}  // namespace qp
