/*
 * Wraps the engine's interactive controls, one class per kind, behind the common UIComponent base.
 * A wrapper is built on a GameObject, reaches the engine control through an accessor such as btn()
 * or sr(), and owns any picture and text wrappers that belong to it. The list widgets are given a
 * template and a callback, plus a data list or a count, and then a refresh fills the cells. No
 * class here declares a destructor, so clean-up beyond freeing members depends on the owner
 * calling OnDestroy.
 */
#pragma once
// The interactive wrappers. Buttons, toggles and drop-downs play a click sound; buttons ignore
// taps made with more than one finger and get the press animation; list widgets clone a hidden
// item template. Every setter returns the wrapper so calls chain.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Animation.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "ui/UIFeedback.h"
#include "ui/UIWidgets.h"

namespace engine::tween {
// A forward declaration is enough for the tween and timer members below: a shared_ptr fixes its
// deleter when it takes the object, so it can be held and destroyed while the type is incomplete.
class Tween;
}
namespace frame {
class Timer;
}

namespace ui {

// The initial sound of UIButton, UIToggle and UIDropdown alike, so a change here reaches all
// three.
inline constexpr const char* kDefaultBtnSound = "CommonButton";
// Holds the same id as kDefaultBtnSound but is a separate constant: changing one leaves the other
// as it is.
inline constexpr const char* kDefaultCloseSound = "CommonButton";

class UIToggleGroup;
// Used below only by pointer and reference. Code that works with the result of
// scrollRectDragHandler() has to include ui/TouchComponents.h.
class ScrollRectDragHandler;

// Sits on a button's object and notes how many fingers were on the screen when the press ended:
// the finger being lifted no longer counts as down by the time the click runs.
class ButtonTouchProbe : public engine::ComponentOf<ButtonTouchProbe> {
public:
    const char* TypeName() const override { return "ButtonTouchProbe"; }
    // Stays 0 until a first press on the object has ended.
    int touchesAtRelease = 0;
    std::uint32_t HandledEvents() const override { return engine::EventBit(engine::EventKind::PointerUp); }
    void OnEvent(engine::EventKind kind, engine::PointerEventData& data) override;
};

// Combines the engine button with optional picture and text wrappers and the settings of the click
// rule: sound, vibration and whether the finger count is ignored. These are plain members with
// defaults, so a new button has the common sound, no vibration and the finger check on.
class UIButton : public UIComponent {
public:
    explicit UIButton(engine::GameObject& go);
    engine::Button* btn() const { return btn_.Get(); }
    // Borrowed pointer: the button owns the wrapper, so do not delete it or keep it longer than
    // the button. The same holds for uiTxt().
    UIImage* uiImg() const { return uiImg_.get(); }
    UIText* uiTxt() const { return uiTxt_.get(); }
    const std::string& soundId() const { return soundId_; }
    HapticType vibType() const { return vibType_; }
    bool ignoreTouchCount() const { return ignoreTouchCount_; }

    // Replaces every click listener by the click rule followed by the action.
    UIButton& SetOnClick(std::function<void()> action);
    UIButton& RemoveOnClick();
    // A raw listener without the click rule; its id removes it.
    engine::Event<>::Id AddOneOnClick(std::function<void()> action);
    // Takes the id that AddOneOnClick returned. SetOnClick replaces raw listeners too, so an id
    // from before that call no longer stands for an installed listener.
    UIButton& RemoveOneOnClick(engine::Event<>::Id id);
    UIButton& SetInteractable(bool on);
    UIButton& SetIgnoreTouchCount(bool on);
    UIButton& SetSoundId(const std::string& id);
    UIButton& SetVibType(HapticType type);
    UIButton& SetCloseSound();
    UIButton& SetSprite(const std::string& path, bool nativeSize = false);
    UIButton& SetText(const std::string& text);
    // nullopt means that no alpha was passed, which is different from 0, a fully transparent
    // colour.
    UIButton& SetColor(engine::Color color, std::optional<float> alpha = std::nullopt);
    UIButton& SetColor(const std::string& html, std::optional<float> alpha = std::nullopt);
    UIButton& SetMaterial(const engine::Material& material);
    UIButton& SetRaycastTarget(bool on);
    UIButton& SetAlphaHit(float threshold);
    UIButton& SetTransition(engine::Selectable::Transition transition);
    UIButton& AddClickScale();
    void OnDestroy() override;

    // The click rule alone (what a tap runs before the action).
    bool RunClickRule() const;

private:
    engine::ComponentRef<engine::Button> btn_;
    std::unique_ptr<UIImage> uiImg_;
    std::unique_ptr<UIText> uiTxt_;
    std::string soundId_ = kDefaultBtnSound;
    HapticType vibType_ = HapticType::None;
    bool ignoreTouchCount_ = false;
};

// Keeps the caller's action apart from the engine listener, with the sound id and the muted flag
// beside it.
class UIToggle : public UIComponent {
public:
    explicit UIToggle(engine::GameObject& go);
    engine::Toggle* tgl() const { return tgl_.Get(); }
    bool muted() const { return muted_; }
    // Replaces every listener.
    UIToggle& SetOnValueChanged(std::function<void(bool)> action);
    UIToggle& SetIsOn(bool isOn, bool mute = false);
    bool GetIsOn() const;
    UIToggle& SetInteractable(bool on);
    UIToggle& SetSoundId(const std::string& id);
    UIToggle& SetGroup(UIToggleGroup& group);

private:
    // Takes no arguments, so the action has to reach it through action_.
    void InstallListener();
    engine::ComponentRef<engine::Toggle> tgl_;
    std::string soundId_ = kDefaultBtnSound;
    bool muted_ = false;
    std::function<void(bool)> action_;
};

// Tracks a set of toggles and the selected index. It mixes borrowed and owned toggles: one passed
// to AddToggle still belongs to the caller and must outlive its place in the list, while a clone
// lives as long as the group keeps it.
class UIToggleGroup : public UIComponent {
public:
    using Callback = std::function<void(UIToggle&, int)>;
    explicit UIToggleGroup(engine::GameObject& go);
    engine::ToggleGroup* tg() const { return tg_.Get(); }
    const std::vector<UIToggle*>& uiTglList() const { return list_; }
    UIToggleGroup& SetCallback(Callback selectCb, Callback unselectCb);
    UIToggleGroup& AddToggle(UIToggle& toggle);
    // Clones the toggle under the group and adds the clone (owned by the group).
    UIToggle* AddToggleByClone(const UIToggle& toggle);
    UIToggleGroup& Select(int idx);
    UIToggleGroup& Reselect();
    int GetSelectIdx() const { return selectIdx_; }
    void OnDestroy() override;

private:
    engine::ComponentRef<engine::ToggleGroup> tg_;
    // Non-owning pointers, to the caller's toggles as well as to those held in clones_. Removing a
    // clone there must also remove its pointer here.
    std::vector<UIToggle*> list_;
    std::vector<std::unique_ptr<UIToggle>> clones_;
    // -1 means that nothing has been selected yet, so check GetSelectIdx() before using it as an
    // index into uiTglList().
    int selectIdx_ = -1;
    Callback selectCb_, unselectCb_;
};

class UIDropdown : public UIComponent {
public:
    explicit UIDropdown(engine::GameObject& go);
    engine::Dropdown* dp() const { return dp_.Get(); }
    UIDropdown& SetOnValueChanged(std::function<void(int)> action);
    UIDropdown& SetOptions(const std::vector<std::string>& options, bool clear = true);
    UIDropdown& SetValue(int idx);
    int GetValue() const;
    UIDropdown& SetInteractable(bool on);
    UIDropdown& SetSoundId(const std::string& id);

private:
    engine::ComponentRef<engine::Dropdown> dp_;
    std::string soundId_ = kDefaultBtnSound;
};

class UIInputField : public UIComponent {
public:
    explicit UIInputField(engine::GameObject& go);
    engine::InputField* ipt() const { return ipt_.Get(); }
    UIText* txtComponent() const { return txtComponent_.get(); }
    UIText* txtPlaceholder() const { return txtPlaceholder_.get(); }
    UIInputField& SetText(const std::string& text);
    // Returns a copy, which stays valid when the field's text changes later.
    std::string GetText() const;
    // The string is passed by reference for the length of the call, so an action that needs it
    // later should copy it.
    UIInputField& SetOnEndEdit(std::function<void(const std::string&)> action);
    UIInputField& SetOnValueChanged(std::function<void(const std::string&)> action);
    UIInputField& SetContentType(engine::InputField::ContentType type);
    UIInputField& SetCharacterLimit(int limit);
    UIInputField& SetPlaceholderText(const std::string& text);
    UIInputField& SetInteractable(bool on);
    void OnDestroy() override;

private:
    engine::ComponentRef<engine::InputField> ipt_;
    std::unique_ptr<UIText> txtComponent_, txtPlaceholder_;
};

// Fills a layout with cells, one kind of template for any data type. The data is held as std::any,
// so the callback must any_cast to exactly the element type given to SetDataList: a
// std::vector<int> needs any_cast<int>, and asking for long throws std::bad_any_cast.
class UILayoutGroup : public UIComponent {
public:
    using Callback = std::function<void(UINode&, const std::any&)>;
    explicit UILayoutGroup(engine::GameObject& go);
    engine::LayoutGroup* lg() const;
    bool isGrid() const { return isGrid_; }
    UINode* item() const { return item_.get(); }
    const std::vector<std::unique_ptr<UINode>>& itemList() const { return itemList_; }
    // Stores the template and hides it.
    UILayoutGroup& SetItem(engine::GameObject& item);
    // Needs a wrapper whose object still exists: gameObject() answers null once it is gone, and
    // the result is dereferenced here.
    UILayoutGroup& SetItem(const UIComponent& item) { return SetItem(*item.gameObject()); }
    UILayoutGroup& SetCallback(Callback callback);
    // Only stores the data and touches no cell, so call RefreshItems afterwards to show it.
    template <class V>
    UILayoutGroup& SetDataList(const std::vector<V>& list) {
        // Replaces the former list and copies each element, so later changes to the caller's
        // vector are not seen. An empty list leaves no data.
        dataList_.assign(list.begin(), list.end());
        return *this;
    }
    UILayoutGroup& RefreshItems();
    UILayoutGroup& SetPadding(engine::Padding padding);
    UILayoutGroup& SetSpacing(float spacing);    // line layouts
    UILayoutGroup& SetSpacing(float x, float y);  // grids
    UILayoutGroup& SetChildAlignment(engine::TextAnchor alignment);
    UILayoutGroup& SetChildAlignment(engine::Vec2 cellSize);  // grids: the cell size
    UILayoutGroup& SetConstraint(engine::GridLayoutGroup::Constraint constraint);
    UILayoutGroup& SetConstraintCount(int count);

private:
    // The group is seen as a grid or as a line layout, and a setting of one kind has no
    // counterpart in the other: a grid takes two spacings, a line one.
    engine::GridLayoutGroup* grid() const;
    engine::HorizontalOrVerticalLayoutGroup* line() const;
    bool isGrid_ = false;
    std::unique_ptr<UINode> item_;
    Callback callback_;
    std::vector<std::any> dataList_;
    // Cells are held by pointer, so a UINode& stays valid when the vector grows, for as long as
    // its cell is kept.
    std::vector<std::unique_ptr<UINode>> itemList_;
};

class UIScrollRect : public UIComponent {
public:
    using DragAction = std::function<void(engine::PointerEventData&)>;
    explicit UIScrollRect(engine::GameObject& go);
    engine::ScrollRect* sr() const { return sr_.Get(); }
    UIScrollRect& SetOnValueChanged(std::function<void(engine::Vec2)> action);
    // Stops the motion and puts the content back at (0, 0).
    UIScrollRect& ResetPos();
    // The drag handler component has a single slot for each of the five events, so an action set
    // later takes the place of the earlier one and is not added to it.
    UIScrollRect& SetDragAction(DragAction a);
    UIScrollRect& SetBeginDragAction(DragAction a);
    UIScrollRect& SetEndDragAction(DragAction a);
    UIScrollRect& SetPointDownAction(DragAction a);
    UIScrollRect& SetPointUpAction(DragAction a);
    ScrollRectDragHandler* scrollRectDragHandler() const;

private:
    // Returns a reference and so must always supply a handler, whereas the public
    // scrollRectDragHandler() returns a pointer and can answer that there is none.
    ScrollRectDragHandler& Handler();
    engine::ComponentRef<engine::ScrollRect> sr_;
};

// A recycling list: cells cloned from one template, filled by the callback with the cell's
// binding and the data index (index % count when count is set, so an endless list repeats its
// data). The content's GridLayoutGroup, when it has one, makes it a grid.
class UIScrollRectLoop : public UIComponent {
public:
    // The cell's binding is never null: a template with no bound widgets gets an empty one.
    using Callback = std::function<void(UIBehaviour&, int)>;
    explicit UIScrollRectLoop(engine::GameObject& go);
    engine::LoopScrollRect* sr() const { return sr_.Get(); }
    int count() const { return count_; }
    bool loop() const { return loop_; }
    UIScrollRectLoop& SetItem(engine::GameObject& item);
    UIScrollRectLoop& SetCallback(Callback callback);
    // With a count of 5, cell 7 gets data index 7 % 5 = 2.
    UIScrollRectLoop& SetCount(int count);
    UIScrollRectLoop& SetLoop(bool loop);
    UIScrollRectLoop& RefreshItems();
    UIScrollRectLoop& RefillItems(int startItem = 0, float contentOffset = 0);
    UIScrollRectLoop& ScrollToCell(int index, float speed, float offset = 0);
    UIScrollRectLoop& ScrollToCellWithinTime(int index, float time, float offset = 0);
    UIScrollRectLoop& SetOnValueChanged(std::function<void(engine::Vec2)> action);
    // The data index the callback gets for a cell.
    int DataIndex(int cellIndex) const;
    void OnDestroy() override;

private:
    engine::ComponentRef<engine::LoopScrollRect> sr_;
    bool loop_ = false;
    // 0 stands for no count set. It must never be used as the divisor in the index calculation.
    int count_ = 0;
    Callback callback_;
    // Shared ownership: dropping this pointer does not by itself end a timer that something else
    // still holds, so the wrapper needs its OnDestroy.
    std::shared_ptr<frame::Timer> stopTimer_;
};

class UISpine : public UIComponent {
public:
    using Entry = engine::SkeletonAnimation::Entry;
    explicit UISpine(engine::GameObject& go);
    engine::SkeletonAnimation* sp() const { return sp_.Get(); }
    Entry trackEntry() const { return trackEntry_; }
    // The fourth argument differs from AddAnimation's: here it is the end callback, there the
    // delay. To pass only a time scale, write nullptr for the callback, as in SetAnimation(name,
    // 0, true, nullptr, 2).
    UISpine& SetAnimation(const std::string& animationName, int trackIndex = 0, bool loop = false,
                          std::function<void()> endCallback = nullptr, float timeScale = 1);
    UISpine& AddAnimation(const std::string& animationName, int trackIndex = 0, bool loop = false, float delay = 0,
                          float timeScale = 1);
    UISpine& SetSkin(const std::string& skinName);
    UISpine& Stop();
    UISpine& SetColor(engine::Color color, std::optional<float> alpha = std::nullopt);
    UISpine& SetColor(const std::string& html, std::optional<float> alpha = std::nullopt);
    void OnDestroy() override;

private:
    void Unhook();
    engine::ComponentRef<engine::SkeletonAnimation> sp_;
    Entry trackEntry_;
    // Id of the listener on the animation, 0 until one is installed. Unhook needs it to remove
    // that listener and leave others alone.
    engine::Event<>::Id hook_ = 0;
    // One callback for the whole wrapper, not one per track.
    std::function<void()> endCallback_;
};

// Routes pointer events to added actions and can follow a single pointer, time a long touch and
// scale on press. The long touch has one callback and one duration, so a wrapper supports one
// long-touch action at a time.
class UIEventTrigger : public UIComponent {
public:
    using Action = engine::EventTrigger::Callback;
    explicit UIEventTrigger(engine::GameObject& go);
    engine::EventTrigger* et() const { return et_.Get(); }
    UIImage* uiImg() const { return uiImg_.get(); }
    UIText* uiTxt() const { return uiTxt_.get(); }
    int pointerId() const { return pointerId_; }
    bool clickScale() const { return clickScale_; }

    // Keep the returned number: it is what RemoveTrigger takes to remove this entry.
    int AddTrigger(engine::EventKind type, Action action);
    UIEventTrigger& RemoveTrigger(int entry);
    UIEventTrigger& ClearTrigger();
    UIEventTrigger& ClearPointerId();
    UIEventTrigger& SetIgnoreTouchCount(bool on);
    UIEventTrigger& SetLongTouch(std::function<void()> callback, float duration);
    UIEventTrigger& AddClickScale();
    UIEventTrigger& RemoveClickScale();
    UIEventTrigger& SetSprite(const std::string& path, bool nativeSize = false);
    UIEventTrigger& SetText(const std::string& text);
    UIEventTrigger& SetColor(engine::Color color, std::optional<float> alpha = std::nullopt);
    UIEventTrigger& SetColor(const std::string& html, std::optional<float> alpha = std::nullopt);
    UIEventTrigger& SetMaterial(const engine::Material& material);
    UIEventTrigger& SetAlphaHit(float threshold);
    UIEventTrigger& SetRaycastTarget(bool on);
    void OnDestroy() override;

private:
    // Marks that no pointer is being followed, and is the initial pointerId_. It must differ from
    // every id that a real pointer can have.
    static constexpr int kNoPointer = -100;
    bool Accept(const engine::PointerEventData& data);
    void EnsureInternalTriggers();
    engine::ComponentRef<engine::EventTrigger> et_;
    std::unique_ptr<UIImage> uiImg_;
    std::unique_ptr<UIText> uiTxt_;
    bool ignoreTouchCount_ = false;
    int pointerId_ = kNoPointer;
    std::shared_ptr<frame::Timer> longTouchTimer_;
    std::function<void()> longTouchCb_;
    float longTouchDuration_ = 0;
    bool clickScale_ = false;
    bool internalHooked_ = false;
    // Separate tweens for press and release. They are kept as members so that the wrapper can
    // still reach a running one, for instance at tear-down.
    std::shared_ptr<engine::tween::Tween> scaleTwnDown_, scaleTwnUp_;
};

}  // namespace ui
