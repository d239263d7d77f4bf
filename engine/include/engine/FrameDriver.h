#pragma once
// Runs one frame in a fixed order of phases. Subsystems register handlers for the phases they
// own; the engine knows nothing of what a handler does.
//   Events → Input → Async (main-thread posts) → FixedUpdate (0..n steps) → Update →
//   LateUpdate → Layout → Draw → EndOfFrame (deferred destroys)
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Clock;

enum class FramePhase : int { Events, Input, Async, FixedUpdate, Update, LateUpdate, Layout, Draw, EndOfFrame, Count };

class FrameDriver {
public:
    using Handler = std::function<void()>;
    using HandlerId = std::uint64_t;

    explicit FrameDriver(Clock& clock) : clock_(clock) {}

    // Handlers of a phase run by ascending order, then by registration. A handler added or
    // removed while a frame runs takes effect from the next run of its phase.
    HandlerId Add(FramePhase phase, Handler handler, int order = 0);
    void Remove(HandlerId id);

    // Advances the clock by the unscaled frame time and runs every phase once; FixedUpdate runs
    // once per whole fixed step of scaled time accumulated (at most 8 per frame).
    void RunFrame(double unscaledDeltaSeconds);
    // Runs n frames of dt each (tests and headless runs).
    void RunFrames(int n, double dt);

    bool InFrame() const { return inFrame_; }

private:
    struct Entry {
        HandlerId id;
        int order;
        Handler handler;
        bool removed = false;
    };
    void RunPhase(FramePhase phase);

    Clock& clock_;
    std::array<std::vector<Entry>, static_cast<size_t>(FramePhase::Count)> phases_;
    HandlerId nextId_ = 1;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
};

}  // namespace engine
