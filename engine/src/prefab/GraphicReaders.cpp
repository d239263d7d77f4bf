// Readers of canvases, groups, masks, images and texts.
#include <algorithm>

#include "LayoutBuild.h"
#include "engine/assets/AssetStore.h"
#include "engine/prefab/ReaderHelpers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

void ReadMaterialFields(LayoutFields& f, Graphic& g) {
    // A preset by name (or index), or a material asset by path; the fields below refine it.
    if (f.IsString("material")) {
        // IsString only looks at the field; this String call is what marks it as read.
        std::string name;
        f.String("material", name);
        MaterialPreset preset;
        // Preset names are tried first, and a name that is no preset is loaded as an asset only if
        // it contains a slash. So "Gray" selects the preset, "materials/glow" is loaded, and
        // "glow" is an error.
        if (ParseMaterialPreset(name, preset)) {
            g.SetMaterial(preset);
        } else if (name.find('/') != std::string::npos) {
            std::string error;
            auto material = Material::Load(name, f.Store(), &error);
            if (!material) f.FailAt("material", error);
            g.SetMaterial(*material);
        } else {
            f.FailAt("material", "unknown value \"" + name + "\" (Default, Gray, Gradient, Outline, Shadow or a material's path)");
        }
    } else {
        // Reached when the field is absent or not a string. An absent one sets the current preset
        // again; the number 2 selects the third name, Gradient.
        MaterialPreset m = g.Preset();
        f.Enum("material", m, {"Default", "Gray", "Gradient", "Outline", "Shadow"});
        g.SetMaterial(m);
    }
    f.Colour("gradientTop", g.gradientTop);
    f.Colour("gradientBottom", g.gradientBottom);
    f.Colour("effectColor", g.effectColor);
    f.Vector("effectDistance", g.effectDistance);
}

// Common start of the image, text and emitter readers. The setters are called even for absent
// fields, then with the value the getter returned.
void ReadGraphicFields(LayoutFields& f, Graphic& g) {
    Color c = g.GetColor();
    f.Colour("color", c);
    g.SetColor(c);
    bool rt = g.RaycastTarget();
    f.Bool("raycastTarget", rt);
    g.SetRaycastTarget(rt);
    ReadMaterialFields(f, g);
}

namespace {

void ReadImage(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<Image>();
    ReadGraphicFields(f, c);
    std::string sprite;
    f.String("sprite", sprite);
    if (!sprite.empty()) {
        auto loaded = f.Store().LoadSprite(sprite);
        if (!loaded) f.FailAt("sprite", "sprite not found: " + sprite);
        c.SetSprite(std::move(loaded));
    }
    f.Enum("imageType", c.type, {"Simple", "Sliced", "Filled"});
    f.Enum("fillMethod", c.fillMethod, {"Horizontal", "Vertical", "Radial360"});
    f.Int("fillOrigin", c.fillOrigin);
    float amount = c.FillAmount();
    f.Float("fillAmount", amount);
    c.SetFillAmount(amount);
    f.Bool("fillClockwise", c.fillClockwise);
    f.Bool("preserveAspect", c.preserveAspect);
    std::vector<float> border;
    if (f.Floats("border", border)) {
        // The count must be exactly four before the copy, as std::copy writes as many floats into
        // c.border as the list holds. A single number arrives as a list of one and is refused
        // here.
        if (border.size() != 4) f.FailAt("border", "[left, bottom, right, top] expected");
        std::copy(border.begin(), border.end(), c.border);
    }
    f.Float("pixelsPerUnitMultiplier", c.pixelsPerUnitMultiplier);
    if (c.pixelsPerUnitMultiplier <= 0) f.FailAt("pixelsPerUnitMultiplier", "must be positive");
    f.Float("cornerRadius", c.cornerRadius);
    f.Float("alphaHitThreshold", c.alphaHitThreshold);
    bool native = false;
    f.Bool("nativeSize", native);
    // Called last, when the layout's sprite, type and pixel multiplier are in place for it to use.
    if (native) c.SetNativeSize();
}

void ReadText(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<Text>();
    ReadGraphicFields(f, c);
    std::string text;
    f.String("text", text);
    c.SetText(text);
    // A reference into the component, so the reads below change its style directly.
    TextStyle& s = c.Style();
    f.String("font", s.font);
    f.Int("fontSize", s.fontSize);
    if (s.fontSize <= 0 || s.fontSize > 1000) f.FailAt("fontSize", "a size between 1 and 1000 expected");
    f.Enum("alignment", s.alignment, kAlignmentNames);
    f.Bool("wrap", s.wrap);
    f.Bool("truncate", s.truncate);
    f.Float("lineSpacing", s.lineSpacing);
    f.Bool("richText", s.richText);
    f.Bool("bestFit", s.bestFit);
    // The upper limit follows the font size unless "maxSize" is given: fontSize 24 alone gives a
    // maxSize of 24. This must stay after the read of fontSize and before that of maxSize, or it
    // would overwrite the layout's value.
    s.maxSize = s.fontSize;
    f.Int("minSize", s.minSize);
    f.Int("maxSize", s.maxSize);
    // The limits are checked only for best fit; without it, minSize and maxSize are stored as they
    // come.
    if (s.bestFit && (s.minSize <= 0 || s.maxSize < s.minSize || s.maxSize > 1000))
        f.FailAt("minSize", "best fit needs 0 < minSize <= maxSize <= 1000");
}

}  // namespace

void RegisterGraphicReaders() {
    ComponentRegistry::Register("Canvas", [](GameObject& o, LayoutFields& f) {
        auto& c = o.AddComponent<Canvas>();
        f.Int("sortingOrder", c.sortingOrder);
        f.Bool("overrideSorting", c.overrideSorting);
    });
    ComponentRegistry::Register("CanvasGroup", [](GameObject& o, LayoutFields& f) {
        auto& c = o.AddComponent<CanvasGroup>();
        f.Float("alpha", c.alpha);
        f.Bool("interactable", c.interactable);
        f.Bool("blocksRaycasts", c.blocksRaycasts);
        f.Bool("ignoreParentGroups", c.ignoreParentGroups);
    });
    ComponentRegistry::Register("RectMask", [](GameObject& o, LayoutFields& f) { f.Vector("padding", o.AddComponent<RectMask>().padding); });
    ComponentRegistry::Register("Image", ReadImage);
    ComponentRegistry::Register("Text", ReadText);
}

}  // namespace engine
