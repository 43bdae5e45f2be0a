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
constexpr Vec3 kBubbleBox{1.1f, 1.1f, 1};
constexpr float kCargoScale = 0.75f;
constexpr float kPopFrameRate = 12;
constexpr int kBubbleOrder = 0;
constexpr int kCargoOrder = 1;
}  // namespace world

GameObject& makeSprite(GameObject& parent, std::string name, std::string sprite, Vec3 at,
                       int sortingOrder, std::optional<Vec2> size = {});
GameObject& makeBox(GameObject& parent, std::string name, Vec3 at, Vec3 size, bool trigger);
// The bubble template: a trigger that wakes 0.3 s after it is made, rising under a constant
// force, with its cargo as its first child and its pop as an animator clip. Made inactive.
GameObject& buildBubbleTemplate(GameObject& world);

}  // namespace scene
}  // namespace qp
