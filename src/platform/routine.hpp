#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace qp {

class RoutineScheduler;

// What a suspended routine waits for. A routine never resumes in the frame it suspended in,
// except for an end-of-frame wait, which resumes after that frame's render.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };
    Kind kind = Kind::NextFrame;
    double until = 0;
    std::function<bool()> condition;
    std::uint64_t frame = 0;
};

// A timed routine on a C++20 coroutine: `Routine blink() { co_await waitSeconds(0.5f); }`.
// It belongs to the behaviour that started it and ends with that behaviour's object.
class Routine {
  public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        RoutineWait wait;
        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    Handle handle_;
};

// Identifies a started routine so that it can be stopped; 0 is "none".
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

RoutineAwaiter waitSeconds(float gameSeconds);
RoutineAwaiter waitRealSeconds(float realSeconds);
RoutineAwaiter nextFrame();
RoutineAwaiter endOfFrame();
RoutineAwaiter waitUntil(std::function<bool()> condition);

}  // namespace qp
