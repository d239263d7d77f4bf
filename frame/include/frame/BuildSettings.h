#pragma once
// The build settings file (record and package keys, addresses, ids), chosen at configure time
// with LAMPLIGHT_SETTINGS_FILE and built into the program. Values are never logged.
#include <string>

#include <nlohmann/json.hpp>

namespace frame {

class BuildSettings {
  public:
    // The whole file, parsed once. An unreadable file gives an empty object (logged once).
    static const nlohmann::ordered_json& All();
    // The string setting, or empty when it is missing or not a string (logged by name only).
    static std::string GetString(const std::string& name);
    // True for the repository's development values.
    static bool IsDevelopment();
};

}  // namespace frame
