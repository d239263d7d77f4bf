/*
 * Turns material JSON or a preset name into a shared, read-only Material. FromName tries the
 * preset names first and falls back to Load, which reads the bytes from an AssetStore and hands
 * them to Parse. Inside Parse the helpers throw Bad for a wrong value, and one catch turns it into
 * an error text with the file and field in front, so callers see an empty result instead of that
 * exception.
 */
#include "engine/ui/Material.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/assets/AssetStore.h"

namespace engine {

const char* MaterialPresetName(MaterialPreset m) {
    switch (m) {
        case MaterialPreset::Default: return "Default";
        case MaterialPreset::Gray: return "Gray";
        case MaterialPreset::Gradient: return "Gradient";
        case MaterialPreset::Outline: return "Outline";
        case MaterialPreset::Shadow: return "Shadow";
    }
    return "Default";
}

bool ParseMaterialPreset(const std::string& name, MaterialPreset& out) {
    // The loop relies on the enumerators running from 0 without gaps and on Shadow being the last.
    // A preset placed after Shadow would not be found here. On failure out keeps its old value.
    for (int i = 0; i <= static_cast<int>(MaterialPreset::Shadow); ++i)
        if (name == MaterialPresetName(static_cast<MaterialPreset>(i))) {
            out = static_cast<MaterialPreset>(i);
            return true;
        }
    return false;
}

namespace {

struct Bad {
    std::string field, message;
};

Color ColourOf(const nlohmann::json& v, const std::string& field) {
    if (v.is_string())
        if (auto c = Color::FromHtml(v.get<std::string>())) return *c;
    throw Bad{field, "a colour \"#rrggbb\" or \"#rrggbbaa\" expected"};
}

float NumberOf(const nlohmann::json& v, const std::string& field) {
    if (!v.is_number()) throw Bad{field, "a number expected"};
    double d = v.get<double>();
    // NaN would pass the range test, because a comparison with it is false, so finiteness is
    // tested separately.
    if (!std::isfinite(d) || std::fabs(d) > 1000) throw Bad{field, "a number from -1000 to 1000 expected"};
    return static_cast<float>(d);
}

}  // namespace

std::optional<Material> Material::Parse(const std::string& text, const std::string& file, std::string& error) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = file + ": not valid JSON: " + e.what();
        return std::nullopt;
    }
    Material m;
    m.name = file;
    try {
        if (!j.is_object()) throw Bad{"", "a material is a JSON object"};
        for (auto& [key, v] : j.items()) {
            if (key == "preset") {
                if (!v.is_string() || !ParseMaterialPreset(v.get<std::string>(), m.preset))
                    throw Bad{key, "Default, Gray, Gradient, Outline or Shadow expected"};
            } else if (key == "tint") {
                m.tint = ColourOf(v, key);
            } else if (key == "faceColor") {
                m.faceColor = ColourOf(v, key);
            } else if (key == "gradientTop") {
                m.gradientTop = ColourOf(v, key);
            } else if (key == "gradientBottom") {
                m.gradientBottom = ColourOf(v, key);
            } else if (key == "outline" || key == "shadow") {
                // Outline and shadow share one colour, and their width and offset share
                // effectDistance. The JSON object is walked in sorted key order, so with both
                // present the shadow value wins, wherever it stands in the text.
                m.effectColor = ColourOf(v, key);
            } else if (key == "outlineWidth") {
                float w = NumberOf(v, key);
                if (w < 0) throw Bad{key, "a width is not negative"};
                m.effectDistance = {w, w};
            } else if (key == "shadowOffset") {
                if (!v.is_array() || v.size() != 2) throw Bad{key, "[x, y] expected"};
                m.effectDistance = {NumberOf(v[0], key), NumberOf(v[1], key)};
            } else if (key != "note") {
                // A "note" of any type is accepted and ignored. Other unknown keys are errors, so
                // a misspelt field does not pass silently.
                throw Bad{key, "unknown field"};
            }
        }
    } catch (const Bad& b) {
        // A wrong "tint" in a.json reads "a.json: /tint: ...". An error about the whole document
        // has an empty field and gets no such part.
        error = file + ": " + (b.field.empty() ? "" : "/" + b.field + ": ") + b.message;
        return std::nullopt;
    }
    return m;
}

std::shared_ptr<const Material> Material::Load(const std::string& path, std::string* errorOut) {
    return Load(path, Context::Current().Get<AssetStore>(), errorOut);
}

std::shared_ptr<const Material> Material::Load(const std::string& path, AssetStore& store, std::string* errorOut) {
    std::string error;
    auto bytes = store.LoadBytes(path);
    std::optional<Material> m;
    // The path doubles as the material's name and as the prefix of parse errors.
    if (!bytes) error = path + ": material not found";
    else m = Parse(std::string(bytes->begin(), bytes->end()), path, error);
    if (!m) {
        Log::Error(error);
        if (errorOut) *errorOut = error;
        return nullptr;
    }
    return std::make_shared<const Material>(std::move(*m));
}

std::shared_ptr<const Material> Material::FromName(const std::string& nameOrPath, std::string* error) {
    MaterialPreset p;
    // Preset names win, so an asset whose path is exactly "Gray" cannot be loaded through here.
    if (ParseMaterialPreset(nameOrPath, p)) return std::make_shared<const Material>(p);
    return Load(nameOrPath, error);
}

}  // namespace engine
