/*
 * Keeps the routines that behaviours have started, owns their coroutine handles and resumes them
 * in two phases, after update and after render.
 */
#pragma once

#include <vector>

#include "platform/clock.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"

namespace qp {

class Behaviour;

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait.
    RoutineHandle start(Behaviour& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Behaviour& owner);
    bool running(RoutineHandle handle) const;

    void resumeDue();         // after update
    void resumeEndOfFrame();  // after render
    const Clock& clock() const { return clock_; }
    std::size_t count() const { return entries_.size(); }

  private:
    struct Entry {
        std::uint64_t id;
        Routine::Handle handle;
        // Only compared as an address, to find an owner's entries in stopAll; `owner` tells
        // whether it still exists.
        const Behaviour* ownerKey;
        Ref<Behaviour> owner;
        bool stopped = false;
    };
    bool due(const Entry& e, bool endOfFramePhase) const;
    void resume(std::size_t index);
    void sweep();

    const Clock& clock_;
    std::vector<Entry> entries_;
    // Starts at 1 because an id of 0 means no routine.
    std::uint64_t nextId_ = 1;
    // Counts nested resumes, as when a routine starts another; sweep removes nothing while it is
    // above 0.
    int depth_ = 0;
};

}  // namespace qp
