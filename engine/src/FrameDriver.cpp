/*
 * Runs each frame as a fixed sequence of phases, every phase being a list of handlers sorted by
 * order. RunFrame advances the clock, then runs input and async work, as many fixed steps as the
 * elapsed time allows, the updates, layout and, if the draw policy agrees, drawing. A frame the
 * policy leaves undrawn marks the picture stale, and DrawNow can draw it later.
 */
#include "engine/FrameDriver.h"

#include <algorithm>

#include "engine/Clock.h"

namespace engine {

FrameDriver::HandlerId FrameDriver::Add(FramePhase phase, Handler handler, int order) {
    auto& list = phases_[static_cast<size_t>(phase)];
    HandlerId id = nextId_++;
    // Keep the list sorted; insertion after equals keeps registration order.
    auto at = std::upper_bound(list.begin(), list.end(), order,
                               [](int o, const Entry& e) { return o < e.order; });
    list.insert(at, Entry{id, order, std::move(handler)});
    return id;
}

// Only marks the entry, because its list may be in use by a running phase; RunPhase erases it
// after its handlers.
void FrameDriver::Remove(HandlerId id) {
    for (auto& list : phases_)
        for (auto& e : list)
            if (e.id == id) e.removed = true;
}

void FrameDriver::RunPhase(FramePhase phase) {
    auto& list = phases_[static_cast<size_t>(phase)];
    // Index loop over a snapshot of the size: handlers added during the phase wait for the next run.
    std::vector<HandlerId> ids;
    ids.reserve(list.size());
    for (const auto& e : list)
        if (!e.removed) ids.push_back(e.id);
    for (HandlerId id : ids) {
        // Looked up again by id, since an earlier handler may have added entries and moved this
        // one, or removed it.
        auto it = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; });
        if (it == list.end() || it->removed) continue;
        Handler h = it->handler;  // copy: the handler may remove itself
        h();
    }
    std::erase_if(list, [](const Entry& e) { return e.removed; });
}

void FrameDriver::RunFrame(double unscaledDeltaSeconds) {
    inFrame_ = true;
    clock_.BeginFrame(unscaledDeltaSeconds);
    RunPhase(FramePhase::Events);
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Async);
    fixedAccumulator_ += clock_.DeltaTime();
    const double step = clock_.FixedDeltaTime();
    // At most 8 steps a frame. With a step of 0.02, a delta of 0.05 runs two and carries 0.01
    // over; a delta of 1 runs eight, and the 0.84 left is dropped below.
    for (int i = 0; step > 0 && fixedAccumulator_ >= step && i < 8; ++i) {
        fixedAccumulator_ -= step;
        RunPhase(FramePhase::FixedUpdate);
    }
    if (fixedAccumulator_ > step) fixedAccumulator_ = 0;  // a long stall does not queue up steps
    RunPhase(FramePhase::Update);
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::Layout);
    ++frames_;
    // With everyNth_ at 3, frames 3, 6 and 9 are drawn; at 0 this half never asks for a draw.
    const bool wanted = policy_ == DrawPolicy::EveryFrame || (everyNth_ > 0 && frames_ % everyNth_ == 0);
    drew_ = wanted && !skipDraw_;
    if (drew_) {
        RunPhase(FramePhase::Draw);
        ++draws_;
        stale_ = false;
    } else if (!skipDraw_) {
        // A frame skipped through skipDraw_ does not get here, so it gives DrawNow nothing to do.
        stale_ = true;
    }
    skipDraw_ = false;
    RunPhase(FramePhase::EndOfFrame);
    inFrame_ = false;
}

void FrameDriver::SetDrawPolicy(DrawPolicy policy, int everyNthFrame) {
    policy_ = policy;
    everyNth_ = everyNthFrame > 0 ? everyNthFrame : 0;
}

bool FrameDriver::DrawNow() {
    if (!stale_) return false;
    stale_ = false;
    RunPhase(FramePhase::Draw);
    ++draws_;
    return true;
}

void FrameDriver::RunFrames(int n, double dt) {
    for (int i = 0; i < n; ++i) RunFrame(dt);
}

}  // namespace engine
