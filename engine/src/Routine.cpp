/*
 * Runs coroutines a step at a time: each co_await records a Wait in the promise and suspends, and
 * Tick resumes the routines whose wait is over. RoutineHost takes the coroutine handle over in
 * Start and destroys it once the routine has finished or been stopped, or when the host goes. A
 * step can itself start or stop routines, so Stop only marks entries, and Sweep destroys them when
 * no step is in progress.
 */
#include "engine/Routine.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::suspend_always Routine::promise_type::await_transform(WaitFrame) {
    wait = Wait{};
    wait.kind = Wait::Frame;
    // Ready wants a later frame than this one, so a Tick in the same frame does not resume the
    // routine.
    wait.frame = host->clock_.FrameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = Wait{};
    wait.kind = Wait::ScaledUntil;
    // Kept as a deadline: waiting 2 seconds from time 10 ends at the first Tick that sees 12 or
    // more.
    wait.until = host->clock_.Time() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealtime w) {
    wait = Wait{};
    wait.kind = Wait::RealUntil;
    wait.until = host->clock_.RealtimeSinceStartup() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait{};
    wait.kind = Wait::Condition;
    wait.condition = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine child) {
    wait = Wait{};
    wait.kind = Wait::Child;
    // The child takes its first step here, inside the parent's own. Even if it finishes at once,
    // the parent suspends and goes on in a later Tick.
    wait.child = host->Start(std::move(child));
    return {};
}

RoutineHost::~RoutineHost() { StopAll(); }

void RoutineHost::StopAll() {
    std::vector<Running> all;
    // Emptied first, so code run by a frame's destructors finds no entry that is already being
    // destroyed.
    all.swap(routines_);
    for (auto& r : all) r.handle.destroy();
}

RoutineId RoutineHost::Start(Routine routine) {
    if (!routine.Valid()) return 0;
    // From here the host owns the coroutine, and the Routine object no longer destroys it.
    Routine::Handle h = routine.Release();
    h.promise().host = this;
    RoutineId id = nextId_++;
    routines_.push_back(Running{id, h});
    // Runs up to the first wait before Start returns, so the id may belong to a routine that has
    // already ended.
    Step(routines_.size() - 1);
    Sweep();
    return id;
}

void RoutineHost::Stop(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id) r.stopped = true;
    Sweep();
}

bool RoutineHost::IsRunning(RoutineId id) const {
    for (const auto& r : routines_)
        if (r.id == id) return !r.stopped;
    return false;
}

bool RoutineHost::Ready(const Routine::Wait& wait) const {
    switch (wait.kind) {
        case Routine::Wait::None:
            return true;
        case Routine::Wait::Frame:
            return clock_.FrameCount() > wait.frame;
        case Routine::Wait::ScaledUntil:
            return clock_.Time() >= wait.until;
        case Routine::Wait::RealUntil:
            return clock_.RealtimeSinceStartup() >= wait.until;
        case Routine::Wait::Condition:
            // An empty condition counts as met.
            return !wait.condition || wait.condition();
        case Routine::Wait::Child:
            return !IsRunning(wait.child);
    }
    return true;
}

void RoutineHost::Step(size_t index) {
    Routine::Handle h = routines_[index].handle;  // by value: Start() inside the step may grow the vector
    ++stepping_;
    h.resume();
    --stepping_;
    if (h.done()) {
        // An exception that ended the routine is logged and goes no further, so the other routines
        // carry on.
        if (auto error = h.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Error(std::string("Routine failed: ") + e.what());
            } catch (...) {
                Log::Error("Routine failed with an unknown exception");
            }
        }
        for (auto& r : routines_)
            if (r.handle == h) r.stopped = true;
    }
}

void RoutineHost::Tick() {
    const size_t n = routines_.size();  // routines started during this tick wait for the next one
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        if (routines_[i].stopped) continue;
        if (Ready(routines_[i].handle.promise().wait)) Step(i);
    }
    Sweep();
}

void RoutineHost::Sweep() {
    // A nested Start or Stop must not destroy the coroutine being resumed, nor shift the indices
    // Tick is using; the outermost call cleans up.
    if (stepping_ > 0) return;
    auto dead = std::stable_partition(routines_.begin(), routines_.end(), [](const Running& r) { return !r.stopped; });
    for (auto it = dead; it != routines_.end(); ++it) it->handle.destroy();
    routines_.erase(dead, routines_.end());
}

}  // namespace engine
