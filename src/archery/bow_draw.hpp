#pragma once

#include <optional>
#include <vector>

#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace qp {

class Camera;
class Engine;
class GameObject;
class LineRenderer;
class Rigidbody;
class Transform;

// How a bow is drawn with the pointer and how its arrow leaves it, the same for the round's bow
// and the classic one: the bow turns away from where the pointer meets the world, the string
// and the nocked arrow come back by the pointer's distance, and the release gives the arrow a
// speed in proportion to the draw.
namespace bow_draw {

// A pointer this far from the bow is a full draw, which starts the arrow at full speed.
constexpr float kFullDrawDistance = 3;
constexpr float kFullDrawSpeed = 50;
constexpr float kRayLength = 1000;
// Where the string's middle rests in the bow's own space; a drawn string sits behind the bow.
constexpr Vec2 kStringRest{-0.44f, -0.06f};
constexpr float kDrawnStringDepth = 2;
constexpr float kStringWidth = 0.05f;
// Position z and rotations x and y held: the flight stays in the plane.
constexpr int kFlightConstraints = 56;

struct Pull {
    float angle;  // the bow's turn, in degrees
    float draw;   // 0 at rest to 1 at a full draw
};

// Where the pointer's ray from `camera` meets a collider; nothing when there is no camera or
// the ray meets nothing.
std::optional<Vec3> pointerOnWorld(Engine& engine, const Camera* camera);
// The pull of a bow at `bow` whose string is drawn towards `pointer`.
Pull pullTowards(Vec3 bow, Vec3 pointer);
// Turns the bow and brings the nocked arrow (if any) back from `arrowStartX` by the draw.
// Returns where the string's middle is now.
Vec3 pullBow(Transform& bow, GameObject* arrow, float arrowStartX, Pull pull);
// The arrow under `flightParent`, falling and held in the plane, with a velocity of `draw` of
// a full draw along `aim`.
void launch(GameObject& arrow, Rigidbody& body, GameObject* flightParent, const Quat& aim,
            float draw);
Vec3 launchVelocity(const Quat& aim, float draw);

}  // namespace bow_draw

// What both bows keep of the draw between frames. The bow behaviours inherit it, so the fields
// read as their own (`ArrowController::length`, `bowAndArrow::stringRestPosition`).
struct DrawnBowFields {
    Ref<GameObject> bowString;
    Ref<GameObject> arrowTemplate;
    // The arrow on the string, or the one shot last.
    Ref<GameObject> arrow;
    Ref<LineRenderer> bowStringLinerenderer;
    // The string's three points as the bow was made; the middle one is drawn at stringPullout.
    std::vector<Vec3> bowStringPosition;
    // Where the pointer last met the world while drawing.
    float posX = 0;
    float posY = 0;
    // The draw, 0 at rest to 1 at a full draw.
    float length = 0;
    // The nocked arrow's local x at rest; each bow sets its own as it readies an arrow.
    float arrowStartX = 0;
    // The string's middle as it is drawn now.
    Vec3 stringPullout;
    // Each arrow plays the draw, release and swoosh sounds once.
    bool stringPullSoundPlayed = false;
    bool stringReleaseSoundPlayed = false;
    bool arrowSwooshSoundPlayed = false;
    Vec3 stringRestPosition{bow_draw::kStringRest.x, bow_draw::kStringRest.y,
                            bow_draw::kDrawnStringDepth};

    // A new arrow is nocked: its sounds are still to play.
    void forgetSounds() {
        stringPullSoundPlayed = stringReleaseSoundPlayed = arrowSwooshSoundPlayed = false;
    }
};

}  // namespace qp
