#pragma once
// The one clock of the process. Frame time (scaled and unscaled), time since start, frame count,
// time scale, and the wall clock ("now", local date). Nothing else reads the system clock, so a
// test or a --now flag controls every time-dependent rule.
#include <chrono>
#include <cstdint>
#include <ctime>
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

    // Wall clock. SetNow moves "now" to the given moment; it goes on running from there.
    TimePoint Now() const;
    void SetNow(TimePoint moment);
    // Parses "YYYY-MM-DD HH:MM:SS" as local time; false when the text is not of that form.
    bool SetNowFromText(const std::string& text);
    std::int64_t NowUnixSeconds() const;

    std::tm LocalNow() const;
    // The local date as "yyyyMMdd", the day key of every once-a-day rule.
    std::string LocalDateKey() const;
    static std::string DateKey(const std::tm& local);
    static std::optional<TimePoint> ParseLocal(const std::string& text);

private:
    bool virtual_ = false;
    double unscaledDelta_ = 0;
    double unscaledTime_ = 0;
    double scaledTime_ = 0;
    double timeScale_ = 1;
    float fixedDelta_ = 0.02f;
    std::uint64_t frameCount_ = 0;
    std::chrono::steady_clock::time_point start_;
    TimePoint wallBase_;     // "now" at the moment realAtBase_ was read
    double realAtBase_ = 0;
};

}  // namespace engine
