/*
 * Converts between system_clock time points and local calendar time, using the time zone of the
 * process.
 */
#include "engine/platform/Time.h"

#include <optional>

namespace engine::platform {

std::chrono::system_clock::time_point SystemNow() { return std::chrono::system_clock::now(); }

std::tm ToLocal(std::chrono::system_clock::time_point t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm out{};
    localtime_r(&secs, &out);
    return out;
}

std::optional<std::chrono::system_clock::time_point> FromLocal(const std::tm& local) {
    std::tm copy = local;
    // -1 lets mktime work out whether daylight saving applies, whatever the caller's struct says.
    copy.tm_isdst = -1;
    std::time_t secs = std::mktime(&copy);
    if (secs == static_cast<std::time_t>(-1) && !(copy.tm_year == 69 && copy.tm_mon == 11 && copy.tm_mday == 31))
        return std::nullopt;  // -1 is also 1969-12-31 23:59:59 UTC, which mktime then normalised
    using Secs = std::chrono::duration<long long>;
    // The clock's range in whole seconds, less one: beyond it the conversion below would overflow
    // its ticks.
    constexpr long long kLimit =
        std::chrono::duration_cast<Secs>(std::chrono::system_clock::duration::max()).count() - 1;
    if (secs > kLimit || secs < -kLimit) return std::nullopt;
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(Secs(secs)));
}

long UtcOffsetSeconds(std::chrono::system_clock::time_point t) {
    // Taken at t itself, so the offset follows daylight saving; it is positive east of UTC.
    std::tm local = ToLocal(t);
    return local.tm_gmtoff;
}

}  // namespace engine::platform
