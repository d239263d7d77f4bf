#pragma once
// A named material: a drawing preset with its colours, kept as a small JSON asset (".mat") so
// that screens switch a button's look by name ("matOptionGreen"). A bare preset converts to a
// material with the default colours.
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Math.h"

namespace engine {

class AssetStore;

enum class MaterialPreset : int { Default, Gray, Gradient, Outline, Shadow };
const char* MaterialPresetName(MaterialPreset m);
bool ParseMaterialPreset(const std::string& name, MaterialPreset& out);

struct Material {
    std::string name;                       // the asset path, or the preset's name
    MaterialPreset preset = MaterialPreset::Default;
    Color tint = Color::White();            // multiplied into every vertex
    std::optional<Color> faceColor;         // texts draw in this colour (their own alpha kept)
    Color gradientTop = Color::White(), gradientBottom{0.8f, 0.8f, 0.8f, 1};
    Color effectColor{0, 0, 0, 0.5f};       // outline or shadow colour
    Vec2 effectDistance{2, -2};             // outline thickness or shadow offset, reference units

    Material() = default;
    Material(MaterialPreset p) : name(MaterialPresetName(p)), preset(p) {}  // NOLINT: a preset is a material

    // A material file: {"preset", "tint", "faceColor", "gradientTop", "gradientBottom",
    // "outline" (colour), "outlineWidth", "shadow" (colour), "shadowOffset"}. None, with
    // `error` naming the file and the field, when it is not one.
    static std::optional<Material> Parse(const std::string& text, const std::string& file, std::string& error);
    // From the asset store; none (logged) when missing or invalid.
    static std::shared_ptr<const Material> Load(const std::string& path, std::string* error = nullptr);
    // The same, from that store (any thread).
    static std::shared_ptr<const Material> Load(const std::string& path, AssetStore& store, std::string* error = nullptr);
    // A preset's name or a material asset path.
    static std::shared_ptr<const Material> FromName(const std::string& nameOrPath, std::string* error = nullptr);
};

}  // namespace engine
