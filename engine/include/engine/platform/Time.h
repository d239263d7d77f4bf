#pragma once
// Wall-clock and local-time facilities of the operating system. Only the Clock service calls
// these; everything else asks the Clock, so tests and --now can move time.
#include <chrono>
#include <ctime>
#include <optional>

namespace engine::platform {

std::chrono::system_clock::time_point SystemNow();
// Local calendar time of a moment, in the device's time zone.
std::tm ToLocal(std::chrono::system_clock::time_point t);
// The moment of a local calendar time (tm_isdst is worked out by the system); nullopt when the
// system cannot convert it or the moment does not fit the clock's type.
std::optional<std::chrono::system_clock::time_point> FromLocal(const std::tm& local);
// Offset of local time from UTC at that moment, in seconds (east positive).
long UtcOffsetSeconds(std::chrono::system_clock::time_point t);

}  // namespace engine::platform
