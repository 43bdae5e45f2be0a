/*
 * Runs coroutines that pause on timed or conditional waits. start resumes a new routine at once;
 * each wait is stored in the coroutine's promise by await_suspend, and resumeDue or
 * resumeEndOfFrame later asks due whether it is over. Stopping only marks an entry, and sweep
 * frees the marked and finished coroutines once no routine is running.
 */
#include "platform/routine_scheduler.hpp"

#include <algorithm>

#include "platform/behaviour.hpp"
#include "platform/log.hpp"

namespace qp {

void Routine::promise_type::unhandled_exception() {
    // Because the exception goes no further, the coroutine reaches its final suspend, done() turns
    // true and sweep frees it like one that returned.
    log::error("a routine ended with an exception; it is stopped");
}

void RoutineAwaiter::await_suspend(Routine::Handle h) {
    RoutineWait& w = h.promise().wait;
    w = std::move(wait);
    const Clock& clock = h.promise().scheduler->clock();
    w.frame = clock.frameCount;
    // A wait arrives as a length and is kept as a moment: 0.5 seconds asked for at game time 10
    // gives until = 10.5.
    if (w.kind == RoutineWait::Kind::GameSeconds) w.until += clock.time;
    if (w.kind == RoutineWait::Kind::RealSeconds) w.until += clock.realTime;
}

RoutineAwaiter waitSeconds(float s) {
    return {{RoutineWait::Kind::GameSeconds, s, {}, 0}};
}
RoutineAwaiter waitRealSeconds(float s) {
    return {{RoutineWait::Kind::RealSeconds, s, {}, 0}};
}
RoutineAwaiter nextFrame() {
    return {{RoutineWait::Kind::NextFrame, 0, {}, 0}};
}
RoutineAwaiter endOfFrame() {
    return {{RoutineWait::Kind::EndOfFrame, 0, {}, 0}};
}
RoutineAwaiter waitUntil(std::function<bool()> c) {
    return {{RoutineWait::Kind::Until, 0, std::move(c), 0}};
}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_) e.handle.destroy();
}

RoutineHandle RoutineScheduler::start(Behaviour& owner, Routine routine) {
    // From here the scheduler owns the coroutine; `routine` is left empty, so its destructor frees
    // nothing.
    Routine::Handle h = routine.release();
    if (!h) return {};
    // Must be set before the first resume, because await_suspend reads the clock through it.
    h.promise().scheduler = this;
    entries_.push_back({nextId_++, h, &owner, Ref<Behaviour>(owner)});
    // Taken before the routine runs, since its entry may be gone by the time the id is returned.
    const std::uint64_t id = entries_.back().id;
    resume(entries_.size() - 1);
    sweep();
    return {id};
}

void RoutineScheduler::stop(RoutineHandle handle) {
    for (Entry& e : entries_)
        if (e.id == handle.id) e.stopped = true;
    sweep();
}

void RoutineScheduler::stopAll(const Behaviour& owner) {
    for (Entry& e : entries_)
        if (e.ownerKey == &owner) e.stopped = true;
    sweep();
}

bool RoutineScheduler::running(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.id == handle.id && !e.stopped && !e.handle.done();
    });
}

bool RoutineScheduler::due(const Entry& e, bool endOfFramePhase) const {
    const RoutineWait& w = e.handle.promise().wait;
    // Tested ahead of the frame check, so this wait can end in the frame it began in.
    if (w.kind == RoutineWait::Kind::EndOfFrame) return endOfFramePhase;
    if (endOfFramePhase || w.frame >= clock_.frameCount) return false;
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::GameSeconds:
            return clock_.time >= w.until - Clock::kTimeSlack;
        case RoutineWait::Kind::RealSeconds:
            return clock_.realTime >= w.until - Clock::kTimeSlack;
        case RoutineWait::Kind::Until:
            return !w.condition || w.condition();
        case RoutineWait::Kind::EndOfFrame:
            break;
    }
    return false;
}

void RoutineScheduler::resume(std::size_t index) {
    Entry& e = entries_[index];
    if (e.stopped || e.handle.done()) return;
    // Without its owner the routine must not run on; it is marked here and freed by the next sweep
    // that may remove entries.
    if (!e.owner) {
        e.stopped = true;
        return;
    }
    Routine::Handle h = e.handle;  // entries_ may grow while it runs
    ++depth_;
    h.resume();
    --depth_;
}

void RoutineScheduler::resumeDue() {
    // Routines started during the pass have already run to their first wait, so the pass ends at
    // the old count.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        if (!e.stopped && !e.handle.done() && due(e, false)) resume(i);
    }
    sweep();
}

void RoutineScheduler::resumeEndOfFrame() {
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        if (!e.stopped && !e.handle.done() && due(e, true)) resume(i);
    }
    sweep();
}

// Entries are only removed when no routine is running, so indices held by a loop that
// resumes routines stay valid whatever those routines start or stop.
void RoutineScheduler::sweep() {
    if (depth_ > 0) return;
    for (Entry& e : entries_) {
        if (e.stopped || e.handle.done() || !e.owner) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

}  // namespace qp
