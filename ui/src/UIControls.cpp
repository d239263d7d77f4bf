#include "ui/UIControls.h"

#include "engine/Context.h"
#include "engine/input/EventSystem.h"
#include "frame/Timer.h"
#include "ui/TouchComponents.h"
#include "ui/UITweens.h"
#include "ui/UIUtil.h"

namespace ui {

// ---- UIButton

void ButtonTouchProbe::OnEvent(engine::EventKind kind, engine::PointerEventData& data) {
    if (kind != engine::EventKind::PointerUp) return;
    touchesAtRelease = engine::EventSystem::Current().TouchCount() + (data.pointerId >= 0 ? 1 : 0);
}

UIButton::UIButton(engine::GameObject& go) : UIComponent(go), btn_(go.GetComponent<engine::Button>()) {
    go.GetOrAddComponent<ButtonTouchProbe>();
    if (go.GetComponent<engine::Image>()) uiImg_ = std::make_unique<UIImage>(go);
    if (go.GetComponent<engine::Text>()) uiTxt_ = std::make_unique<UIText>(go);
    AddClickScale();
}

bool UIButton::RunClickRule() const {
    // A tap's own release says how many fingers were down; a click from code has none.
    if (!ignoreTouchCount_) {
        auto* probe = GetComponent<ButtonTouchProbe>();
        int touches = engine::EventSystem::Current().TouchCount();
        if (probe && probe->touchesAtRelease > 0) touches = probe->touchesAtRelease, probe->touchesAtRelease = 0;
        if (touches > 1) return false;
    }
    UIFeedback::PlaySound(soundId_);
    UIFeedback::Vibrate(vibType_);
    return true;
}

UIButton& UIButton::SetOnClick(std::function<void()> action) {
    if (auto* b = btn()) {
        b->onClick.RemoveAll();
        b->onClick.Add(Guarded([this, action = std::move(action)] {
            if (RunClickRule() && action) action();
        }));
    }
    return *this;
}
UIButton& UIButton::RemoveOnClick() {
    if (auto* b = btn()) b->onClick.RemoveAll();
    return *this;
}
engine::Event<>::Id UIButton::AddOneOnClick(std::function<void()> action) {
    auto* b = btn();
    if (!b || !action) return 0;
    return b->onClick.Add(Guarded([action = std::move(action)] { action(); }));
}
UIButton& UIButton::RemoveOneOnClick(engine::Event<>::Id id) {
    if (auto* b = btn()) b->onClick.Remove(id);
    return *this;
}
UIButton& UIButton::SetInteractable(bool on) {
    if (auto* b = btn()) b->SetInteractable(on);
    return *this;
}
UIButton& UIButton::SetIgnoreTouchCount(bool on) {
    ignoreTouchCount_ = on;
    return *this;
}
UIButton& UIButton::SetSoundId(const std::string& id) {
    soundId_ = id;
    return *this;
}
UIButton& UIButton::SetVibType(HapticType type) {
    vibType_ = type;
    return *this;
}
UIButton& UIButton::SetCloseSound() {
    soundId_ = kDefaultCloseSound;
    vibType_ = HapticType::None;
    return *this;
}
UIButton& UIButton::SetSprite(const std::string& path, bool nativeSize) {
    if (uiImg_) uiImg_->SetSprite(path, nativeSize);
    return *this;
}
UIButton& UIButton::SetText(const std::string& text) {
    if (uiTxt_) uiTxt_->SetText(text);
    return *this;
}
UIButton& UIButton::SetColor(engine::Color color, std::optional<float> alpha) {
    if (uiImg_) uiImg_->SetColor(color, alpha);
    if (uiTxt_) uiTxt_->SetColor(color, alpha);
    return *this;
}
UIButton& UIButton::SetColor(const std::string& html, std::optional<float> alpha) {
    if (uiImg_) uiImg_->SetColor(html, alpha);
    if (uiTxt_) uiTxt_->SetColor(html, alpha);
    return *this;
}
UIButton& UIButton::SetMaterial(const engine::Material& material) {
    if (uiImg_) uiImg_->SetMaterial(material);
    if (uiTxt_) uiTxt_->SetMaterial(material);
    return *this;
}
UIButton& UIButton::SetRaycastTarget(bool on) {
    if (uiImg_) uiImg_->SetRaycastTarget(on);
    if (uiTxt_) uiTxt_->SetRaycastTarget(on);
    return *this;
}
UIButton& UIButton::SetAlphaHit(float threshold) {
    if (uiImg_ && uiImg_->img()) uiImg_->img()->alphaHitThreshold = threshold;
    return *this;
}
UIButton& UIButton::SetTransition(engine::Selectable::Transition transition) {
    if (auto* b = btn()) b->transition = transition;
    if (transition != engine::Selectable::Transition::Animation)
        if (auto* a = GetComponent<engine::Animator>()) a->SetEnabled(false);
    return *this;
}
UIButton& UIButton::AddClickScale() {
    auto* b = btn();
    if (!b) return *this;
    b->transition = engine::Selectable::Transition::Animation;
    engine::Animator* a = CheckAndAddComponent<engine::Animator>();
    if (a->controllerPath.empty()) a->controllerPath = UIUtil::kButtonScaleAnim;
    a->SetEnabled(true);
    return *this;
}
void UIButton::OnDestroy() {
    if (uiImg_) uiImg_->OnDestroy();
    if (uiTxt_) uiTxt_->OnDestroy();
}

// ---- UIToggle

UIToggle::UIToggle(engine::GameObject& go) : UIComponent(go), tgl_(go.GetComponent<engine::Toggle>()) {
    InstallListener();
}

void UIToggle::InstallListener() {
    auto* t = tgl();
    if (!t) return;
    t->onValueChanged.RemoveAll();
    t->onValueChanged.Add(Guarded([this](bool isOn) {
        if (isOn) {
            if (muted_)
                muted_ = false;
            else
                UIFeedback::PlaySound(soundId_);
        }
        if (action_) action_(isOn);
    }));
}

UIToggle& UIToggle::SetOnValueChanged(std::function<void(bool)> action) {
    action_ = std::move(action);
    InstallListener();
    return *this;
}
UIToggle& UIToggle::SetIsOn(bool isOn, bool mute) {
    auto* t = tgl();
    if (!t) return *this;
    muted_ = isOn && mute && !t->IsOn();
    t->SetIsOn(isOn);
    return *this;
}
bool UIToggle::GetIsOn() const {
    auto* t = tgl();
    return t && t->IsOn();
}
UIToggle& UIToggle::SetInteractable(bool on) {
    if (auto* t = tgl()) t->SetInteractable(on);
    return *this;
}
UIToggle& UIToggle::SetSoundId(const std::string& id) {
    soundId_ = id;
    return *this;
}
UIToggle& UIToggle::SetGroup(UIToggleGroup& group) {
    group.AddToggle(*this);
    return *this;
}

// ---- UIToggleGroup

UIToggleGroup::UIToggleGroup(engine::GameObject& go) : UIComponent(go), tg_(go.GetComponent<engine::ToggleGroup>()) {}

UIToggleGroup& UIToggleGroup::SetCallback(Callback selectCb, Callback unselectCb) {
    if (selectCb) selectCb_ = std::move(selectCb);
    if (unselectCb) unselectCb_ = std::move(unselectCb);
    return *this;
}

UIToggleGroup& UIToggleGroup::AddToggle(UIToggle& toggle) {
    int index = static_cast<int>(list_.size());
    list_.push_back(&toggle);
    if (auto* t = toggle.tgl()) t->SetGroup(tg());
    toggle.SetOnValueChanged(Guarded([this, &toggle, index](bool isOn) {
        if (isOn) {
            if (index != selectIdx_) {
                selectIdx_ = index;
                if (selectCb_) selectCb_(toggle, index);
            }
        } else if (unselectCb_) {
            unselectCb_(toggle, index);
        }
    }));
    return *this;
}

UIToggle* UIToggleGroup::AddToggleByClone(const UIToggle& toggle) {
    auto clone = UIUtil::Clone<UIToggle>(toggle, gameObject());
    if (!clone) return nullptr;
    UIToggle* raw = clone.get();
    clones_.push_back(std::move(clone));
    AddToggle(*raw);
    return raw;
}

UIToggleGroup& UIToggleGroup::Select(int idx) {
    if (idx < 0 || idx >= static_cast<int>(list_.size())) return *this;
    if (list_[idx]->GetIsOn()) {
        selectIdx_ = idx;
        Reselect();
    } else {
        list_[idx]->SetIsOn(true);
    }
    return *this;
}

UIToggleGroup& UIToggleGroup::Reselect() {
    if (selectIdx_ >= 0 && selectIdx_ < static_cast<int>(list_.size()) && selectCb_)
        selectCb_(*list_[selectIdx_], selectIdx_);
    return *this;
}

void UIToggleGroup::OnDestroy() {
    for (auto& c : clones_) c->OnDestroy();
}

// ---- UIDropdown

UIDropdown::UIDropdown(engine::GameObject& go) : UIComponent(go), dp_(go.GetComponent<engine::Dropdown>()) {
    SetOnValueChanged(nullptr);
}

UIDropdown& UIDropdown::SetOnValueChanged(std::function<void(int)> action) {
    if (auto* d = dp()) {
        d->onValueChanged.RemoveAll();
        d->onValueChanged.Add(Guarded([this, action = std::move(action)](int idx) {
            UIFeedback::PlaySound(soundId_);
            if (action) action(idx);
        }));
    }
    return *this;
}
UIDropdown& UIDropdown::SetOptions(const std::vector<std::string>& options, bool clear) {
    if (auto* d = dp()) {
        if (clear) d->options.clear();
        d->options.insert(d->options.end(), options.begin(), options.end());
        d->RefreshShownValue();
    }
    return *this;
}
UIDropdown& UIDropdown::SetValue(int idx) {
    if (auto* d = dp()) {
        d->SetValue(idx);
        d->RefreshShownValue();
    }
    return *this;
}
int UIDropdown::GetValue() const {
    auto* d = dp();
    return d ? d->Value() : 0;
}
UIDropdown& UIDropdown::SetInteractable(bool on) {
    if (auto* d = dp()) d->SetInteractable(on);
    return *this;
}
UIDropdown& UIDropdown::SetSoundId(const std::string& id) {
    soundId_ = id;
    return *this;
}

// ---- UIInputField

UIInputField::UIInputField(engine::GameObject& go) : UIComponent(go), ipt_(go.GetComponent<engine::InputField>()) {
    if (auto* i = ipt()) {
        if (auto* t = i->textComponent.Get()) txtComponent_ = std::make_unique<UIText>(t->gameObject());
        if (auto* p = i->placeholder.Get())
            if (p->gameObject().GetComponent<engine::Text>())
                txtPlaceholder_ = std::make_unique<UIText>(p->gameObject());
    }
}
UIInputField& UIInputField::SetText(const std::string& text) {
    if (auto* i = ipt()) i->SetText(text);
    return *this;
}
std::string UIInputField::GetText() const {
    auto* i = ipt();
    return i ? i->GetText() : std::string{};
}
UIInputField& UIInputField::SetOnEndEdit(std::function<void(const std::string&)> action) {
    if (auto* i = ipt()) {
        i->onEndEdit.RemoveAll();
        if (action) i->onEndEdit.Add(Guarded(std::move(action)));
    }
    return *this;
}
UIInputField& UIInputField::SetOnValueChanged(std::function<void(const std::string&)> action) {
    if (auto* i = ipt()) {
        i->onValueChanged.RemoveAll();
        if (action) i->onValueChanged.Add(Guarded(std::move(action)));
    }
    return *this;
}
UIInputField& UIInputField::SetContentType(engine::InputField::ContentType type) {
    if (auto* i = ipt()) i->contentType = type;
    return *this;
}
UIInputField& UIInputField::SetCharacterLimit(int limit) {
    if (auto* i = ipt()) i->characterLimit = limit;
    return *this;
}
UIInputField& UIInputField::SetPlaceholderText(const std::string& text) {
    if (txtPlaceholder_) txtPlaceholder_->SetText(text);
    return *this;
}
UIInputField& UIInputField::SetInteractable(bool on) {
    if (auto* i = ipt()) i->SetInteractable(on);
    return *this;
}
void UIInputField::OnDestroy() {
    if (txtComponent_) txtComponent_->OnDestroy();
    if (txtPlaceholder_) txtPlaceholder_->OnDestroy();
}

// ---- UILayoutGroup

UILayoutGroup::UILayoutGroup(engine::GameObject& go) : UIComponent(go) {
    isGrid_ = go.GetComponent<engine::GridLayoutGroup>() != nullptr;
}
engine::LayoutGroup* UILayoutGroup::lg() const { return GetComponent<engine::LayoutGroup>(); }
engine::GridLayoutGroup* UILayoutGroup::grid() const { return GetComponent<engine::GridLayoutGroup>(); }
engine::HorizontalOrVerticalLayoutGroup* UILayoutGroup::line() const {
    return GetComponent<engine::HorizontalOrVerticalLayoutGroup>();
}

UILayoutGroup& UILayoutGroup::SetItem(engine::GameObject& item) {
    item_ = std::make_unique<UINode>(item);
    item_->Hide();
    return *this;
}
UILayoutGroup& UILayoutGroup::SetCallback(Callback callback) {
    callback_ = std::move(callback);
    return *this;
}

// Clones are never destroyed, only hidden and reused.
UILayoutGroup& UILayoutGroup::RefreshItems() {
    if (!item_ || !item_->gameObject() || !gameObject()) return *this;
    for (size_t i = 0; i < dataList_.size(); ++i) {
        if (i >= itemList_.size()) {
            auto clone = UIUtil::Clone<UINode>(*item_, gameObject());
            if (!clone) return *this;
            itemList_.push_back(std::move(clone));
        }
        itemList_[i]->Show();
        if (callback_) callback_(*itemList_[i], dataList_[i]);
    }
    for (size_t i = dataList_.size(); i < itemList_.size(); ++i) itemList_[i]->Hide();
    return *this;
}
UILayoutGroup& UILayoutGroup::SetPadding(engine::Padding padding) {
    if (auto* g = lg()) g->padding = padding;
    return *this;
}
UILayoutGroup& UILayoutGroup::SetSpacing(float spacing) {
    if (auto* l = line()) l->spacing = spacing;
    return *this;
}
UILayoutGroup& UILayoutGroup::SetSpacing(float x, float y) {
    if (auto* g = grid()) g->spacing = {x, y};
    return *this;
}
UILayoutGroup& UILayoutGroup::SetChildAlignment(engine::TextAnchor alignment) {
    if (auto* g = lg()) g->childAlignment = alignment;
    return *this;
}
UILayoutGroup& UILayoutGroup::SetChildAlignment(engine::Vec2 cellSize) {
    if (auto* g = grid()) g->cellSize = cellSize;
    return *this;
}
UILayoutGroup& UILayoutGroup::SetConstraint(engine::GridLayoutGroup::Constraint constraint) {
    if (auto* g = grid()) g->constraint = constraint;
    return *this;
}
UILayoutGroup& UILayoutGroup::SetConstraintCount(int count) {
    if (auto* g = grid()) g->constraintCount = count;
    return *this;
}

// ---- UIScrollRect

UIScrollRect::UIScrollRect(engine::GameObject& go) : UIComponent(go), sr_(go.GetComponent<engine::ScrollRect>()) {}

UIScrollRect& UIScrollRect::SetOnValueChanged(std::function<void(engine::Vec2)> action) {
    if (auto* s = sr()) {
        s->onValueChanged.RemoveAll();
        if (action) s->onValueChanged.Add(Guarded(std::move(action)));
    }
    return *this;
}
UIScrollRect& UIScrollRect::ResetPos() {
    if (auto* s = sr()) {
        s->StopMovement();
        if (auto* content = s->content.Get()) content->Rect().SetAnchoredPosition({0, 0});
    }
    return *this;
}
ScrollRectDragHandler* UIScrollRect::scrollRectDragHandler() const { return GetComponent<ScrollRectDragHandler>(); }
ScrollRectDragHandler& UIScrollRect::Handler() { return *CheckAndAddComponent<ScrollRectDragHandler>(); }
UIScrollRect& UIScrollRect::SetDragAction(DragAction a) {
    if (gameObject()) Handler().dragAction = a ? DragAction(Guarded(std::move(a))) : nullptr;
    return *this;
}
UIScrollRect& UIScrollRect::SetBeginDragAction(DragAction a) {
    if (gameObject()) Handler().beginDragAction = a ? DragAction(Guarded(std::move(a))) : nullptr;
    return *this;
}
UIScrollRect& UIScrollRect::SetEndDragAction(DragAction a) {
    if (gameObject()) Handler().endDragAction = a ? DragAction(Guarded(std::move(a))) : nullptr;
    return *this;
}
UIScrollRect& UIScrollRect::SetPointDownAction(DragAction a) {
    if (gameObject()) Handler().pointDownAction = a ? DragAction(Guarded(std::move(a))) : nullptr;
    return *this;
}
UIScrollRect& UIScrollRect::SetPointUpAction(DragAction a) {
    if (gameObject()) Handler().pointUpAction = a ? DragAction(Guarded(std::move(a))) : nullptr;
    return *this;
}

// ---- UIScrollRectLoop

UIScrollRectLoop::UIScrollRectLoop(engine::GameObject& go)
    : UIComponent(go), sr_(&go.GetOrAddComponent<engine::LoopScrollRect>()) {}

UIScrollRectLoop& UIScrollRectLoop::SetItem(engine::GameObject& item) {
    auto* s = sr();
    if (!s) return *this;
    engine::GameObject* content = s->content.Get();
    bool grid = content && content->GetComponent<engine::GridLayoutGroup>();
    if (!grid) {
        auto& le = item.GetOrAddComponent<engine::LayoutElement>();
        le.preferredWidth = item.Rect().Size().x;
        le.preferredHeight = item.Rect().Size().y;
    }
    s->cellSize = item.Rect().Size();
    item.SetActive(false);
    s->itemTemplate = engine::ObjectHandle(&item);
    return *this;
}

int UIScrollRectLoop::DataIndex(int idx) const {
    if (count_ == 0) return idx;
    int m = idx % count_;
    return m < 0 ? m + count_ : m;
}

UIScrollRectLoop& UIScrollRectLoop::SetCallback(Callback callback) {
    callback_ = std::move(callback);
    if (auto* s = sr())
        s->fill = Guarded([this](engine::GameObject& cell, int idx) {
            if (!callback_) return;
            if (!cell.GetComponent<engine::UIBehaviourData>()) cell.AddComponent<engine::UIBehaviourData>();
            if (UIBehaviour* b = UIBehaviour::Of(cell)) callback_(*b, DataIndex(idx));
        });
    return *this;
}
UIScrollRectLoop& UIScrollRectLoop::SetCount(int count) {
    count_ = count;
    if (auto* s = sr()) s->totalCount = loop_ ? -1 : count;
    return *this;
}
UIScrollRectLoop& UIScrollRectLoop::SetLoop(bool loop) {
    loop_ = loop;
    if (auto* s = sr()) s->totalCount = loop ? -1 : count_;
    return *this;
}
UIScrollRectLoop& UIScrollRectLoop::RefreshItems() {
    if (auto* s = sr()) s->RefreshCells();
    return *this;
}
UIScrollRectLoop& UIScrollRectLoop::RefillItems(int startItem, float contentOffset) {
    auto* s = sr();
    if (!s) return *this;
    s->RefillCells(startItem, contentOffset);
    if (contentOffset != 0) {
        if (stopTimer_) stopTimer_->Stop();
        engine::ComponentRef<engine::LoopScrollRect> ref = sr_;
        stopTimer_ = frame::Timer::Create(0.01f, [ref] {
            if (auto* list = ref.Get()) list->StopMovement();
        });
    }
    return *this;
}
UIScrollRectLoop& UIScrollRectLoop::ScrollToCell(int index, float speed, float offset) {
    if (auto* s = sr()) s->ScrollToCell(index, speed, offset);
    return *this;
}
UIScrollRectLoop& UIScrollRectLoop::ScrollToCellWithinTime(int index, float time, float offset) {
    if (auto* s = sr()) s->ScrollToCellWithinTime(index, time, offset);
    return *this;
}
UIScrollRectLoop& UIScrollRectLoop::SetOnValueChanged(std::function<void(engine::Vec2)> action) {
    if (auto* s = sr()) {
        s->onValueChanged.RemoveAll();
        if (action) s->onValueChanged.Add(Guarded(std::move(action)));
    }
    return *this;
}
void UIScrollRectLoop::OnDestroy() {
    if (stopTimer_) stopTimer_->Stop();
    stopTimer_.reset();
}

// ---- UISpine

UISpine::UISpine(engine::GameObject& go) : UIComponent(go), sp_(go.GetComponent<engine::SkeletonAnimation>()) {}

void UISpine::Unhook() {
    if (trackEntry_ && hook_) trackEntry_->onComplete.Remove(hook_);
    hook_ = 0;
}

UISpine& UISpine::SetAnimation(const std::string& animationName, int trackIndex, bool loop,
                               std::function<void()> endCallback, float timeScale) {
    auto* s = sp();
    if (!s) return *this;
    Unhook();
    trackEntry_ = s->SetAnimation(trackIndex, animationName, loop);
    endCallback_ = std::move(endCallback);
    if (trackEntry_) {
        trackEntry_->timeScale = timeScale;
        if (endCallback_) hook_ = trackEntry_->onComplete.Add(Guarded([this] {
            if (endCallback_) endCallback_();
        }));
    }
    return *this;
}
UISpine& UISpine::AddAnimation(const std::string& animationName, int trackIndex, bool loop, float delay,
                               float timeScale) {
    if (auto* s = sp())
        if (auto e = s->AddAnimation(trackIndex, animationName, loop, delay)) e->timeScale = timeScale;
    return *this;
}
UISpine& UISpine::SetSkin(const std::string& skinName) {
    auto* s = sp();
    if (!s) return *this;
    if (!s->HasSkin(skinName)) {
        engine::Log::Error("未找到名为 " + skinName + " 的Spine皮肤");
        return *this;
    }
    s->SetSkin(skinName);
    return *this;
}
UISpine& UISpine::Stop() {
    if (auto* s = sp()) s->SetEmptyAnimation(0);
    Unhook();
    return *this;
}
UISpine& UISpine::SetColor(engine::Color color, std::optional<float> alpha) {
    if (auto* g = GetComponent<engine::Graphic>()) g->SetColor(WithOptionalAlpha(color, alpha));
    return *this;
}
UISpine& UISpine::SetColor(const std::string& html, std::optional<float> alpha) {
    if (auto* g = GetComponent<engine::Graphic>()) g->SetColor(WithOptionalAlpha(ParseColor(html, g->GetColor()), alpha));
    return *this;
}
void UISpine::OnDestroy() { Unhook(); }

// ---- UIEventTrigger

UIEventTrigger::UIEventTrigger(engine::GameObject& go)
    : UIComponent(go), et_(&go.GetOrAddComponent<engine::EventTrigger>()) {
    if (go.GetComponent<engine::Image>()) uiImg_ = std::make_unique<UIImage>(go);
    if (go.GetComponent<engine::Text>()) uiTxt_ = std::make_unique<UIText>(go);
}

bool UIEventTrigger::Accept(const engine::PointerEventData& data) {
    if (pointerId_ == kNoPointer) {
        pointerId_ = data.pointerId;
        return true;
    }
    return data.pointerId == pointerId_ || ignoreTouchCount_;
}

int UIEventTrigger::AddTrigger(engine::EventKind type, Action action) {
    auto* e = et();
    if (!e || !action) return 0;
    return e->AddTrigger(type, Guarded([this, action = std::move(action)](engine::PointerEventData& d) {
        if (Accept(d)) action(d);
    }));
}
UIEventTrigger& UIEventTrigger::RemoveTrigger(int entry) {
    if (auto* e = et()) e->RemoveTrigger(entry);
    return *this;
}
UIEventTrigger& UIEventTrigger::ClearTrigger() {
    if (auto* e = et()) e->Clear();
    internalHooked_ = false;
    return *this;
}
UIEventTrigger& UIEventTrigger::ClearPointerId() {
    pointerId_ = kNoPointer;
    return *this;
}
UIEventTrigger& UIEventTrigger::SetIgnoreTouchCount(bool on) {
    ignoreTouchCount_ = on;
    return *this;
}

void UIEventTrigger::EnsureInternalTriggers() {
    auto* e = et();
    if (!e || internalHooked_) return;
    internalHooked_ = true;
    e->AddTrigger(engine::EventKind::PointerDown, Guarded([this](engine::PointerEventData&) {
        if (longTouchCb_) {
            if (longTouchTimer_) longTouchTimer_->Stop();
            auto cb = longTouchCb_;
            longTouchTimer_ = frame::Timer::Create(longTouchDuration_, [cb] { cb(); });
        }
        if (clickScale_ && scaleTwnDown_) {
            scaleTwnUp_->Pause();
            scaleTwnDown_->Restart();
        }
    }));
    e->AddTrigger(engine::EventKind::PointerUp, Guarded([this](engine::PointerEventData&) {
        if (longTouchTimer_) longTouchTimer_->Stop();
        longTouchTimer_.reset();
        if (clickScale_ && scaleTwnUp_) {
            scaleTwnDown_->Pause();
            scaleTwnUp_->Restart();
        }
    }));
}

UIEventTrigger& UIEventTrigger::SetLongTouch(std::function<void()> callback, float duration) {
    longTouchCb_ = std::move(callback);
    longTouchDuration_ = duration;
    EnsureInternalTriggers();
    return *this;
}

UIEventTrigger& UIEventTrigger::AddClickScale() {
    clickScale_ = true;
    EnsureInternalTriggers();
    if (!scaleTwnDown_) {
        engine::ObjectHandle h = go_;
        auto get = [h] {
            auto* o = h.Get();
            return o ? o->Rect().LocalScale().x : 1.f;
        };
        auto set = [h](float s) {
            if (auto* o = h.Get()) o->Rect().SetLocalScale({s, s, o->Rect().LocalScale().z});
        };
        auto& tm = UITweens();
        auto down = tm.To(get, set, 0.925f, 0.1f);
        down->SetAutoKill(false).SetTarget(h.Id());
        down->Pause();
        auto seq = tm.NewSequence();
        seq->Append(tm.To(get, set, 1.025f, 0.13f));
        seq->Append(tm.To(get, set, 1.f, 0.12f));
        seq->SetAutoKill(false).SetTarget(h.Id());
        seq->Pause();
        scaleTwnDown_ = down;
        scaleTwnUp_ = seq;
    }
    return *this;
}
UIEventTrigger& UIEventTrigger::RemoveClickScale() {
    clickScale_ = false;
    return *this;
}
UIEventTrigger& UIEventTrigger::SetSprite(const std::string& path, bool nativeSize) {
    if (uiImg_) uiImg_->SetSprite(path, nativeSize);
    return *this;
}
UIEventTrigger& UIEventTrigger::SetText(const std::string& text) {
    if (uiTxt_) uiTxt_->SetText(text);
    return *this;
}
UIEventTrigger& UIEventTrigger::SetColor(engine::Color color, std::optional<float> alpha) {
    if (uiImg_) uiImg_->SetColor(color, alpha);
    if (uiTxt_) uiTxt_->SetColor(color, alpha);
    return *this;
}
UIEventTrigger& UIEventTrigger::SetColor(const std::string& html, std::optional<float> alpha) {
    if (uiImg_) uiImg_->SetColor(html, alpha);
    if (uiTxt_) uiTxt_->SetColor(html, alpha);
    return *this;
}
UIEventTrigger& UIEventTrigger::SetMaterial(const engine::Material& material) {
    if (uiImg_) uiImg_->SetMaterial(material);
    if (uiTxt_) uiTxt_->SetMaterial(material);
    return *this;
}
UIEventTrigger& UIEventTrigger::SetAlphaHit(float threshold) {
    if (uiImg_ && uiImg_->img()) uiImg_->img()->alphaHitThreshold = threshold;
    return *this;
}
UIEventTrigger& UIEventTrigger::SetRaycastTarget(bool on) {
    if (uiImg_) uiImg_->SetRaycastTarget(on);
    if (uiTxt_) uiTxt_->SetRaycastTarget(on);
    return *this;
}
void UIEventTrigger::OnDestroy() {
    if (uiImg_) uiImg_->OnDestroy();
    if (uiTxt_) uiTxt_->OnDestroy();
    if (longTouchTimer_) longTouchTimer_->Stop();
    longTouchTimer_.reset();
    if (scaleTwnDown_) scaleTwnDown_->Kill();
    if (scaleTwnUp_) scaleTwnUp_->Kill();
    scaleTwnDown_.reset();
    scaleTwnUp_.reset();
}

}  // namespace ui
