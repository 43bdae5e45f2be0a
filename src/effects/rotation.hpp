#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// Tips its object 5 degrees, then turns it once, slowly and clockwise, at 20 degrees a second
// to a z angle of -15000 (about 42 turns), and stops there.
class Rotation : public Cloneable<Rotation, Behaviour> {
  public:
    void start() override;
};

}  // namespace qp
