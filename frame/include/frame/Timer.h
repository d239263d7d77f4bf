#pragma once
// The game's only timing service: a delayed or repeating callback counted in frame time and
// driven by UpdateMgr's per-frame broadcast. A running timer keeps itself alive through its
// subscription (as a garbage-collected timer would); Stop() ends it for good.
#include <functional>
#include <memory>

#include "frame/UpdateMgr.h"

namespace frame {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void()>;

    // loop: number of firings, <= 0 without end. interval 0 means "equal to delay".
    static std::shared_ptr<Timer> Create(float delay, Callback callback, bool manualRecovery = false, int loop = 1,
                                         float interval = 0, float timeScale = 1, bool useUnscaledTime = false);

    Timer& Pause();
    Timer& Resume();
    Timer& Restart();
    Timer& SetTimeScale(float value);
    Timer& SetLoop(int loop);
    Timer& AddCurLoop(int loop);
    Timer& SetInterval(float interval);
    Timer& AddCurTime(float time);
    void Stop();

    float Delay() const { return delay; }
    float Interval() const { return interval; }
    float CurTime() const { return curTime; }
    float CurLoop() const { return curLoop; }
    bool IsPause() const { return isPause; }
    bool IsEnd() const { return isEnd; }
    bool IsStopped() const { return !callback; }

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

private:
    Timer() = default;
    void Tick(const UpdateMgr::UpdateData&);
    EventCallback<UpdateMgr::UpdateData> TickCallback();

    float delay = 0;
    Callback callback;
    bool manualRecovery = false;
    int loop = 1;
    float interval = 0;
    float timeScale = 1;
    bool useUnscaledTime = false;
    float curTime = 0;
    float curLoop = 0;
    bool isPause = false;
    bool isEnd = false;
};

}  // namespace frame
