#include "platform/tick_pacer.hpp"

#include <algorithm>

namespace qp {

namespace {

constexpr double kEarlyShare = 0.25;

}  // namespace

int TickPacer::ticksDue(double now) {
    owed_ += last_ ? now - *last_ : tick_;
    last_ = now;
    // Sums of frame times drift by rounding: a tick due within the clock's slack is due.
    const double dueAt = tick_ * (1 - kEarlyShare) - Clock::kTimeSlack;
    int ticks = 0;
    while (owed_ >= dueAt && ticks < kMaxCatchUpTicks) {
        owed_ -= tick_;
        ++ticks;
    }
    if (owed_ >= dueAt) owed_ = 0;
    return ticks;
}

double TickPacer::nextTickAt() const {
    return last_.value_or(0) + std::max(tick_ * (1 - kEarlyShare) - owed_, 0.0);
}

}  // namespace qp
