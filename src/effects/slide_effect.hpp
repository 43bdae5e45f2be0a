#pragma once

#include <optional>
#include <string>

#include "platform/behaviour.hpp"

namespace qp {

// A one-shot swing of its object about one axis, after which the behaviour removes itself.
// Nothing starts it on its own: whoever places it starts slideEffect.
class SlideEffect : public Cloneable<SlideEffect, Behaviour> {
  public:
    SlideEffect() = default;
    SlideEffect(float targetAngle, float seconds, float rotationSpeed,
                std::optional<std::string> axisName);

    // The world angle to turn to, in degrees.
    float angle = 0;
    // How long the turn takes, in seconds, unless a speed is given.
    float time = 0;
    // Degrees a second; above 0 it sets the turn's length instead of `time`.
    float speed = 0;
    // "x", "y" or "z"; none means no axis was given.
    std::optional<std::string> axis;

    // False while a swing runs, true once its turn has landed.
    static inline bool isSlideEffectDone = true;

    // Waits half a second, turns the object about `axisName` to `targetAngle`, then removes
    // this behaviour `seconds` after the turn began, whether or not the turn has landed.
    Routine slideEffect(float targetAngle, float seconds, float rotationSpeed,
                        std::optional<std::string> axisName);
    static void rotateDone();

    void onDestroy() override;
    const CallTable& callTable() const override;

  private:
    void startTurn(float targetAngle, float seconds, float rotationSpeed,
                   const std::optional<std::string>& axisName);
    void rotateDoneByName() { rotateDone(); }
};

}  // namespace qp
