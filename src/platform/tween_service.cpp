#include "platform/tween_service.hpp"

#include <algorithm>
#include <cmath>

#include "platform/behaviour.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"

namespace qp {
namespace {

// Frame times are floats summed into doubles; a tween within this much of its end has ended,
// or a 3 s tween at 60 frames a second could come out one frame late.
constexpr double kEndSlack = 1e-5;

bool drives(Axes axes, int axis) {
    return ((static_cast<unsigned>(axes) >> axis) & 1u) != 0;
}

float& component(Vec3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// `current` with its driven components taken from `value`.
Vec3 merge(Vec3 current, Vec3 value, Axes axes) {
    for (int axis = 0; axis < 3; ++axis)
        if (drives(axes, axis)) component(current, axis) = component(value, axis);
    return current;
}

// World Euler angles come back wrapped to 0..360. A scene object set to -10 is meant as -10:
// a tween from 350 to -20 would spin the long way round. So each angle is taken at the turn
// nearest to what the scene set (own angles plus the parent's).
Vec3 worldEulerAngles(const Transform& transform) {
    Vec3 meant = transform.localEulerAngles();
    if (const GameObject* parent = transform.gameObject().parent())
        meant += parent->transform().eulerAngles();
    Vec3 world = transform.eulerAngles();
    for (int axis = 0; axis < 3; ++axis) {
        float& angle = component(world, axis);
        angle += 360.0f * std::round((component(meant, axis) - angle) / 360.0f);
    }
    return world;
}

Vec3 read(const Transform& transform, TweenKind kind, bool local) {
    switch (kind) {
        case TweenKind::Move:
            return local ? transform.localPosition() : transform.position();
        case TweenKind::Scale:
            return transform.localScale();
        case TweenKind::Rotate:
            return local ? transform.localEulerAngles() : worldEulerAngles(transform);
    }
    return {};
}

void write(Transform& transform, TweenKind kind, bool local, Vec3 value) {
    switch (kind) {
        case TweenKind::Move:
            local ? transform.setLocalPosition(value) : transform.setPosition(value);
            return;
        case TweenKind::Scale:
            transform.setLocalScale(value);
            return;
        case TweenKind::Rotate:
            local ? transform.setLocalEulerAngles(value) : transform.setEulerAngles(value);
            return;
    }
}

// A negative or missing number from scene data would stall a tween or run it backwards.
void requireNonNegative(float& value, const char* what, const GameObject& object) {
    if (value >= 0) return;
    log::warn("tween of \"{}\": {} {} is not usable; 0 is used", object.name(), what, value);
    value = 0;
}

}  // namespace

TweenId TweenService::start(GameObject& object, TweenDef def) {
    requireNonNegative(def.time, "time", object);
    requireNonNegative(def.speed, "speed", object);
    requireNonNegative(def.delay, "delay", object);
    for (Tween& t : tweens_)
        if (t.def.kind == def.kind && t.object.get() == &object) t.ended = true;
    if (!def.onComplete.empty() && !def.onCompleteTarget) def.onCompleteTarget = object;

    Tween& t = tweens_.emplace_back();
    t.id = ++lastId_;
    t.object = object;
    t.delayLeft = def.delay;
    t.def = std::move(def);
    return t.id;
}

void TweenService::pause(const GameObject& object) {
    for (Tween& t : tweens_)
        if (t.object.get() == &object) t.paused = true;
}

void TweenService::resume(const GameObject& object) {
    for (Tween& t : tweens_)
        if (t.object.get() == &object) t.paused = false;
}

void TweenService::stop(const GameObject& object) {
    for (Tween& t : tweens_)
        if (t.object.get() == &object) t.ended = true;
}

bool TweenService::isTweening(const GameObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return live(t) && t.object.get() == &object; });
}

bool TweenService::alive(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return live(t) && t.id == id; });
}

std::size_t TweenService::count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return live(t); }));
}

void TweenService::advance() {
    const Clock& clock = engine_.clock();
    // Tweens that completion calls start during the loop land past this mark.
    const std::size_t due = tweens_.size();
    for (std::size_t i = 0; i < due; ++i) {
        Tween& t = tweens_[i];
        GameObject* object = t.object.get();
        if (!object) t.ended = true;
        if (t.ended || t.paused || !object->activeInHierarchy()) continue;
        const float dt = t.def.ignoreTimeScale ? clock.unscaledDeltaTime : clock.deltaTime;
        if (step(t, object->transform(), dt)) complete(t);
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.ended; });
}

bool TweenService::step(Tween& t, Transform& transform, float dt) {
    double run = dt;
    if (!t.started) {
        t.delayLeft -= dt;
        if (t.delayLeft > kEndSlack) return false;
        begin(t, transform);
        run = std::max(0.0, -t.delayLeft);
    }
    t.elapsed += run;
    const bool ends = t.def.loop == LoopType::None && t.elapsed >= t.duration - kEndSlack;
    // The last frame lands on the target exactly; the curve alone may miss it by a rounding.
    const Vec3 value = ends ? t.to : Vec3::lerp(t.from, t.to, evaluate(t.def.ease, phase(t)));
    write(transform, t.def.kind, t.def.local,
          merge(read(transform, t.def.kind, t.def.local), value, t.def.axes));
    return ends;
}

void TweenService::begin(Tween& t, const Transform& transform) {
    t.started = true;
    t.from = read(transform, t.def.kind, t.def.local);
    t.to = merge(t.from, t.def.to, t.def.axes);
    t.duration = t.def.speed > 0 ? distance(t.from, t.to) / t.def.speed : t.def.time;
}

float TweenService::phase(Tween& t) {
    if (t.duration <= 0) return 1;
    // Loops keep their clock within one period, so an hour-long spin keeps its precision.
    switch (t.def.loop) {
        case LoopType::None:
            break;
        case LoopType::Restart:
            t.elapsed = std::fmod(t.elapsed, t.duration);
            break;
        case LoopType::PingPong: {
            t.elapsed = std::fmod(t.elapsed, 2 * t.duration);
            const double there = t.elapsed / t.duration;
            return static_cast<float>(there <= 1 ? there : 2 - there);
        }
    }
    return static_cast<float>(t.elapsed / t.duration);
}

void TweenService::complete(Tween& t) {
    t.ended = true;
    if (t.def.onComplete.empty()) return;
    // The call may start tweens and so move `t`: take what it needs first.
    const std::string method = std::move(t.def.onComplete);
    const Ref<GameObject> target = t.def.onCompleteTarget;
    const CallArg arg = std::move(t.def.onCompleteArg);

    GameObject* receiver = target.get();
    if (!receiver) {
        log::warn("tween of \"{}\": the target of its completion \"{}\" no longer exists",
                  t.object->name(), method);
        return;
    }
    // Collected first: a called method may add or remove behaviours. Only advance() gets here,
    // and no call made from here can reach advance(), so the list is never in use twice.
    receivers_.clear();
    for (const auto& c : receiver->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->callTable().has(method))
            receivers_.emplace_back(*b);
    if (receivers_.empty()) {
        log::warn("no behaviour on \"{}\" has \"{}\" to call when its tween completes",
                  receiver->name(), method);
        return;
    }
    for (const Ref<Behaviour>& r : receivers_)
        if (Behaviour* b = r.get()) b->callByName(method, arg);
}

}  // namespace qp
