#pragma once
// The simple wrappers: plain node, text label, image, raw image, slider and video display.
// Every setter returns the wrapper so calls chain.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIComponent.h"

namespace ui {

// The picture folder that short sprite paths are relative to.
inline constexpr const char* kSpritePath = "Assets/App/Sprite/";

// The asset path of a picture named by screens: relative to kSpritePath unless it starts with
// "Assets/", and without its extension (".svg" or ".png", whichever exists) when it has none.
std::string SpriteAssetPath(const std::string& path);

// "#rrggbb" / "#rrggbbaa"; empty keeps `current`; an unparsable string keeps it too.
engine::Color ParseColor(const std::string& html, engine::Color current);
engine::Color WithOptionalAlpha(engine::Color c, std::optional<float> alpha);

class UINode : public UIComponent {
public:
    explicit UINode(engine::GameObject& go) : UIComponent(go) {}
    // A new object with a rectangle under the parent, on the UI render layer.
    UINode(engine::GameObject& parent, const std::string& name);
    UINode(const UIComponent& parent, const std::string& name) : UINode(*parent.gameObject(), name) {}
};

class UIText : public UIComponent {
public:
    explicit UIText(engine::GameObject& go);
    engine::Text* txt() const { return txt_.Get(); }
    UIText& SetText(const std::string& text);
    UIText& SetText(const char* text) { return SetText(std::string(text ? text : "")); }
    // Numbers in their text form.
    template <class V>
        requires std::is_arithmetic_v<V>
    UIText& SetText(V value) {
        if constexpr (std::is_floating_point_v<V>) return SetText(FormatNumber(static_cast<double>(value)));
        else return SetText(std::to_string(value));
    }
    // Shortest form: 2.5, not 2.500000.
    static std::string FormatNumber(double value);
    std::string GetText() const;
    UIText& SetColor(engine::Color color, std::optional<float> alpha = std::nullopt);
    UIText& SetColor(const std::string& html, std::optional<float> alpha = std::nullopt);
    UIText& SetFont(const std::string& font);
    UIText& SetMaterial(const engine::Material& material);
    // With auto-size the size is also the largest size.
    UIText& SetFontSize(int size);
    UIText& SetAlignment(engine::TextAnchor alignment);
    // Inline pictures are not drawn by our labels; the set is remembered for whoever asks.
    UIText& SetSpriteAsset(const std::string& asset);
    UIText& SetRaycastTarget(bool on);
    const std::string& SpriteAsset() const { return spriteAsset_; }

private:
    engine::ComponentRef<engine::Text> txt_;
    std::string spriteAsset_;
};

class UIImage : public UIComponent {
public:
    explicit UIImage(engine::GameObject& go);
    engine::Image* img() const { return img_.Get(); }
    // A picture by path under kSpritePath; an unknown path leaves the image unchanged.
    UIImage& SetSprite(const std::string& path, bool nativeSize = false);
    UIImage& SetSprite(std::shared_ptr<engine::Sprite> sprite, bool nativeSize = false);
    UIImage& SetNativeSize();
    UIImage& Fill(float value);
    UIImage& SetColor(engine::Color color, std::optional<float> alpha = std::nullopt);
    UIImage& SetColor(const std::string& html, std::optional<float> alpha = std::nullopt);
    UIImage& SetMaterial(const engine::Material& material);
    UIImage& SetRaycastTarget(bool on);

private:
    engine::ComponentRef<engine::Image> img_;
};

// A raw texture is a picture here too: our renderer draws both the same way.
class UIRawImg : public UIComponent {
public:
    explicit UIRawImg(engine::GameObject& go);
    engine::Image* img() const { return img_.Get(); }
    UIRawImg& SetTexture(std::shared_ptr<engine::Sprite> texture, bool nativeSize = false);
    UIRawImg& SetNativeSize();
    UIRawImg& SetColor(engine::Color color, std::optional<float> alpha = std::nullopt);
    UIRawImg& SetColor(const std::string& html, std::optional<float> alpha = std::nullopt);
    UIRawImg& SetMaterial(const engine::Material& material);
    UIRawImg& SetRaycastTarget(bool on);

private:
    engine::ComponentRef<engine::Image> img_;
};

class UISlider : public UIComponent {
public:
    explicit UISlider(engine::GameObject& go);
    engine::Slider* sld() const { return sld_.Get(); }
    UISlider& SetInteractable(bool on);
    UISlider& SetOnValueChanged(std::function<void(float)> action);
    UISlider& SetRange(float min, float max);
    UISlider& SetValue(float value);
    float GetValue() const;

private:
    engine::ComponentRef<engine::Slider> sld_;
};

// Bound for layouts that list one; no part of the game plays video.
class UIVideoDisplay : public UIComponent {
public:
    explicit UIVideoDisplay(engine::GameObject& go) : UIComponent(go) {}
};

}  // namespace ui
