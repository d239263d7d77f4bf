#pragma once
// The one clock of the process. Frame time (scaled and unscaled), time since start, frame count,
// time scale, and the wall clock ("now", local date). Nothing else reads the system clock, so a
// test or a --now flag controls every time-dependent rule.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    Clock();

    // Virtual mode: time since start advances only by the frame times given to BeginFrame.
    // Real mode: it follows the steady clock. Headless runs and tests are virtual.
    void SetVirtual(bool isVirtual);
    bool IsVirtual() const { return virtual_; }

    // Called once per frame by the frame driver with the unscaled frame time in seconds.
    void BeginFrame(double unscaledDeltaSeconds);

    float DeltaTime() const { return static_cast<float>(unscaledDelta_ * timeScale_); }
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    double Time() const { return scaledTime_; }               // scaled seconds since start
    double UnscaledTime() const { return unscaledTime_; }     // unscaled frame seconds since start
    double RealtimeSinceStartup() const;                      // real (or virtual) seconds since start
    std::uint64_t FrameCount() const { return frameCount_; }

    float TimeScale() const { return static_cast<float>(timeScale_); }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    float FixedDeltaTime() const { return fixedDelta_; }
    void SetFixedDeltaTime(float seconds) { fixedDelta_ = seconds; }

    // Wall clock. Real mode: the system's wall clock at every read, so a suspended device or a
    // changed device clock is seen at once, shifted by the offset SetNow gave. Virtual mode: the
    // moment SetNow gave (or the system time when the clock was made), advanced by virtual time
    // only, so runs are repeatable.
    TimePoint Now() const;
    // "now" is this moment at this read and runs on from there; false (nothing changed) for a
    // moment outside the range the game's date arithmetic holds.
    bool SetNow(TimePoint moment);
    // Parses "YYYY-MM-DD HH:MM:SS" as local time (see ParseLocal); false when it is not valid.
    bool SetNowFromText(const std::string& text, std::string* error = nullptr);
    // Moves "now" forward at once (hours, days) without moving frame time: timers and tweens do
    // not notice, every date rule does. False when the span is negative or would leave the range.
    bool JumpForward(std::chrono::seconds span);
    std::int64_t NowUnixSeconds() const;

    std::tm LocalNow() const;
    // The local date as "yyyyMMdd", the day key of every once-a-day rule.
    std::string LocalDateKey() const;
    static std::string DateKey(const std::tm& local);
    // A real local date and time, "YYYY-MM-DD HH:MM:SS", that exists in the device's time zone
    // (no 30 February, no hour skipped by daylight saving) and lies in [MinNow, MaxNow]. The
    // reason of a refusal in error.
    static std::optional<TimePoint> ParseLocal(const std::string& text, std::string* error = nullptr);

    // The moments "now" may take: 1970-01-01 to 2199-12-31 (UTC). The clock's own type holds
    // up to 2262; the margin keeps every date sum of the game (a heart's 3 hours, a week's
    // rules, jumps) far from overflowing.
    static TimePoint MinNow();
    static TimePoint MaxNow();
    static bool InRange(TimePoint t) { return t >= MinNow() && t <= MaxNow(); }

    // Where real mode reads the device's wall clock; tests put a clock of their own here to act
    // out a suspended device or a changed device clock.
    void SetSystemSource(std::function<TimePoint()> source);

private:
    bool virtual_ = false;
    double unscaledDelta_ = 0;
    double unscaledTime_ = 0;
    double scaledTime_ = 0;
    double timeScale_ = 1;
    float fixedDelta_ = 0.02f;
    std::uint64_t frameCount_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::function<TimePoint()> system_;
    TimePoint::duration offset_{};  // real mode: now - system now
    TimePoint virtualBase_;         // virtual mode: now when unscaled time was virtualAt_
    double virtualAt_ = 0;
};

}  // namespace engine
