/*
 * Swaps the process's TZ variable for an object's lifetime; the destructor puts the old value
 * back, or unsets it if none existed.
 */
#include "engine/platform/TimeZone.h"

#include <cstdlib>
#include <ctime>

namespace engine::platform {

ScopedTimeZone::ScopedTimeZone(const std::string& tz) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", tz.c_str(), 1);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
    if (previous_)
        setenv("TZ", previous_->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace engine::platform
