#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// Marks a bubble as hit, so that two holders touching it in the same frame pop it only once.
class BubbleCollision_Detector : public Cloneable<BubbleCollision_Detector, Behaviour> {
  public:
    bool bubble_detector = false;
};

}  // namespace qp
