#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// Shows its image only while all sound is off: the muted look that the sound control's own
// picture uncovers when it fades out, and that a half-transparent (disabled) sound control
// must not show through otherwise.
class MuteIndicator : public Cloneable<MuteIndicator, Behaviour> {
  public:
    void onEnable() override { update(); }
    void update() override;
};

}  // namespace qp
