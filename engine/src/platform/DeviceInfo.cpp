/*
 * Describes the machine through uname and the list of network interfaces, with a fixed fallback
 * text when a system call fails.
 */
#include "engine/platform/DeviceInfo.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include <cctype>

namespace engine::platform {

std::string DeviceModel() {
    utsname name{};
    if (uname(&name) != 0) return "Desktop";
    return std::string("Desktop ") + name.machine;
}

std::string OsVersion() {
    utsname name{};
    if (uname(&name) != 0) return "0";
    // "6.1.0-18-amd64" → "6.1.0": the leading digits and dots.
    std::string release = name.release;
    size_t end = 0;
    while (end < release.size() && (std::isdigit(static_cast<unsigned char>(release[end])) || release[end] == '.')) ++end;
    // A release that does not begin with a digit or dot ends up empty here and is reported as "0".
    release.resize(end);
    while (!release.empty() && release.back() == '.') release.pop_back();
    return release.empty() ? "0" : release;
}

// "Wi-Fi" stands for any running interface other than loopback, wired ones included; it does not
// prove that the internet can be reached.
std::string NetworkType() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return "No net";
    bool up = false;
    for (ifaddrs* it = list; it && !up; it = it->ifa_next)
        up = it->ifa_addr && (it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING) && !(it->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up ? "Wi-Fi" : "No net";
}

}  // namespace engine::platform
