/*
 * Turns an object about one chosen axis after a short wait, then removes its own component.
 * slideEffect() is the routine that sets the order: lead-in, turn, wait for the turn's length,
 * removal. It works from its arguments, not from the fields of the same meaning that the
 * constructor fills. The end of the turn is reported back by name through the call table.
 */
#include "effects/slide_effect.hpp"

#include <utility>

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/tween_service.hpp"

namespace qp {
namespace {

constexpr float kLeadInSeconds = 0.5f;

struct AxisTarget {
    Axes axes;
    Vec3 to;
};

// Maps a lower-case axis name to the axis to turn and a target with the angle in that place: "y"
// and 90 give {0, 90, 0}. Every other string, "Y" included, gives nothing.
std::optional<AxisTarget> axisTarget(const std::string& name, float angle) {
    if (name == "x") return AxisTarget{Axes::X, {angle, 0, 0}};
    if (name == "y") return AxisTarget{Axes::Y, {0, angle, 0}};
    if (name == "z") return AxisTarget{Axes::Z, {0, 0, angle}};
    return std::nullopt;
}

}  // namespace

SlideEffect::SlideEffect(float targetAngle, float seconds, float rotationSpeed,
                         std::optional<std::string> axisName)
    : angle(targetAngle), time(seconds), speed(rotationSpeed), axis(std::move(axisName)) {}

// The axis name is taken by value because the routine outlives the call: a reference could dangle
// by the time the lead-in ends. With 2 s for the turn, the component goes after about 2.5 s.
Routine SlideEffect::slideEffect(float targetAngle, float seconds, float rotationSpeed,
                                 std::optional<std::string> axisName) {
    isSlideEffectDone = false;
    co_await waitSeconds(kLeadInSeconds);
    startTurn(targetAngle, seconds, rotationSpeed, axisName);
    co_await waitSeconds(seconds);
    // Nothing of this object may be used after the removal, so it stays the last step.
    gameObject().removeComponent(*this);
}

void SlideEffect::startTurn(float targetAngle, float seconds, float rotationSpeed,
                            const std::optional<std::string>& axisName) {
    const std::optional<AxisTarget> target =
        axisName ? axisTarget(*axisName, targetAngle) : std::nullopt;
    // An absent name and an unknown one end up here alike. The caller still waits its full time
    // and removes the component, as after a real turn.
    if (!target) {
        log::warn("slide of \"{}\": \"{}\" is not an axis (x, y or z); it does not turn",
                  gameObject().name(), axisName.value_or("none"));
        return;
    }
    engine().tweens().start(gameObject(), {.kind = TweenKind::Rotate,
                                           .to = target->to,
                                           .axes = target->axes,
                                           .time = seconds,
                                           .speed = rotationSpeed,
                                           .onComplete = "rotateDone"});
}

void SlideEffect::rotateDone() {
    // slideEffect() clears this flag as it begins; a rejected axis starts no tween and so brings
    // no such call.
    isSlideEffectDone = true;
}

// A finished slide forgets its settings.
void SlideEffect::onDestroy() {
    // isSlideEffectDone is not among the values reset.
    angle = 0;
    time = 0;
    speed = 0;
    axis.reset();
}

const CallTable& SlideEffect::callTable() const {
    static const CallTable table = CallTable{}.add("rotateDone", &SlideEffect::rotateDoneByName);
    return table;
}

}  // namespace qp
