#pragma once
// What the measurement services are told about the device.
#include <string>

namespace engine::platform {

// The device model; on a desktop its kind and processor architecture ("Desktop x86_64").
std::string DeviceModel();
// The version part of the operating system's description ("6.1.0").
std::string OsVersion();
// "4G/5G" on a mobile network, "Wi-Fi" on a local network, else "No net". A desktop with any
// network interface up besides loopback counts as a local network.
std::string NetworkType();

}  // namespace engine::platform
