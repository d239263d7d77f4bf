/*
 * Turns pointer, selection and text events into state and visuals for interactive widgets. Button,
 * Toggle and Dropdown take clicks for themselves and pass other events to Selectable, whose flags
 * reduce to one state shown as a tint or an animator trigger. Value setters limit or filter the
 * input, store it, refresh the visuals and then notify, so a listener sees the finished change.
 * Toggles and their group call each other, and a dropdown builds its list as temporary objects
 * that it destroys on closing.
 */
#include "engine/ui/Controls.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Canvas.h"

namespace engine {

// ---- Selectable

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool v) {
    interactable_ = v;
    // A press cut short by disabling must not show up again when the control is enabled.
    if (!v) pressed_ = false;
    ApplyState(false);
}

bool Selectable::IsInteractable() const { return interactable_ && GroupStateOf(gameObject()).interactable; }

// The order of the tests is the priority: a selected control under the pointer shows Highlighted,
// and a disabled one shows Disabled whatever its other flags say.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    if (selected_) return State::Selected;
    return State::Normal;
}

// Must list the kinds that OnEvent switches on; keep the two in step.
std::uint32_t Selectable::HandledEvents() const {
    return EventBit(EventKind::PointerDown) | EventBit(EventKind::PointerUp) | EventBit(EventKind::PointerEnter) |
           EventBit(EventKind::PointerExit) | EventBit(EventKind::Select) | EventBit(EventKind::Deselect);
}

void Selectable::OnEvent(EventKind kind, PointerEventData&) {
    switch (kind) {
        // Only the press depends on being interactable. Hover and selection are tracked while
        // disabled too, so the right state shows once the control is enabled.
        case EventKind::PointerDown: pressed_ = IsInteractable(); break;
        case EventKind::PointerUp: pressed_ = false; break;
        case EventKind::PointerEnter: hovered_ = true; break;
        case EventKind::PointerExit: hovered_ = false; break;
        case EventKind::Select: selected_ = true; break;
        case EventKind::Deselect: selected_ = false; break;
        default: return;
    }
    ApplyState(false);
}

void Selectable::ApplyState(bool) {
    if (!IsActiveAndEnabled()) return;
    State s = CurrentState();
    if (transition == Transition::ColorTint) {
        // Indexed by the numeric value of State, so these tints, and the trigger names below, must
        // follow the order of its enumerators.
        const Color* tints[] = {&normalColor, &highlightedColor, &pressedColor, &selectedColor, &disabledColor};
        if (Graphic* g = targetGraphic.Get()) g->SetTint(*tints[static_cast<int>(s)]);
    } else if (transition == Transition::Animation) {
        if (Animator* a = gameObject().GetComponent<Animator>(); a && a->Enabled()) {
            static const char* triggers[] = {"Normal", "Highlighted", "Pressed", "Selected", "Disabled"};
            // A controller without the state rests in Normal.
            const char* t = triggers[static_cast<int>(s)];
            // SetTrigger ignores a state the controller lacks, so without this fallback the
            // previous look would stay.
            a->SetTrigger(a->HasState(t) ? t : "Normal");
        }
    }
}

// ---- Button

void Button::Press() {
    // Checked here and not just in OnEvent, so calls from code obey the same rule as clicks.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnEvent(EventKind kind, PointerEventData& data) {
    if (kind == EventKind::PointerClick || kind == EventKind::Submit) {
        Press();
        return;
    }
    Selectable::OnEvent(kind, data);
}

// ---- Toggle

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Registering twice has no effect, so enabling repeatedly is fine. Disabling doesn't
    // unregister; leaving happens on destruction or through SetGroup.
    if (ToggleGroup* g = group_.Get()) g->Register(*this);
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->gameObject().SetActive(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group before joining the new one. A toggle that is already on then switches
    // off the others there.
    if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
    group_ = group;
    if (group) {
        group->Register(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.Get();
    // The group refuses to lose its last active toggle, so clicking that one changes nothing and
    // raises no event.
    if (!on && g && !g->CanSwitchOff(*this)) return;
    // Set before the group is told, so listeners of the toggles being switched off already find
    // this one on.
    isOn_ = on;
    if (on && g) g->NotifyToggleOn(*this);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnEvent(EventKind kind, PointerEventData& data) {
    if (kind == EventKind::PointerClick || kind == EventKind::Submit) {
        if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
        return;
    }
    Selectable::OnEvent(kind, data);
}

void ToggleGroup::Register(Toggle& t) {
    ObjectHandle h(&t.gameObject());
    // Stored as object handles and compared by object, so a group knows at most one toggle per
    // object.
    if (std::find(toggles_.begin(), toggles_.end(), h) == toggles_.end()) toggles_.push_back(h);
}

void ToggleGroup::Unregister(Toggle& t) { std::erase(toggles_, ObjectHandle(&t.gameObject())); }

// Builds a fresh list, so a caller can loop over it while the group's own list changes. Handles
// whose object is gone are skipped.
std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (ObjectHandle h : toggles_)
        if (GameObject* o = h.Get())
            if (Toggle* t = o->GetComponent<Toggle>()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
    for (Toggle* t : Toggles())
        if (t != &on && t->IsOn()) {
            // The group allows it: one toggle is on.
            bool keep = allowSwitchOff;
            // Lifts the rule for this one call so CanSwitchOff can't refuse, then puts the old
            // setting back.
            allowSwitchOff = true;
            t->SetIsOn(false);
            allowSwitchOff = keep;
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Toggles())
        if (t->IsOn()) return true;
    return false;
}

// Without allowSwitchOff, t may go off only while another toggle in the group is on.
bool ToggleGroup::CanSwitchOff(const Toggle& t) const {
    if (allowSwitchOff) return true;
    for (Toggle* o : Toggles())
        if (o != &t && o->IsOn()) return true;
    return false;
}

// ---- Slider

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    // Also works for a reversed range: with minValue 10, maxValue 0 and value 7.5 the result is
    // 0.25. Equal ends are caught above, as they would divide by zero.
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetValue(float v, bool notify) {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) {
        // The limits or rectangles may have changed even if the value hasn't, so the visuals are
        // refreshed without an event.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

// Works through the horizontal anchors and keeps the vertical ones. At 0.25 the fill's anchors
// span the left quarter of its parent, and both handle anchors sit at that point.
void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    if (GameObject* f = fillRect.Get()) {
        f->Rect().SetAnchorMin({0, f->Rect().AnchorMin().y});
        f->Rect().SetAnchorMax({n, f->Rect().AnchorMax().y});
    }
    if (GameObject* h = handleRect.Get()) {
        h->Rect().SetAnchorMin({n, h->Rect().AnchorMin().y});
        h->Rect().SetAnchorMax({n, h->Rect().AnchorMax().y});
    }
}

void Slider::SetFromPointer(Vec2 world) {
    // The handle travels over its parent's rectangle (or the slider's own).
    GameObject* area = &gameObject();
    if (GameObject* h = handleRect.Get(); h && h->Parent()) area = h->Parent();
    else if (GameObject* f = fillRect.Get(); f && f->Parent()) area = f->Parent();
    Vec2 local = area->Rect().WorldToLocal(world);
    Rect r = area->Rect().LocalRect();
    // A rectangle without width has no position to read and would divide by zero.
    if (r.w <= 0) return;
    // With r.x -100 and width 200, a local x of 50 gives 0.75. Pointers beyond either end are
    // clamped.
    SetNormalizedValue(Clamp01((local.x - r.x) / r.w));
}

void Slider::OnEvent(EventKind kind, PointerEventData& data) {
    Selectable::OnEvent(kind, data);
    if (!IsInteractable()) return;
    // The value jumps to the pointer on the press itself and follows it while dragging.
    if (kind == EventKind::PointerDown || kind == EventKind::Drag) SetFromPointer(data.position);
}

// ---- Dropdown

void Dropdown::SetValue(int v, bool notify) {
    // With no options the upper bound would be -1, below the lower one, which std::clamp doesn't
    // allow.
    if (options.empty()) v = 0;
    else v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    bool changed = v != value_;
    value_ = v;
    // Refreshed even if the index stays the same, since the option's text may have changed; the
    // event is raised only for a new index.
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.Get()) t->SetText(value_ < static_cast<int>(options.size()) ? options[value_] : std::string());
}

void Dropdown::OnEvent(EventKind kind, PointerEventData& data) {
    if (kind == EventKind::PointerClick) {
        if (IsActiveAndEnabled() && IsInteractable()) IsExpanded() ? Hide() : Show();
        return;
    }
    Selectable::OnEvent(kind, data);
}

void Dropdown::Show() {
    if (IsExpanded()) return;
    // The popup goes under the topmost ancestor: an overriding canvas changes the drawing order
    // but still inherits masks and alpha from its parents, so a list placed here escapes any mask
    // further down.
    GameObject* root = &gameObject();
    while (root->Parent()) root = root->Parent();
    World& world = gameObject().GetWorld();
    // The blocker and items aren't children of this object and may outlive it, so their callbacks
    // resolve a handle instead of holding a pointer.
    ObjectHandle self(&gameObject());

    // A transparent blocker over everything closes the list on a tap outside it.
    GameObject& blocker = world.Create("Blocker", root);
    // Anchors from corner to corner with no extra size make the blocker fill the root.
    blocker.Rect().SetAnchors({0, 0}, {1, 1});
    blocker.Rect().SetSizeDelta({0, 0});
    auto& bc = blocker.AddComponent<Canvas>();
    bc.overrideSorting = true;
    // One below the list's 30000, so the blocker sits over canvases of lower order while the list
    // stays above it.
    bc.sortingOrder = 29999;
    blocker.AddComponent<Image>().SetColor(Color::Clear());
    blocker.AddComponent<Button>().onClick.Add([self] {
        if (GameObject* o = self.Get())
            if (auto* d = o->GetComponent<Dropdown>()) d->Hide();
    });
    blocker_ = ObjectHandle(&blocker);

    GameObject& list = world.Create("Dropdown List", root);
    auto& lc = list.AddComponent<Canvas>();
    lc.overrideSorting = true;
    lc.sortingOrder = 30000;
    Vec2 size = rectTransform().Size();
    // The 16 is 8 of padding at the top, matched by the first item's offset, plus 8 at the bottom.
    // Three options at itemHeight 60 make 196.
    float h = itemHeight * static_cast<float>(options.size()) + 16;
    auto corners = rectTransform().WorldCorners();
    list.Rect().SetAnchors({0, 0}, {0, 0});
    list.Rect().SetPivot({0, 1});
    list.Rect().SetSizeDelta({size.x, h});
    list.Rect().SetWorldPosition(Vec3(corners[0] + Vec2(0, -6), 0));
    Image& bg = list.AddComponent<Image>();
    bg.SetColor(listColor);
    bg.cornerRadius = 16;
    bg.SetMaterial(MaterialPreset::Shadow);
    bg.effectColor = {0, 0, 0, 0.2f};
    bg.effectDistance = {0, -6};
    const Text* caption = captionText.Get();
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject& item = world.Create("Item " + std::to_string(i), &list);
        item.Rect().SetAnchors({0, 1}, {1, 1});
        item.Rect().SetPivot({0.5f, 1});
        item.Rect().SetSizeDelta({-16, itemHeight - 6});
        // Rows hang from the list's top, itemHeight apart, and are 6 shorter than that, which
        // leaves a gap. At itemHeight 60 the rows start at -8, -68, -128.
        item.Rect().SetAnchoredPosition({0, -8 - itemHeight * static_cast<float>(i)});
        Image& ib = item.AddComponent<Image>();
        ib.SetColor(static_cast<int>(i) == value_ ? Color{0.85f, 0.9f, 1, 1} : itemColor);
        ib.cornerRadius = 12;
        Button& b = item.AddComponent<Button>();
        // A copy for the callback, which runs long after the loop has ended.
        int index = static_cast<int>(i);
        b.onClick.Add([self, index] {
            if (GameObject* o = self.Get())
                if (auto* d = o->GetComponent<Dropdown>()) {
                    d->SetValue(index);
                    d->Hide();
                }
        });
        GameObject& label = world.Create("Item Label", &item);
        label.Rect().SetAnchors({0, 0}, {1, 1});
        label.Rect().SetSizeDelta({-40, 0});
        Text& t = label.AddComponent<Text>();
        t.SetText(options[i]);
        // The text covers the item, so it must not take the hit meant for the button beneath.
        t.SetRaycastTarget(false);
        t.SetColor(itemTextColor);
        // Copies the caption's font and size so rows match the closed control; without a caption
        // the text keeps its defaults.
        if (caption) t.Style().font = caption->Style().font, t.Style().fontSize = caption->Style().fontSize;
        t.Style().alignment = TextAnchor::MiddleLeft;
    }
    list_ = ObjectHandle(&list);
}

// Can be called when already closed: handles that no longer resolve are skipped. Both are reset so
// Show can build a new list.
void Dropdown::Hide() {
    if (GameObject* l = list_.Get()) l->GetWorld().Destroy(*l);
    if (GameObject* b = blocker_.Get()) b->GetWorld().Destroy(*b);
    list_ = blocker_ = ObjectHandle();
}

// ---- InputField

std::string InputField::Filter(ContentType type, const std::string& current, const std::string& added) {
    // Checks byte by byte, with current as the text already in front. As a decimal number "1.2.3"
    // becomes "1.23", and a minus is accepted only as the very first character.
    std::string out;
    for (char ch : added) {
        // The character tests are undefined for negative values, which a plain char can hold for
        // bytes from 0x80 up.
        auto c = static_cast<unsigned char>(ch);
        bool ok = true;
        switch (type) {
            case ContentType::IntegerNumber:
                ok = std::isdigit(c) || (c == '-' && current.empty() && out.empty());
                break;
            case ContentType::DecimalNumber:
                ok = std::isdigit(c) || (c == '-' && current.empty() && out.empty()) ||
                     (c == '.' && current.find('.') == std::string::npos && out.find('.') == std::string::npos);
                break;
            case ContentType::Pin: ok = std::isdigit(c); break;
            case ContentType::Alphanumeric: ok = std::isalnum(c); break;
            // Bytes from 0x80 up belong to multi-byte UTF-8 characters and are kept, so accented
            // letters survive.
            case ContentType::Name: ok = std::isalpha(c) || c == ' ' || c == '\'' || c == '-' || c >= 0x80; break;
            case ContentType::EmailAddress: ok = std::isalnum(c) || std::string_view("@.!#$%&'*+-/=?^_`{|}~").find(ch) != std::string_view::npos; break;
            // Drops control characters such as tabs and line breaks.
            default: ok = c >= 0x20 || c >= 0x80; break;
        }
        if (ok) out += ch;
    }
    return out;
}

namespace {
// Cuts a UTF-8 string to at most n code points.
std::string CutCodePoints(const std::string& s, int n) {
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character; any other byte starts one. The cut
        // falls on a start, so no character is split: a two-byte letter followed by "1", cut to 1,
        // keeps both bytes.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == n) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}
}  // namespace

void InputField::SetText(const std::string& text, bool notify) {
    // Filtered as a whole new text, then cut to the limit, so a dropped character doesn't use up
    // room.
    std::string t = Filter(contentType, "", text);
    if (characterLimit > 0) t = CutCodePoints(t, characterLimit);
    if (t == text_) {
        UpdateLabel();
        return;
    }
    text_ = t;
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.Get()) {
        std::string shown = text_;
        if (contentType == ContentType::Password || contentType == ContentType::Pin) {
            int n = 0;
            // Counts characters rather than bytes, so an accented letter shows one star.
            for (char c : text_) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            shown.assign(static_cast<size_t>(n), '*');
        }
        // The cursor is added to the displayed copy only; text_ never contains it.
        if (focused_) shown += "|";
        // Typed markup has to appear as plain characters.
        t->Style().richText = false;
        t->SetText(shown);
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty() && !focused_);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    // Without SDL video, focus still works here and only the SDL call is left out.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
    UpdateLabel();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared first, so the label loses its cursor and a listener that deactivates again returns
    // at once.
    focused_ = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    UpdateLabel();
    onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Disabling ends the edit as usual: text input stops and onEndEdit fires.
    DeactivateInputField();
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_) return;
    // The present text is passed along so a second decimal point or a late minus is refused.
    // SetText then applies the limit to the joined text.
    std::string add = Filter(contentType, text_, utf8);
    SetText(text_ + add);
}

void InputField::OnKey(int key) {
    if (!focused_) return;
    if (key == SDLK_BACKSPACE && !text_.empty()) {
        // Steps back over continuation bytes so one key press removes a whole character, for
        // instance all three bytes of a euro sign.
        size_t i = text_.size() - 1;
        while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
        std::string t = text_.substr(0, i);
        text_ = t;
        UpdateLabel();
        onValueChanged.Invoke(text_);
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) {
        // Escape ends the edit just like Enter and keeps the typed text.
        DeactivateInputField();
    }
}

void InputField::OnEvent(EventKind kind, PointerEventData& data) {
    Selectable::OnEvent(kind, data);
    // A click and a Select may both arrive for one tap; the second finds the field focused and
    // does nothing.
    if (kind == EventKind::PointerClick || kind == EventKind::Select) ActivateInputField();
    if (kind == EventKind::Deselect) DeactivateInputField();
}

}  // namespace engine
