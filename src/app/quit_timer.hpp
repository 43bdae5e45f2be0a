#pragma once

#include "platform/behaviour.hpp"

namespace qp::app {

// Ends the run after a number of seconds of real time: for smoke runs of the window.
class QuitTimer : public Cloneable<QuitTimer, Behaviour> {
  public:
    explicit QuitTimer(double seconds) : seconds_(seconds) {}
    void update() override;

  private:
    double seconds_;
};

}  // namespace qp::app
