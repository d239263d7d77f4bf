/*
 * Looks up build settings by name for the measurement services and makes random ids. A lookup
 * checks the JSON type before reading, so a value of the wrong type counts as missing and yields
 * an empty string or false instead of an exception.
 */
#include "AnalyticsSettings.h"

#include <openssl/rand.h>

#include <cstdio>
#include <random>

#include "frame/BaseUtil.h"
#include "frame/BuildSettings.h"

namespace analytics {

std::string Setting(const std::string& name) {
    const auto& all = frame::BuildSettings::All();
    auto it = all.find(name);
    return it != all.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool SettingBool(const std::string& name) {
    const auto& all = frame::BuildSettings::All();
    auto it = all.find(name);
    return it != all.end() && it->is_boolean() && it->get<bool>();
}

std::string EnvironmentName() {
    switch (frame::BaseUtil::CurEnv()) {
        case frame::BaseUtil::Environment::Develop: return "Develop";
        case frame::BaseUtil::Environment::Beta: return "Beta";
        case frame::BaseUtil::Environment::PreRelease: return "PreRelease";
        case frame::BaseUtil::Environment::Release: return "Release";
    }
    return "Develop";
}

std::string AppVersion() {
    std::string version = Setting("appVersion");
    return version.empty() ? "0.0.0" : version;
}

std::string PackageName() {
    return Setting("packageName");
}

std::string NewGuid() {
    unsigned char bytes[16];
    // Falls back to the standard random device when OpenSSL reports failure, so the id is never
    // built from uninitialised bytes.
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        std::random_device device;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    // Sets the two top bits to 10, the UUID variant: 0xff becomes 0xbf and 0x00 becomes 0x80.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    char text[33];
    // Each pass writes two digits and a terminator that the next pass overwrites; the last
    // terminator lands in text[32], hence 33 bytes.
    for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02x", bytes[i]);
    return std::string(text, 32);
}

}  // namespace analytics
