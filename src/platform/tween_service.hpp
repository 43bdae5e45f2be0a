#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/call_table.hpp"
#include "platform/easing.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace qp {

class Behaviour;
class Engine;
class GameObject;
class Transform;

// Move drives the position, Scale the local scale, Rotate the Euler angles in degrees.
enum class TweenKind : std::uint8_t { Move, Scale, Rotate };

// Restart jumps back to the start value at the end of each run; PingPong plays the same
// curve backwards to the start and forwards again. Looping tweens never complete.
enum class LoopType : std::uint8_t { None, Restart, PingPong };

// The components a tween drives. The others are left to whoever else sets them, so a tween
// of y alone never undoes a change of x made while it runs.
enum class Axes : std::uint8_t { X = 1, Y = 2, XY = 3, Z = 4, XZ = 5, YZ = 6, All = 7 };

struct TweenDef {
    TweenKind kind = TweenKind::Move;
    Vec3 to{};
    Axes axes = Axes::All;
    // Local coordinates rather than world ones. Scale is always local.
    bool local = false;
    float time = 1;
    // Above 0, the duration is the distance to cover (degrees for rotations) over this speed,
    // measured when the tween starts, and `time` is not used.
    float speed = 0;
    float delay = 0;
    Ease ease = Ease::Linear;
    LoopType loop = LoopType::None;
    // Runs on real time, so it still plays while the game is paused by a time scale of 0.
    bool ignoreTimeScale = false;
    // Called by name on every behaviour of the target that has it, when the tween ends.
    // Without a target the call goes to the tweened object.
    std::string onComplete{};
    Ref<GameObject> onCompleteTarget{};
    CallArg onCompleteArg{};
};

using TweenId = std::uint64_t;

// Plays tweens on scene objects, one per kind per object: a new tween of a kind replaces the
// object's running one, which would fight it otherwise. A tween takes its start value when it
// actually starts, after its delay, at the first tween phase of a frame once it is due. It
// holds still while its object is inactive and vanishes silently with the object.
class TweenService {
  public:
    explicit TweenService(Engine& engine) : engine_(engine) {}

    TweenId start(GameObject& object, TweenDef def);
    // Pausing holds every tween the object has now exactly where it is, delays included.
    void pause(const GameObject& object);
    void resume(const GameObject& object);
    // Ends the object's tweens where they are, without their completion calls.
    void stop(const GameObject& object);

    bool isTweening(const GameObject& object) const;
    // False once the tween has ended, was replaced or stopped, or its object is gone.
    bool alive(TweenId id) const;
    std::size_t count() const;

    // Once per frame. Completion calls made from here may start and stop tweens freely; a
    // tween started by one first moves in the next frame.
    void advance();

  private:
    struct Tween {
        TweenId id = 0;
        Ref<GameObject> object;
        TweenDef def;
        Vec3 from;
        Vec3 to;
        double delayLeft = 0;
        double elapsed = 0;
        double duration = 0;
        bool started = false;
        bool paused = false;
        bool ended = false;
    };

    static bool live(const Tween& t) { return !t.ended && t.object; }
    static bool step(Tween& t, Transform& transform, float dt);
    static void begin(Tween& t, const Transform& transform);
    static float phase(Tween& t);
    void complete(Tween& t);

    Engine& engine_;
    // Ended tweens are only removed at the end of advance(), so that stop() and start() from a
    // completion call never move an element the loop is standing on.
    std::vector<Tween> tweens_;
    std::vector<Ref<Behaviour>> receivers_;
    TweenId lastId_ = 0;
};

}  // namespace qp
