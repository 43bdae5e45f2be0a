/*
 * Queues named method calls against the game clock and hands over those that are due. runDue moves
 * them out of the list before making any call, so a called method can schedule more without
 * disturbing the loop.
 */
#include "platform/delayed_calls.hpp"

#include <algorithm>

#include "platform/behaviour.hpp"

namespace qp {

void DelayedCalls::schedule(Behaviour& target, std::string_view method, float delaySeconds) {
    calls_.push_back({Ref<Behaviour>(target), &target, std::string(method),
                      clock_.time + delaySeconds, clock_.frameCount});
}

void DelayedCalls::cancel(const Behaviour& target) {
    std::erase_if(calls_, [&](const Call& c) { return c.key == &target; });
}

void DelayedCalls::runDue() {
    std::vector<Call> due;
    // A call whose target is gone counts as due too, so it leaves the list here and is skipped
    // below.
    auto isDue = [&](const Call& c) {
        return !c.target ||
               (c.frame < clock_.frameCount && clock_.time >= c.due - Clock::kTimeSlack);
    };
    for (const Call& c : calls_)
        if (isDue(c)) due.push_back(c);
    std::erase_if(calls_, isDue);
    // Stable, so calls with equal due times run in the order they were scheduled.
    std::stable_sort(due.begin(), due.end(),
                     [](const Call& a, const Call& b) { return a.due < b.due; });
    for (Call& c : due)
        if (c.target) c.target->callByName(c.method);
}

}  // namespace qp
