// Readers of buttons, toggles, sliders, drop-downs, input fields and scroll views.
#include "LayoutBuild.h"
#include "engine/prefab/ReaderHelpers.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

// Values behind an accessor are read into a local that starts with the current state, so an absent
// field hands the same state back to the setter.
void ReadSelectableFields(LayoutFields& f, Selectable& s) {
    bool inter = s.Interactable();
    f.Bool("interactable", inter);
    s.SetInteractable(inter);
    f.Enum("transition", s.transition, {"None", "ColorTint", "Animation"});
    Selectable* sp = &s;
    // The reference is only queued here and resolved after this function has returned. The
    // callback therefore holds a copy of a pointer to the component, which must stay at its
    // address until then.
    f.Object("targetGraphic", [sp](GameObject* o) { sp->targetGraphic = o->GetComponent<Graphic>(); });
    f.Colour("normalColor", s.normalColor);
    f.Colour("highlightedColor", s.highlightedColor);
    f.Colour("pressedColor", s.pressedColor);
    f.Colour("selectedColor", s.selectedColor);
    f.Colour("disabledColor", s.disabledColor);
}

// Takes the base type, so ScrollRect and LoopScrollRect read the same fields. The two object
// references are queued and become handles later, while the plain values are stored at once.
void ReadScrollFields(LayoutFields& f, ScrollRect& c) {
    ScrollRect* s = &c;
    f.Object("content", [s](GameObject* g) { s->content = ObjectHandle(g); });
    f.Object("viewport", [s](GameObject* g) { s->viewport = ObjectHandle(g); });
    f.Bool("horizontal", c.horizontal);
    f.Bool("vertical", c.vertical);
    f.Enum("movementType", c.movementType, {"Unrestricted", "Elastic", "Clamped"});
    f.Float("elasticity", c.elasticity);
    f.Bool("inertia", c.inertia);
    f.Float("decelerationRate", c.decelerationRate);
    f.Float("scrollSensitivity", c.scrollSensitivity);
}

namespace {

void ReadToggle(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<Toggle>();
    ReadSelectableFields(f, c);
    bool on = false;
    f.Bool("isOn", on);
    c.SetIsOn(on, false);
    Toggle* t = &c;
    f.Object("graphic", [t](GameObject* g) { t->graphic = g->GetComponent<Graphic>(); });
    // Joining the group waits for the references, so isOn has been applied by then. A target
    // without a ToggleGroup is passed over with no error from this callback.
    f.Object("group", [t](GameObject* g) {
        if (auto* tg = g->GetComponent<ToggleGroup>()) t->SetGroup(tg);
    });
}

void ReadSlider(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<Slider>();
    ReadSelectableFields(f, c);
    f.Float("minValue", c.minValue);
    f.Float("maxValue", c.maxValue);
    f.Bool("wholeNumbers", c.wholeNumbers);
    // The fallback is the minimum just read, so a slider with minValue 5 and no "value" gets 5.
    float v = c.minValue;
    f.Float("value", v);
    Slider* s = &c;
    f.Object("fillRect", [s](GameObject* g) { s->fillRect = ObjectHandle(g); });
    f.Object("handleRect", [s](GameObject* g) { s->handleRect = ObjectHandle(g); });
    // Set last, when the limits and wholeNumbers hold the layout's values, so SetValue works with
    // those and not with the defaults.
    c.SetValue(v, false);
}

void ReadDropdown(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<Dropdown>();
    ReadSelectableFields(f, c);
    f.Strings("options", c.options);
    int value = 0;
    f.Int("value", value);
    f.Float("itemHeight", c.itemHeight);
    Dropdown* d = &c;
    // The index is captured by value, as the local is gone when the callback runs. It is set again
    // there because the call below comes first, while captionText has not been assigned yet.
    f.Object("captionText", [d, value](GameObject* g) {
        d->captionText = g->GetComponent<Text>();
        d->SetValue(value, false);
    });
    c.SetValue(value, false);
}

void ReadInputField(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<InputField>();
    ReadSelectableFields(f, c);
    f.Enum("contentType", c.contentType,
           {"Standard", "Autocorrected", "IntegerNumber", "DecimalNumber", "Alphanumeric", "Name", "EmailAddress", "Password", "Pin"});
    f.Int("characterLimit", c.characterLimit);
    std::string text;
    f.String("text", text);
    InputField* in = &c;
    f.Object("textComponent", [in](GameObject* g) { in->textComponent = g->GetComponent<Text>(); });
    f.Object("placeholder", [in](GameObject* g) { in->placeholder = g->GetComponent<Graphic>(); });
    // Comes after contentType and characterLimit, so SetText meets the final settings;
    // textComponent is still waiting in the queue at this point.
    c.SetText(text, false);
}

void ReadLoopScrollRect(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<LoopScrollRect>();
    ReadScrollFields(f, c);
    LoopScrollRect* s = &c;
    f.Object("itemTemplate", [s](GameObject* g) { s->itemTemplate = ObjectHandle(g); });
    // Drops the component's own default, so a layout without "cellSize" ends up with {} instead.
    c.cellSize = {};
    f.Vector("cellSize", c.cellSize);
    f.Float("spacing", c.spacing);
    f.Int("totalCount", c.totalCount);
}

}  // namespace

void RegisterControlReaders() {
    ComponentRegistry::Register("Button", [](GameObject& o, LayoutFields& f) { ReadSelectableFields(f, o.AddComponent<Button>()); });
    ComponentRegistry::Register("Toggle", ReadToggle);
    ComponentRegistry::Register("ToggleGroup", [](GameObject& o, LayoutFields& f) { f.Bool("allowSwitchOff", o.AddComponent<ToggleGroup>().allowSwitchOff); });
    ComponentRegistry::Register("Slider", ReadSlider);
    ComponentRegistry::Register("Dropdown", ReadDropdown);
    ComponentRegistry::Register("InputField", ReadInputField);
    ComponentRegistry::Register("ScrollRect", [](GameObject& o, LayoutFields& f) { ReadScrollFields(f, o.AddComponent<ScrollRect>()); });
    ComponentRegistry::Register("LoopScrollRect", ReadLoopScrollRect);
    ComponentRegistry::Register("EventTrigger", [](GameObject& o, LayoutFields&) { o.AddComponent<EventTrigger>(); });
}

}  // namespace engine
