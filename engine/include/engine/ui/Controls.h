/*
 * Turns pointer, submit and text events into control state and value events. A control adds the
 * event kinds it wants to the mask from Selectable::HandledEvents and receives them in OnEvent,
 * while Selectable holds the pressed, hovered and selected flags that its look depends on. Values
 * sit in private fields behind setters, whose notify argument lets code change a value without
 * telling listeners. Controls point at other objects through handles and ComponentRefs instead of
 * owning them, and Remap redirects these when a tree is cloned, so a new reference that should
 * follow the copy has to be added there too.
 */
#pragma once
// The interactive controls: Selectable (states and transitions), Button, Toggle, ToggleGroup,
// Slider, Dropdown and InputField. A control is interactable when its own flag and every
// canvas group above it allow it.
#include <string>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/scene/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

class Animator;
// Toggle and ToggleGroup refer to each other, so one of them has to be declared ahead.
class ToggleGroup;

// Derives from Component directly and gives no TypeName; each concrete control names itself and
// slips in its own type through ComponentOf<Self, Selectable>.
class Selectable : public Component {
public:
    enum class Transition : int { None, ColorTint, Animation };
    enum class State : int { Normal, Highlighted, Pressed, Selected, Disabled };

    // The control's own flag alone. It can be true while a canvas group above blocks the control,
    // so input decisions need IsInteractable.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Own flag and the canvas groups above.
    bool IsInteractable() const;

    Transition transition = Transition::ColorTint;
    ComponentRef<Graphic> targetGraphic;
    // Tints are multiplied with the graphic's own colour when drawn, so white leaves it unchanged.
    // For example, a graphic with alpha 0.8 under the disabled tint's alpha 0.5 draws at 0.4.
    Color normalColor = Color::White(), highlightedColor{0.96f, 0.96f, 0.96f, 1}, pressedColor{0.78f, 0.78f, 0.78f, 1},
          selectedColor{0.96f, 0.96f, 0.96f, 1}, disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    State CurrentState() const;
    bool IsPressed() const { return pressed_; }

    std::uint32_t HandledEvents() const override;
    void OnEvent(EventKind kind, PointerEventData& data) override;
    void Remap(const CloneMap& m) override { targetGraphic.Remap(m); }
    // Instant, so a control that reappears shows its present state at once.
    void OnEnable() override { ApplyState(true); }
    // A control disabled in the middle of a press must not come back looking pressed or hovered.
    // selected_ is left as it is.
    void OnDisable() override { pressed_ = hovered_ = false; }
    void Awake() override;

protected:
    void ApplyState(bool instant);
    bool interactable_ = true;
    bool pressed_ = false, hovered_ = false, selected_ = false;
};

class Button : public ComponentOf<Button, Selectable> {
public:
    const char* TypeName() const override { return "Button"; }
    Event<> onClick;
    // As a tap would (when interactable).
    void Press();
    // The base mask stays in: without its bits the events Selectable asks for would no longer be
    // requested for a button.
    std::uint32_t HandledEvents() const override { return Selectable::HandledEvents() | EventBit(EventKind::PointerClick) | EventBit(EventKind::Submit); }
    void OnEvent(EventKind kind, PointerEventData& data) override;
};

class Toggle : public ComponentOf<Toggle, Selectable> {
public:
    const char* TypeName() const override { return "Toggle"; }
    bool IsOn() const { return isOn_; }
    // Fires onValueChanged when the state changes and notify is set.
    void SetIsOn(bool on, bool notify = true);
    void SetGroup(ToggleGroup* group);
    // Resolved through the reference at each call, so callers must expect null when there is no
    // group.
    ToggleGroup* Group() const { return group_.Get(); }
    ComponentRef<Graphic> graphic;  // the check mark, shown while on
    Event<bool> onValueChanged;
    std::uint32_t HandledEvents() const override { return Selectable::HandledEvents() | EventBit(EventKind::PointerClick) | EventBit(EventKind::Submit); }
    void OnEvent(EventKind kind, PointerEventData& data) override;
    // The base goes first with its targetGraphic, then the toggle's own references. Without this a
    // cloned toggle would still refer to the check mark and group of the tree it was copied from.
    void Remap(const CloneMap& m) override { Selectable::Remap(m), graphic.Remap(m), group_.Remap(m); }
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowGraphic();
    bool isOn_ = false;
    ComponentRef<ToggleGroup> group_;
};

class ToggleGroup : public ComponentOf<ToggleGroup> {
public:
    const char* TypeName() const override { return "ToggleGroup"; }
    bool allowSwitchOff = false;
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    // A toggle of the group turned on: the others turn off.
    void NotifyToggleOn(Toggle& t);
    bool AnyTogglesOn() const;
    // May this toggle turn off?
    bool CanSwitchOff(const Toggle& t) const;
    std::vector<Toggle*> Toggles() const;
    // The group's side of the link: handles to toggles copied along with the group must point at
    // the copies, matching what Toggle::Remap does for group_.
    void Remap(const CloneMap& m) override {
        for (auto& t : toggles_) t.Remap(m);
    }

private:
    std::vector<ObjectHandle> toggles_;
};

class Slider : public ComponentOf<Slider, Selectable> {
public:
    const char* TypeName() const override { return "Slider"; }
    ComponentRef<Image> fillImage;  // unused field kept for layouts that name one
    ObjectHandle fillRect, handleRect;
    // Plain fields: writing them runs no code, so value_ and the visuals stay as they were until
    // something updates them.
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    float Value() const { return value_; }
    void SetValue(float v, bool notify = true);
    float NormalizedValue() const;
    // Maps a fraction onto the range and goes through SetValue with notification on. With minValue
    // 10 and maxValue 20, 0.25 gives 10 + 10 * 0.25 = 12.5.
    void SetNormalizedValue(float v) { SetValue(minValue + (maxValue - minValue) * v); }
    Event<float> onValueChanged;
    std::uint32_t HandledEvents() const override {
        return Selectable::HandledEvents() | EventBit(EventKind::InitializePotentialDrag) | EventBit(EventKind::Drag) | EventBit(EventKind::BeginDrag);
    }
    void OnEvent(EventKind kind, PointerEventData& data) override;
    void Remap(const CloneMap& m) override { Selectable::Remap(m), fillImage.Remap(m), fillRect.Remap(m), handleRect.Remap(m); }
    void OnEnable() override { Selectable::OnEnable(), UpdateVisuals(); }
    void UpdateVisuals();

private:
    void SetFromPointer(Vec2 world);
    float value_ = 0;
};

class Dropdown : public ComponentOf<Dropdown, Selectable> {
public:
    const char* TypeName() const override { return "Dropdown"; }
    std::vector<std::string> options;
    ComponentRef<Text> captionText;
    int Value() const { return value_; }
    void SetValue(int v, bool notify = true);
    void RefreshShownValue();
    Event<int> onValueChanged;
    // The list: item height, colours (reference units).
    float itemHeight = 90;
    Color listColor{1, 1, 1, 1}, itemColor{0.95f, 0.95f, 0.97f, 1}, itemTextColor{0.2f, 0.2f, 0.3f, 1};
    void Show();
    void Hide();
    // Follows the handle, not a separate flag: once the list object is destroyed this turns false
    // by itself.
    bool IsExpanded() const { return static_cast<bool>(list_); }
    GameObject* List() const { return list_.Get(); }
    std::uint32_t HandledEvents() const override { return Selectable::HandledEvents() | EventBit(EventKind::PointerClick); }
    void OnEvent(EventKind kind, PointerEventData& data) override;
    void Remap(const CloneMap& m) override { Selectable::Remap(m), captionText.Remap(m); }
    // The list must not stay open once its dropdown is disabled.
    void OnDisable() override { Selectable::OnDisable(), Hide(); }
    void OnEnable() override { Selectable::OnEnable(), RefreshShownValue(); }

private:
    int value_ = 0;
    ObjectHandle list_, blocker_;
};

class InputField : public ComponentOf<InputField, Selectable>, public TextInputHandler {
public:
    enum class ContentType : int { Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
    const char* TypeName() const override { return "InputField"; }
    ComponentRef<Text> textComponent;
    ComponentRef<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    // Filter is static and cannot see this limit, so the cut has to happen outside it.
    int characterLimit = 0;  // 0 = none
    const std::string& GetText() const { return text_; }
    // Sets the text, filtered by the content type and cut at the limit.
    void SetText(const std::string& text, bool notify = true);
    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    void OnTextInput(const std::string& utf8) override;
    void OnKey(int sdlKeyCode) override;
    std::uint32_t HandledEvents() const override { return Selectable::HandledEvents() | EventBit(EventKind::PointerClick); }
    void OnEvent(EventKind kind, PointerEventData& data) override;
    void Remap(const CloneMap& m) override { Selectable::Remap(m), textComponent.Remap(m), placeholder.Remap(m); }
    void OnEnable() override { Selectable::OnEnable(), UpdateLabel(); }
    void OnDisable() override;

    // Keeps only what the content type allows.
    static std::string Filter(ContentType type, const std::string& current, const std::string& added);

private:
    void UpdateLabel();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
