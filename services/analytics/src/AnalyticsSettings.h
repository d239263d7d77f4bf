#pragma once
// Settings of the measurement services, read from the build settings file.
#include <string>

namespace analytics {

std::string Setting(const std::string& name);  // empty when missing
bool SettingBool(const std::string& name);      // false when missing
std::string EnvironmentName();                  // "Develop", "Beta", "PreRelease" or "Release"
std::string AppVersion();
std::string PackageName();
// A new random id: 32 lower-case hex digits.
std::string NewGuid();

}  // namespace analytics
