#pragma once

#include "platform/math.hpp"

namespace qp {

class Engine;
class GameObject;

// What a popped bubble's cargo does alike in both rounds: a candy drops in front of the scene
// and scores, a coin package flies to the coin counter and pays, a power-up stays in the plane.
namespace cargo_drop {

// In front of every other part of the world, so a drop is never hidden behind a bubble.
constexpr float kDropDepth = -8;
constexpr Vec3 kCoinCounter{1.45f, 4.45f, 0};
constexpr float kCoinFlight = 5;
constexpr int kCoinsPerPackage = 3;
constexpr int kScorePerCandy = 5;
// Position z and all rotation held: a candy falls straight, its spin is only drawn.
constexpr int kCandyConstraints = 120;
// Position z and rotations x and y held: a power-up stays in the plane.
constexpr int kPowerUpConstraints = 56;

// The slow-down weighs every bubble down to this while it works, again each pass.
constexpr float kSlowBubbleMass = 5;
constexpr float kSlowBubbleDrag = 5;
constexpr float kSlowBubbleAngularDrag = 5;
constexpr float kSlowDownPass = 5;
// Swords and the blade roam the bubbles' part of the field, a new way each pass.
constexpr float kRoamPass = 0.5f;

// Keeps the cargo where it is but at the drop depth.
void bringForward(GameObject& cargo);
// Starts the animation a bubble or power-up has (the pop, the bomb's burst), once.
void startAnimation(GameObject& object);
// Sends a sword or the blade towards a point of the field picked at random.
void roam(Engine& engine, GameObject& item);
// Spins the package on its way to the coin counter; it goes once it has arrived. Nothing that
// moves meets a package held by its tween, so it never piles up there.
void flyToCoinCounter(Engine& engine, GameObject& package);

}  // namespace cargo_drop
}  // namespace qp
