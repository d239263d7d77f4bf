#pragma once
// The process's time zone, for tests of local-calendar rules (daylight saving): while it lives,
// local time is that of the given POSIX TZ value, e.g. "CET-1CEST,M3.5.0,M10.5.0/3".
#include <optional>
#include <string>

namespace engine::platform {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& tz);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace engine::platform
