#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.hpp"
#include "platform/ref.hpp"

namespace qp {

class Behaviour;

// Calls of a behaviour's method by name after a delay in game seconds. A call falls due at
// the earliest in the frame after the one that scheduled it.
class DelayedCalls {
  public:
    explicit DelayedCalls(const Clock& clock) : clock_(clock) {}
    void schedule(Behaviour& target, std::string_view method, float delaySeconds);
    void cancel(const Behaviour& target);
    void runDue();
    std::size_t pending() const { return calls_.size(); }

  private:
    struct Call {
        Ref<Behaviour> target;
        const Behaviour* key;
        std::string method;
        double due;
        std::uint64_t frame;
    };
    const Clock& clock_;
    std::vector<Call> calls_;
};

}  // namespace qp
