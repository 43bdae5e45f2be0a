#pragma once

#include <string_view>

#include "platform/behaviour.hpp"

namespace qp {

// Teaches the bow on the very first round: while an arrow waits on the bow it shows how to
// draw and let go, and once the player has shot it is gone for good, remembered in the store.
class FirstShotHint : public Cloneable<FirstShotHint, Behaviour> {
  public:
    static constexpr std::string_view kSeenKey = "FirstShotHint_Seen";

    void update() override;

  private:
    void show(bool shown);
    bool waitingForShot_ = false;
};

}  // namespace qp
