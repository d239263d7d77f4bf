/*
 * Keeps frame time and a settable wall clock. BeginFrame adds up the frame deltas; Now gives
 * either the system source plus an offset or, in virtual mode, a base moment plus the unscaled
 * time summed since it was set. Setting or jumping the time changes only that offset or base, so
 * frame time is untouched. Text and date keys go through the platform's local-time conversion.
 */
#include "engine/Clock.h"

#include <cstdio>

#include "engine/platform/Time.h"

namespace engine {

namespace {
using namespace std::chrono;
}

// The initialiser of virtualBase_ calls system_, so system_ must be declared before it in the
// class.
Clock::Clock() : start_(steady_clock::now()), system_(platform::SystemNow), virtualBase_(system_()) {}

void Clock::SetSystemSource(std::function<TimePoint()> source) {
    TimePoint now = Now();
    system_ = source ? std::move(source) : std::function<TimePoint()>(platform::SystemNow);
    // In virtual mode the offset can wait: SetVirtual(false) works it out anew through SetNow.
    if (!virtual_) offset_ = now - system_();  // "now" does not move by the swap itself
}

Clock::TimePoint Clock::MinNow() { return TimePoint(sys_days(year(1970) / January / 1)); }
Clock::TimePoint Clock::MaxNow() { return TimePoint(sys_days(year(2200) / January / 1)) - seconds(1); }

void Clock::SetVirtual(bool isVirtual) {
    if (isVirtual == virtual_) return;
    // Read before the flag flips, because Now and SetNow both follow the current mode; the moment
    // then carries over into the new one.
    TimePoint now = Now();
    virtual_ = isVirtual;
    if (!SetNow(now)) {  // a system clock outside the range: start from its edge
        SetNow(now < MinNow() ? MinNow() : MaxNow());
    }
}

void Clock::BeginFrame(double unscaledDeltaSeconds) {
    if (!(unscaledDeltaSeconds > 0)) unscaledDeltaSeconds = 0;  // negative or NaN
    unscaledDelta_ = unscaledDeltaSeconds;
    unscaledTime_ += unscaledDeltaSeconds;
    // Only this sum follows timeScale_; the virtual wall clock runs on unscaled time.
    scaledTime_ += unscaledDeltaSeconds * timeScale_;
    ++frameCount_;
}

double Clock::RealtimeSinceStartup() const {
    if (virtual_) return unscaledTime_;
    return duration<double>(steady_clock::now() - start_).count();
}

Clock::TimePoint Clock::Now() const {
    if (!virtual_) return system_() + offset_;
    // With a base of 12:00:00 set at unscaled time 5.0, a frame at 7.5 reads 12:00:02.5.
    return virtualBase_ + duration_cast<TimePoint::duration>(duration<double>(unscaledTime_ - virtualAt_));
}

bool Clock::SetNow(TimePoint moment) {
    if (!InRange(moment)) return false;
    if (virtual_) {
        virtualBase_ = moment;
        // Time counts from here, so frames already run are not added to the new base.
        virtualAt_ = unscaledTime_;
    } else {
        offset_ = moment - system_();
    }
    return true;
}

bool Clock::JumpForward(seconds span) {
    if (span.count() < 0) return false;
    TimePoint now = Now();
    // Compares with the room left instead of adding first, so a huge span cannot overflow the time
    // point.
    if (span > duration_cast<seconds>(MaxNow() - now)) return false;
    if (virtual_)
        virtualBase_ += span;
    else
        offset_ += span;
    return true;
}

std::optional<Clock::TimePoint> Clock::ParseLocal(const std::string& text, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<TimePoint> {
        if (error) *error = why;
        return std::nullopt;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    int used = 0;
    // Exactly "YYYY-MM-DD HH:MM:SS": fixed widths, nothing before or after.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return fail("\"YYYY-MM-DD HH:MM:SS\" expected");
    // sscanf's %d would also take signs and leading spaces, so each position must be a digit.
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u, 11u, 12u, 14u, 15u, 17u, 18u})
        if (text[i] < '0' || text[i] > '9') return fail("\"YYYY-MM-DD HH:MM:SS\" expected");
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &sec, &used) != 6 ||
        used != 19)
        return fail("\"YYYY-MM-DD HH:MM:SS\" expected");
    const year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // Refuses days the month lacks, such as 2023-02-29.
    if (!ymd.ok()) return fail("no such date");
    if (h > 23 || mi > 59 || sec > 59) return fail("no such time of day");
    // Years outside the range are refused before any conversion: the system's conversion of a
    // year like 9999 does not fit the clock.
    if (y < 1970 || y > 2199) return fail("the year must be from 1970 to 2199");
    std::tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = mo - 1;
    local.tm_mday = d;
    local.tm_hour = h;
    local.tm_min = mi;
    local.tm_sec = sec;
    auto moment = platform::FromLocal(local);
    if (!moment) return fail("the moment must be from 1970-01-01 to 2199-12-31");
    // A time skipped by daylight saving comes back from the system as another time.
    std::tm back = platform::ToLocal(*moment);
    if (back.tm_year != local.tm_year || back.tm_mon != local.tm_mon || back.tm_mday != local.tm_mday ||
        back.tm_hour != local.tm_hour || back.tm_min != local.tm_min || back.tm_sec != local.tm_sec)
        return fail("that time does not exist in the local time zone (a daylight-saving change)");
    if (!InRange(*moment)) return fail("the moment must be from 1970-01-01 to 2199-12-31");
    return moment;
}

bool Clock::SetNowFromText(const std::string& text, std::string* error) {
    auto moment = ParseLocal(text, error);
    if (!moment) return false;
    // ParseLocal has already checked the range.
    return SetNow(*moment);
}

// floor rounds down before 1970 too: -0.5 s gives -1, not 0.
std::int64_t Clock::NowUnixSeconds() const { return floor<seconds>(Now().time_since_epoch()).count(); }

std::tm Clock::LocalNow() const { return platform::ToLocal(Now()); }

std::string Clock::DateKey(const std::tm& local) {
    char buf[48];
    // tm counts years from 1900 and months from 0: 124, 0, 5 gives "20240105".
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return buf;
}

std::string Clock::LocalDateKey() const { return DateKey(LocalNow()); }

}  // namespace engine
