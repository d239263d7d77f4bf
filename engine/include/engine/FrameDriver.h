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

    // Drawing. A window draws every frame (and may skip one whose picture would not change); a
    // headless run draws only the frames somebody looks at: the Draw phase is left out and
    // DrawNow runs it when a picture is read, plus every Nth frame when asked (0: never).
    enum class DrawPolicy { EveryFrame, WhenLookedAt };
    void SetDrawPolicy(DrawPolicy policy, int everyNthFrame = 0);
    DrawPolicy GetDrawPolicy() const { return policy_; }
    // Called before the Draw phase of this frame: what is on the target is still right, so the
    // phase does not run (the target keeps its picture).
    void SkipDraw() { skipDraw_ = true; }
    // Whether the last frame ran its Draw phase.
    bool Drew() const { return drew_; }
    // Runs the Draw phase now when a frame ran since the target was last drawn, so the target
    // shows the current state; true when it drew. Safe inside a frame after its Draw phase.
    bool DrawNow();
    // Draw phases run so far (in frames and by DrawNow).
    std::uint64_t DrawCount() const { return draws_; }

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
    DrawPolicy policy_ = DrawPolicy::EveryFrame;
    int everyNth_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t draws_ = 0;
    bool skipDraw_ = false;
    bool drew_ = false;
    bool stale_ = false;  // frames ran whose Draw phase was left out
};

}  // namespace engine
