#include "engine/platform/Time.h"

namespace engine::platform {

std::chrono::system_clock::time_point SystemNow() { return std::chrono::system_clock::now(); }

std::tm ToLocal(std::chrono::system_clock::time_point t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm out{};
    localtime_r(&secs, &out);
    return out;
}

std::chrono::system_clock::time_point FromLocal(const std::tm& local) {
    std::tm copy = local;
    copy.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&copy));
}

long UtcOffsetSeconds(std::chrono::system_clock::time_point t) {
    std::tm local = ToLocal(t);
    return local.tm_gmtoff;
}

}  // namespace engine::platform
