#pragma once
// Asynchronous routines: C++20 coroutines stepped by the main loop.
//
//   engine::Routine Fade(...) {
//       co_await engine::WaitSeconds{0.5f};      // scaled time
//       co_await engine::WaitRealtime{1.0f};     // unscaled, real time
//       co_await engine::WaitFrame{};            // the next frame
//       co_await engine::WaitUntil{[&] { return op.IsDone(); }};
//       co_await OtherRoutine();                 // runs it and waits for its end
//   }
//
// A routine runs synchronously up to its first wait when it is started, and each later step
// runs in the Update phase of the frame on which its wait is over.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Clock;
class RoutineHost;

struct WaitFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What the routine waits for; decided by the host each frame.
    struct Wait {
        enum Kind { None, Frame, ScaledUntil, RealUntil, Condition, Child } kind = None;
        double until = 0;
        std::uint64_t frame = 0;
        std::function<bool()> condition;
        std::uint64_t child = 0;
    };

    struct promise_type {
        Wait wait;
        RoutineHost* host = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealtime w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_{};
};

// Handle of a started routine; 0 is "none".
using RoutineId = std::uint64_t;

class RoutineHost {
public:
    explicit RoutineHost(Clock& clock) : clock_(clock) {}
    ~RoutineHost();
    RoutineHost(const RoutineHost&) = delete;
    RoutineHost& operator=(const RoutineHost&) = delete;

    // Runs the routine to its first wait and returns its id (also when it already ended).
    RoutineId Start(Routine routine);
    // Ends a running routine (its frame is freed, nothing after its current wait runs).
    // Stopping a routine from inside its own step takes effect when the step returns.
    void Stop(RoutineId id);
    bool IsRunning(RoutineId id) const;
    size_t Count() const { return routines_.size(); }
    // Ends and frees every routine (the context does this before its services go).
    void StopAll();

    // Resumes every routine whose wait is over. Called in the Update phase.
    void Tick();

private:
    friend struct Routine::promise_type;
    struct Running {
        RoutineId id;
        Routine::Handle handle;
        bool stopped = false;
    };
    bool Ready(const Routine::Wait& wait) const;
    void Step(size_t index);
    void Sweep();

    Clock& clock_;
    std::vector<Running> routines_;
    RoutineId nextId_ = 1;
    int stepping_ = 0;  // > 0 while a routine's step runs; removals wait until it returns
};

}  // namespace engine
