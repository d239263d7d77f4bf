#include "engine/Clock.h"

#include <cstdio>

#include "engine/platform/Time.h"

namespace engine {

Clock::Clock() : start_(std::chrono::steady_clock::now()), wallBase_(platform::SystemNow()) {}

void Clock::SetVirtual(bool isVirtual) {
    TimePoint now = Now();
    virtual_ = isVirtual;
    SetNow(now);
}

void Clock::BeginFrame(double unscaledDeltaSeconds) {
    if (unscaledDeltaSeconds < 0) unscaledDeltaSeconds = 0;
    unscaledDelta_ = unscaledDeltaSeconds;
    unscaledTime_ += unscaledDeltaSeconds;
    scaledTime_ += unscaledDeltaSeconds * timeScale_;
    ++frameCount_;
}

double Clock::RealtimeSinceStartup() const {
    if (virtual_) return unscaledTime_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

Clock::TimePoint Clock::Now() const {
    double elapsed = RealtimeSinceStartup() - realAtBase_;
    return wallBase_ + std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(elapsed));
}

void Clock::SetNow(TimePoint moment) {
    wallBase_ = moment;
    realAtBase_ = RealtimeSinceStartup();
}

std::optional<Clock::TimePoint> Clock::ParseLocal(const std::string& text) {
    std::tm t{};
    char tail = 0;
    int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                        &t.tm_min, &t.tm_sec, &tail);
    if (n != 6) return std::nullopt;
    if (t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 ||
        t.tm_sec > 60 || t.tm_hour < 0 || t.tm_min < 0 || t.tm_sec < 0)
        return std::nullopt;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    return platform::FromLocal(t);
}

bool Clock::SetNowFromText(const std::string& text) {
    auto moment = ParseLocal(text);
    if (!moment) return false;
    SetNow(*moment);
    return true;
}

std::int64_t Clock::NowUnixSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

std::tm Clock::LocalNow() const { return platform::ToLocal(Now()); }

std::string Clock::DateKey(const std::tm& local) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return buf;
}

std::string Clock::LocalDateKey() const { return DateKey(LocalNow()); }

}  // namespace engine
