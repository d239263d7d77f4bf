/*
 * Calls a function after a delay, once, several times or without end, driven by UpdateMgr's update
 * broadcast. Create subscribes the timer, and that subscription owns it, so it keeps running when
 * the caller drops its pointer. Tick counts down, calls, then sets the next interval or ends the
 * timer. An ended timer is unsubscribed unless manualRecovery is set, in which case Resume or
 * Restart can run it again.
 */
#include "frame/Timer.h"

#include <exception>
#include <string>
#include <typeinfo>

#include "engine/Context.h"
#include "engine/Log.h"

namespace frame {

std::shared_ptr<Timer> Timer::Create(float delay, Callback callback, bool manualRecovery, int loop, float interval,
                                     float timeScale, bool useUnscaledTime) {
    std::shared_ptr<Timer> t(new Timer);
    t->delay = delay;
    t->callback = std::move(callback);
    t->manualRecovery = manualRecovery;
    t->loop = loop;
    // An interval of 0 means that repeats use the delay.
    t->interval = interval == 0 ? delay : interval;
    t->timeScale = timeScale;
    t->useUnscaledTime = useUnscaledTime;
    t->curTime = delay / timeScale;
    t->curLoop = static_cast<float>(loop);
    UpdateMgr::AddUpdate(t->TickCallback());
    return t;
}

// The subscription holds the timer; equality by owner lets Stop() remove exactly this one.
EventCallback<UpdateMgr::UpdateData> Timer::TickCallback() {
    std::shared_ptr<Timer> self = shared_from_this();
    return EventCallback<UpdateMgr::UpdateData>::Keyed(
        this, [self](const UpdateMgr::UpdateData& data) { self->Tick(data); });
}

Timer& Timer::Pause() {
    isPause = true;
    return *this;
}

// A paused timer goes on with the time it had left, while an ended one starts over. Neither this
// nor Restart revives a timer after Stop, which drops the callback and the subscription.
Timer& Timer::Resume() {
    if (isEnd) {
        isEnd = false;
        curTime = delay / timeScale;
        curLoop = static_cast<float>(loop);
    }
    isPause = false;
    return *this;
}

Timer& Timer::Restart() {
    isPause = false;
    isEnd = false;
    curTime = delay / timeScale;
    curLoop = static_cast<float>(loop);
    return *this;
}

Timer& Timer::SetTimeScale(float value) {
    curTime = curTime * (timeScale / value);
    timeScale = value;
    return *this;
}

// Leaves the current count alone; the new value counts from the next Restart, or Resume after an
// end.
Timer& Timer::SetLoop(int value) {
    loop = value;
    return *this;
}

Timer& Timer::AddCurLoop(int value) {
    curLoop += static_cast<float>(value);
    return *this;
}

Timer& Timer::SetInterval(float value) {
    interval = value;
    return *this;
}

Timer& Timer::AddCurTime(float time) {
    curTime += time / timeScale;
    return *this;
}

void Timer::Stop() {
    // An empty callback marks a stopped timer, so a second call does nothing.
    if (!callback) return;
    // The chain's copy keeps this timer alive until a running broadcast is over.
    UpdateMgr::RemoveUpdate(EventCallback<UpdateMgr::UpdateData>::Keyed(this, nullptr));
    callback = nullptr;
}

void Timer::Tick(const UpdateMgr::UpdateData&) {
    if (isPause || isEnd || !callback) return;
    const engine::Clock& clock = engine::Context::Current().GetClock();
    float frameTime = useUnscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime();
    curTime -= frameTime * timeScale;
    if (curTime > 0) return;

    Callback call = callback;  // the callback may stop this timer
    try {
        call();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Timer捕获到异常：") + e.what() + "\n" + typeid(e).name());
    } catch (...) {
        engine::Log::Warning("Timer捕获到异常：unknown exception\n");
    }

    // With loop 3 the count goes 3, 2, 1, 0 and the third call is the last. A count of 0 or less
    // at the start skips this block, so the timer repeats until stopped.
    if (curLoop > 0) {
        curLoop -= 1;
        if (curLoop == 0) isEnd = true;
    }
    if (!isEnd) {
        // Time overshot in a long frame is dropped, and one tick makes at most one call.
        curTime = interval / timeScale;
        return;
    }
    isPause = true;
    if (!manualRecovery) Stop();
}

}  // namespace frame
