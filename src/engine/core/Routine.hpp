#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the frame loop.
//
//   engine::Routine Blink() {
//       co_await engine::Seconds(0.5f);       // game time, follows the time scale
//       co_await engine::RealSeconds(1.0f);   // unscaled time
//       co_await engine::NextFrame();
//       co_await engine::Until([&] { return ready; });
//       co_await engine::EndOfFrame();
//       co_await OtherRoutine();              // runs it to its end
//   }
//   StartRoutine(Blink());
//
// A lambda written inside a co_await expression is destroyed twice by the
// compiler we build with (g++ 12): capture only references or pointers there
// (as above), or make the awaited thing a named local first:
//
//   engine::Routine flight = Fly([name = std::string("x")] { ... });
//   co_await std::move(flight);
//
// Starting a routine runs it to its first wait. It stops when stopped by its
// handle, when its component stops all its routines, or when the component's
// object is switched off or destroyed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame };

struct RoutineState;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> parent;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    // Awaiting a routine from another routine runs it to its end first.
    struct Awaiter {
        Handle child;
        bool await_ready() { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent);
        void await_resume();
    };

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    Awaiter operator co_await() && { return Awaiter{_h}; }
    bool Valid() const { return static_cast<bool>(_h); }
    Handle Release() { return std::exchange(_h, {}); }

private:
    void Destroy() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

// The scheduler's record of one running root routine.
struct RoutineState {
    uint64_t id = 0;
    Routine::Handle root;
    std::coroutine_handle<> current; // innermost suspended frame
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;   // game or real time at which a timed wait ends
    int64_t waitFrame = 0; // frame in which the wait began
    std::function<bool()> predicate;
    bool done = false;
    bool stopped = false;
    bool running = false;
    std::exception_ptr error;
    void* owner = nullptr; // the owning component (for stop-all and switch-off)
    uint64_t ownerObjectId = 0;
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
// Records the wait on the routine that is suspending.
void SetWait(std::coroutine_handle<> h, RoutineState* state, WaitKind kind, double amount,
             std::function<bool()> predicate);
} // namespace detail

template <WaitKind K> struct TimedWait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, h.promise().state, K, seconds, nullptr);
    }
    void await_resume() const noexcept {}
};

// Resumes at the first frame whose game time is at least `seconds` later.
using Seconds = TimedWait<WaitKind::Seconds>;
// The same in unscaled (real) time.
using RealSeconds = TimedWait<WaitKind::RealSeconds>;

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, h.promise().state, WaitKind::NextFrame, 0, nullptr);
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, h.promise().state, WaitKind::EndOfFrame, 0, nullptr);
    }
    void await_resume() const noexcept {}
};

// Tested once per frame, in the routine phase; resumes in the first frame it holds.
struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, h.promise().state, WaitKind::Until, 0, predicate);
    }
    void await_resume() const noexcept {}
};

} // namespace engine
