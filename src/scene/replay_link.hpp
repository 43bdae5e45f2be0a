#pragma once

#include "platform/behaviour.hpp"
#include "platform/math.hpp"

namespace qp {

class GameObject;

// A control that asks to watch the round just finished again: its click calls `watch`. The
// window's front end acts on it; a run that shows nothing only notes it.
class ReplayLink : public Cloneable<ReplayLink, Behaviour> {
  public:
    const CallTable& callTable() const override;
    void watch();
};

namespace scene {

inline constexpr const char* kReplayButton = "replaybtn";

// A round "replaybtn" on a result panel, centred at `at` in the panel's pixels.
GameObject& addReplayButton(GameObject& panel, Vec2 at);

}  // namespace scene
}  // namespace qp
