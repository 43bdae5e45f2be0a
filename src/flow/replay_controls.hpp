#pragma once

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"

namespace qp {

class GameObject;
class UiText;

// The controls over a round played again: its speed (the round's ticks per tick of play: 1x,
// 2x, 4x), the way out, and the notice once the round is over. The front end showing the round
// reads them; nothing here reaches the round itself.
class ReplayControls : public Cloneable<ReplayControls, Behaviour> {
  public:
    Ref<UiText> speedLabel;
    Ref<UiText> notice;

    const CallTable& callTable() const override;
    // 1x, then 2x, then 4x, then 1x again.
    void changeSpeed();
    void leave();
    // The round played out: the notice says so.
    void showEnd();

    int speed() const;
    bool left() const { return left_; }

  private:
    int speedStep_ = 0;
    bool left_ = false;
};

}  // namespace qp
