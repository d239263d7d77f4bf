/*
 * Wraps engine text, image and slider components in widgets whose setters return the widget, so
 * calls can be chained. Apart from the sprite-asset name, which is only stored, a setter asks for
 * its component at the time of the call and does nothing if there is none, so a chain survives a
 * node without it. Colour strings and optional alpha go through two shared helpers, and sprite
 * names are resolved to asset paths before loading.
 */
#include "ui/UIWidgets.h"

#include <sstream>

#include "content/ResMgr.h"
#include "engine/Context.h"
#include "engine/scene/World.h"

namespace ui {

// An empty or unreadable string yields the current colour, so a bad value leaves the widget
// looking as it did.
engine::Color ParseColor(const std::string& html, engine::Color current) {
    if (html.empty()) return current;
    auto c = engine::Color::FromHtml(html);
    return c ? *c : current;
}

// Presence is what is tested, not the value, so an alpha of 0 is applied while a missing one keeps
// the colour's own.
engine::Color WithOptionalAlpha(engine::Color c, std::optional<float> alpha) {
    if (alpha) c.a = *alpha;
    return c;
}

// Creates a fresh object under the parent, in the parent's world, and binds this node to it. The
// layer is copied by hand so the new object is on the same layer as its parent.
UINode::UINode(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& go = parent.GetWorld().Create(name, &parent);
    go.SetLayer(parent.Layer());
    Bind(go);
}

// ---- UIText

std::string UIText::FormatNumber(double value) {
    // Default stream formatting keeps six significant digits and drops trailing zeros: 3.0 becomes
    // "3", 2.50 becomes "2.5" and 1234567 becomes "1.23457e+06".
    std::ostringstream out;
    out << value;
    return out.str();
}

UIText::UIText(engine::GameObject& go) : UIComponent(go), txt_(go.GetComponent<engine::Text>()) {}

UIText& UIText::SetText(const std::string& text) {
    if (auto* t = txt()) t->SetText(text);
    return *this;
}
// A missing component gives an empty string, which callers cannot tell from an empty label.
std::string UIText::GetText() const {
    auto* t = txt();
    return t ? t->GetText() : std::string{};
}
UIText& UIText::SetColor(engine::Color color, std::optional<float> alpha) {
    if (auto* t = txt()) t->SetColor(WithOptionalAlpha(color, alpha));
    return *this;
}
UIText& UIText::SetColor(const std::string& html, std::optional<float> alpha) {
    // The present colour is the fallback, so an unreadable string combined with an alpha changes
    // the alpha alone.
    if (auto* t = txt()) t->SetColor(WithOptionalAlpha(ParseColor(html, t->GetColor()), alpha));
    return *this;
}
UIText& UIText::SetFont(const std::string& font) {
    if (auto* t = txt()) t->SetFont(font);
    return *this;
}
UIText& UIText::SetMaterial(const engine::Material& material) {
    if (auto* t = txt()) t->SetMaterial(material);
    return *this;
}
UIText& UIText::SetFontSize(int size) {
    if (auto* t = txt()) t->SetFontSize(size);
    return *this;
}
UIText& UIText::SetAlignment(engine::TextAnchor alignment) {
    if (auto* t = txt()) t->SetAlignment(alignment);
    return *this;
}
UIText& UIText::SetSpriteAsset(const std::string& asset) {
    spriteAsset_ = asset;
    return *this;
}
UIText& UIText::SetRaycastTarget(bool on) {
    if (auto* t = txt()) t->SetRaycastTarget(on);
    return *this;
}

// ---- UIImage

UIImage::UIImage(engine::GameObject& go) : UIComponent(go), img_(go.GetComponent<engine::Image>()) {}

// A path that already starts with "Assets/" is taken as complete; anything else is placed under
// kSpritePath.
std::string SpriteAssetPath(const std::string& path) {
    std::string full = path.rfind("Assets/", 0) == 0 ? path : kSpritePath + path;
    // Pictures are named without their kind, as screens name them ("Common/imgHeart1"): the
    // drawn shapes are SVG, the generated banners PNG.
    const auto slash = full.find_last_of('/');
    // The dot is looked for only from the last slash on, so a folder such as "v1.2" is not
    // mistaken for a file extension. A name that has its extension is returned without checking
    // that the asset exists.
    if (full.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos) return full;
    // The order matters: when both kinds exist, the SVG wins. When neither does, the path goes
    // back without an extension.
    for (const char* ext : {".svg", ".png"})
        if (content::ResMgr::HasAsset(full + ext)) return full + ext;
    return full;
}

// The callback may run after this call has returned, so it holds a component reference and not the
// raw pointer or this widget. The reference is resolved again on arrival; if the image is gone or
// the load gave no sprite, nothing changes and the old picture stays.
UIImage& UIImage::SetSprite(const std::string& path, bool nativeSize) {
    auto* i = img();
    if (!i) return *this;
    engine::ComponentRef<engine::Image> ref = img_;
    content::ResMgr::Load<engine::Sprite>(SpriteAssetPath(path), [ref, nativeSize](std::shared_ptr<engine::Sprite> sprite) {
        auto* image = ref.Get();
        if (!sprite || !image) return;
        image->SetSprite(std::move(sprite));
        if (nativeSize) image->SetNativeSize();
    }, false);
    return *this;
}
// Here the caller's sprite is passed straight to the image, even when null, whereas the path
// overload skips a null result.
UIImage& UIImage::SetSprite(std::shared_ptr<engine::Sprite> sprite, bool nativeSize) {
    if (auto* i = img()) {
        i->SetSprite(std::move(sprite));
        // Must follow SetSprite, since the size wanted is that of the new sprite.
        if (nativeSize) i->SetNativeSize();
    }
    return *this;
}
UIImage& UIImage::SetNativeSize() {
    if (auto* i = img()) i->SetNativeSize();
    return *this;
}
UIImage& UIImage::Fill(float value) {
    if (auto* i = img()) i->SetFillAmount(value);
    return *this;
}
UIImage& UIImage::SetColor(engine::Color color, std::optional<float> alpha) {
    if (auto* i = img()) i->SetColor(WithOptionalAlpha(color, alpha));
    return *this;
}
UIImage& UIImage::SetColor(const std::string& html, std::optional<float> alpha) {
    if (auto* i = img()) i->SetColor(WithOptionalAlpha(ParseColor(html, i->GetColor()), alpha));
    return *this;
}
UIImage& UIImage::SetMaterial(const engine::Material& material) {
    if (auto* i = img()) i->SetMaterial(material);
    return *this;
}
UIImage& UIImage::SetRaycastTarget(bool on) {
    if (auto* i = img()) i->SetRaycastTarget(on);
    return *this;
}

// ---- UIRawImg

UIRawImg::UIRawImg(engine::GameObject& go) : UIComponent(go), img_(go.GetComponent<engine::Image>()) {}

// A raw image is backed by the same engine::Image as UIImage, so the texture is handed over as a
// sprite.
UIRawImg& UIRawImg::SetTexture(std::shared_ptr<engine::Sprite> texture, bool nativeSize) {
    if (auto* i = img()) {
        i->SetSprite(std::move(texture));
        if (nativeSize) i->SetNativeSize();
    }
    return *this;
}
UIRawImg& UIRawImg::SetNativeSize() {
    if (auto* i = img()) i->SetNativeSize();
    return *this;
}
UIRawImg& UIRawImg::SetColor(engine::Color color, std::optional<float> alpha) {
    if (auto* i = img()) i->SetColor(WithOptionalAlpha(color, alpha));
    return *this;
}
UIRawImg& UIRawImg::SetColor(const std::string& html, std::optional<float> alpha) {
    if (auto* i = img()) i->SetColor(WithOptionalAlpha(ParseColor(html, i->GetColor()), alpha));
    return *this;
}
UIRawImg& UIRawImg::SetMaterial(const engine::Material& material) {
    if (auto* i = img()) i->SetMaterial(material);
    return *this;
}
UIRawImg& UIRawImg::SetRaycastTarget(bool on) {
    if (auto* i = img()) i->SetRaycastTarget(on);
    return *this;
}

// ---- UISlider

UISlider::UISlider(engine::GameObject& go) : UIComponent(go), sld_(go.GetComponent<engine::Slider>()) {}

UISlider& UISlider::SetInteractable(bool on) {
    if (auto* s = sld()) s->SetInteractable(on);
    return *this;
}
// Replaces the existing listeners, so repeated calls do not pile up handlers. An empty action
// leaves the slider with none.
UISlider& UISlider::SetOnValueChanged(std::function<void(float)> action) {
    if (auto* s = sld()) {
        s->onValueChanged.RemoveAll();
        if (action) s->onValueChanged.Add(Guarded(std::move(action)));
    }
    return *this;
}
UISlider& UISlider::SetRange(float min, float max) {
    // The current value is set again once both bounds are in place, so that SetValue handles it
    // against the new range.
    if (auto* s = sld()) s->minValue = min, s->maxValue = max, s->SetValue(s->Value(), false);
    return *this;
}
UISlider& UISlider::SetValue(float value) {
    if (auto* s = sld()) s->SetValue(value);
    return *this;
}
// Returns 0 when there is no slider, the same as a slider standing at 0.
float UISlider::GetValue() const {
    auto* s = sld();
    return s ? s->Value() : 0.f;
}

}  // namespace ui
