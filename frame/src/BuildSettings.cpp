/*
 * Parses the JSON text in kBuildSettingsText once, on the first lookup, and answers all later
 * lookups from that one object. Text that does not parse, or is not an object, gives an empty
 * object and one logged error, so each name then counts as absent.
 */
#include "frame/BuildSettings.h"

#include "engine/Log.h"

namespace frame {
namespace detail {
extern const char* const kBuildSettingsText;
}

const nlohmann::ordered_json& BuildSettings::All() {
    static const nlohmann::ordered_json settings = [] {
        // The last argument turns exceptions off, so bad text comes back as a discarded value.
        auto parsed = nlohmann::ordered_json::parse(detail::kBuildSettingsText, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            engine::Log::Error("The build settings file is not a JSON object");
            return nlohmann::ordered_json::object();
        }
        return parsed;
    }();
    return settings;
}

std::string BuildSettings::GetString(const std::string& name) {
    auto it = All().find(name);
    if (it == All().end() || !it->is_string()) {
        engine::Log::Error("Build setting missing: " + name);
        return {};
    }
    return it->get<std::string>();
}

bool BuildSettings::IsDevelopment() {
    auto it = All().find("development");
    return it != All().end() && it->is_boolean() && it->get<bool>();
}

}  // namespace frame
