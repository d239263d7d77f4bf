/*
 * Keeps the UI state of one engine context (input locks, screen description, safe-area insets) and
 * derives scaling and placement values from it. SetScreen stores the raw screen data and drops the
 * cached orientation, scale and stretch, which the getters work out again when next asked. Input
 * locks are counted per key, and a timer lifts them if they are held too long. The remaining
 * helpers convert positions into UI space, clone objects and attach touch callbacks to components.
 */
#include "ui/UIUtil.h"

#include <optional>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/Layout.h"
#include "frame/Timer.h"
#include "ui/TouchComponents.h"
#include "ui/UIMgr.h"

namespace ui {
namespace {

constexpr float kPortraitPadRatio = 0.5625f;   // 9:16
constexpr float kLandscapePadRatio = 1.7777778f;  // 16:9

struct UtilState {
    // Lock count per key. A key is removed when its count runs out, so an empty map means input is
    // unlocked.
    std::map<std::string, int> esDisableDic;
    std::shared_ptr<frame::Timer> esRecoverTimer;
    ScreenInfo screen;
    // Empty until IsLandScape is first asked after SetScreen; the zeros in the next two fields
    // mark "not computed" in the same way.
    std::optional<bool> landscape;
    float fitScale = 0;
    engine::Vec2 fitV2{0, 0};
    engine::Vec2 safeArea{0, 0};
};
// The state belongs to the current engine context and is not a plain static, so locks and cached
// sizes follow the context.
UtilState& State() { return engine::Context::Current().Get<UtilState>(); }

// The event system itself holds a switch-off back until the pointer event being delivered is
// done, so a lock taken by a listener is safe.
void SwitchInput(bool on) { engine::EventSystem::Current().SetEnabled(on); }

// Last resort for a lock that was not released: the keys still held are logged with their counts
// before the map is cleared, as that is the only trace of who held them. An EnableES arriving
// later for such a key finds nothing to decrement.
void OnLockTimeout() {
    auto& s = State();
    if (s.esDisableDic.empty()) return;
    engine::Log::Error("Disable EventSystem time out!");
    for (auto& [key, count] : s.esDisableDic) engine::Log::Error(key + "," + std::to_string(count));
    SwitchInput(true);
    s.esDisableDic.clear();
}

}  // namespace

// Locks nest per key: two calls with the same key need two EnableES calls. One timer serves all
// keys and is restarted by each new lock, so the timeout counts from the latest lock, not from the
// first.
void UIUtil::DisableES(const std::string& key) {
    auto& s = State();
    s.esDisableDic[key] += 1;
    SwitchInput(false);
    if (s.esRecoverTimer)
        s.esRecoverTimer->Restart();
    else
        s.esRecoverTimer = frame::Timer::Create(kLockTimeout, [] { OnLockTimeout(); }, true, 1);
}

// With force the key is ignored and the locks of all other callers go too. Without it one count of
// this key is released, and input comes back only when no key is left. An unknown key releases
// nothing.
void UIUtil::EnableES(const std::string& key, bool force) {
    auto& s = State();
    if (force) {
        s.esDisableDic.clear();
    } else if (auto it = s.esDisableDic.find(key); it != s.esDisableDic.end()) {
        // A count of 2 drops to 1 and keeps the lock; a count of 1 removes the entry, because the
        // empty check below would be defeated by keys left at zero.
        if (it->second <= 1)
            s.esDisableDic.erase(it);
        else
            --it->second;
    }
    if (s.esDisableDic.empty()) {
        SwitchInput(true);
        if (s.esRecoverTimer) s.esRecoverTimer->Pause();
    }
}

const std::map<std::string, int>& UIUtil::EsDisableDic() { return State().esDisableDic; }

// The derived values must be cleared together with the new screen, or the getters would go on
// returning results for the old one. The safe-area insets are not touched and have to be set
// separately.
void UIUtil::SetScreen(const ScreenInfo& screen) {
    auto& s = State();
    s.screen = screen;
    s.landscape.reset();
    s.fitScale = 0;
    s.fitV2 = {0, 0};
}

const ScreenInfo& UIUtil::Screen() { return State().screen; }

bool UIUtil::IsLandScape() {
    auto& s = State();
    // The comparison is strict, so a square screen counts as portrait.
    if (!s.landscape) s.landscape = s.screen.width > s.screen.height;
    return *s.landscape;
}

// The ratio is width over height in both orientations, hence the mirrored comparisons. Portrait
// 1536x2048 gives 0.75, above 0.5625, so it is a pad; landscape 2048x1536 gives 1.33, below 1.78,
// also a pad. A portrait screen of exactly 9:16 is neither pad nor long phone.
bool UIUtil::IsPadShape(float width, float height, bool landscape) {
    float ratio = width / height;
    return landscape ? ratio < kLandscapePadRatio : ratio > kPortraitPadRatio;
}

bool UIUtil::IsLongPhoneShape(float width, float height, bool landscape) {
    float ratio = width / height;
    return landscape ? ratio > kLandscapePadRatio : ratio < kPortraitPadRatio;
}

// Picks the smaller of the two screen-to-reference ratios, so the 1080x1920 (or 1920x1080)
// reference fits whole. Portrait 1536x2048 uses the height, 2048/1920 = 1.067; portrait 1080x2400
// uses the width, 1080/1080 = 1.
float UIUtil::FitScaleFor(float width, float height, bool landscape) {
    bool pad = IsPadShape(width, height, landscape);
    if (!landscape) return pad ? height / 1920.f : width / 1080.f;
    return pad ? width / 1920.f : height / 1080.f;
}

// Tells how far the screen exceeds the scaled reference on its loose axis; the axis that set the
// scale stays 1. Portrait 1080x2400 gives (1, 1.25), and 1536x2048 gives (1.333, 1).
engine::Vec2 UIUtil::FitV2For(float width, float height, bool landscape) {
    float s = FitScaleFor(width, height, landscape);
    bool pad = IsPadShape(width, height, landscape);
    if (!landscape) return pad ? engine::Vec2(width / (s * 1080.f), 1) : engine::Vec2(1, height / (s * 1920.f));
    return pad ? engine::Vec2(1, height / (s * 1080.f)) : engine::Vec2(width / (s * 1920.f), 1);
}

bool UIUtil::IsPad() { return IsPadShape(Screen().width, Screen().height, IsLandScape()); }
bool UIUtil::IsLongPhone() { return IsLongPhoneShape(Screen().width, Screen().height, IsLandScape()); }

float UIUtil::GetFitScale() {
    auto& s = State();
    if (s.fitScale == 0) s.fitScale = FitScaleFor(s.screen.width, s.screen.height, IsLandScape());
    return s.fitScale;
}

engine::Vec2 UIUtil::GetFitV2() {
    auto& s = State();
    if (s.fitV2.x == 0 && s.fitV2.y == 0) s.fitV2 = FitV2For(s.screen.width, s.screen.height, IsLandScape());
    return s.fitV2;
}

engine::Vec2 UIUtil::SafeArea() { return State().safeArea; }
void UIUtil::SetSafeAreaInsets(engine::Vec2 insets) { State().safeArea = insets; }

engine::Vec2 UIUtil::ComputeSafeArea(const ScreenInfo& sc, engine::Vec2 rootSize, bool landscape) {
    const engine::Rect& safe = sc.safe;
    engine::Vec2 out;
    if (!landscape) {
        out.x = rootSize.y * safe.y / sc.height;
        out.y = rootSize.y * (1 - (safe.h + safe.y) / sc.height);
        if (sc.iOS && safe.y + safe.h < sc.height) out.y -= 45;
    } else {
        out.x = rootSize.x * safe.x / sc.width;
        out.y = rootSize.x * (1 - (safe.w + safe.x) / sc.width);
        if (sc.iOS && safe.x + safe.w < sc.width) out.x -= 45;
    }
    return out;
}

void UIUtil::SetSafeArea(engine::GameObject& go) {
    std::vector<engine::GameObject*> found;
    // The object itself is tested here because the search below gathers descendants.
    if (go.Name() == "safe") found.push_back(&go);
    go.FindDescendants("safe", found, true);
    for (auto* o : found) SetSafeArea(o->Rect());
}

// Both insets are positive inward distances, so the far one is negated for the max offset:
// portrait insets (80, 35) become min (0, 80) and max (0, -35). Offsets on the other axis are
// overwritten with 0.
void UIUtil::SetSafeArea(engine::RectTransform& rect) {
    engine::Vec2 sa = SafeArea();
    if (!IsLandScape()) {
        rect.SetOffsetMin({0, sa.x});
        rect.SetOffsetMax({0, -sa.y});
    } else {
        rect.SetOffsetMin({sa.x, 0});
        rect.SetOffsetMax({-sa.y, 0});
    }
}

namespace {
// Falls back to the reference size while there is no UI root, so conversions still give usable
// numbers.
engine::Vec2 RootSize() {
    if (auto* rt = UIMgr::UIRootRT()) return rt->Size();
    return {engine::ReferenceSpace::Width, engine::ReferenceSpace::Height};
}
}  // namespace

// Moves the origin from the viewport corner to the centre of the root: (0.5, 0.5) maps to (0, 0),
// and (1, 1) on a 1080x1920 root to (540, 960).
engine::Vec2 UIUtil::ViewportToUIPos(engine::Vec2 v) {
    engine::Vec2 root = RootSize();
    return {(v.x - 0.5f) * root.x, (v.y - 0.5f) * root.y};
}

// Treats x and y as reference units counted from the corner; no camera is involved and z is
// ignored.
engine::Vec2 UIUtil::WorldToUIPos(engine::Vec3 worldPos) {
    return ViewportToUIPos({worldPos.x / engine::ReferenceSpace::Width, worldPos.y / engine::ReferenceSpace::Height});
}

engine::Vec2 UIUtil::GetUIRefLocalPos(const UIComponent& targetUI, const UIComponent& refUI) {
    auto* target = targetUI.rectTransform();
    auto* ref = refUI.rectTransform();
    if (!target || !ref) return {};
    return ref->WorldToLocal(target->WorldPosition().xy());
}

// Without a parent the clone becomes a sibling of the original. Returns null when the component
// has no object.
engine::GameObject* UIUtil::CloneObject(const UIComponent& component, engine::GameObject* parent) {
    engine::GameObject* go = component.gameObject();
    if (!go) return nullptr;
    return &go->GetWorld().Clone(*go, parent ? parent : go->Parent());
}

void UIUtil::RefreshLayoutImmediately(const UIComponent& component) {
    if (auto* go = component.gameObject()) engine::LayoutRebuilder::ForceRebuild(*go);
}

// Replaces all click listeners on the component, including those added elsewhere. An empty
// callback therefore just clears them.
void UIUtil::SetUtpOnClick(UIComponent& uiComponent, std::function<void()> callback) {
    UITouchPass* utp = uiComponent.CheckAndAddComponent<UITouchPass>();
    if (!utp) return;
    utp->onClick.RemoveAll();
    if (callback) utp->onClick.Add([cb = std::move(callback)] { cb(); });
}

// Unlike SetUtpOnClick, an empty callback leaves that event's listeners as they are, so one side
// can be replaced without disturbing the other.
void UIUtil::SetUtpOnPointerDownUp(UIComponent& uiComponent, std::function<void()> downCb, std::function<void()> upCb) {
    UITouchPass* utp = uiComponent.CheckAndAddComponent<UITouchPass>();
    if (!utp) return;
    if (downCb) {
        utp->onPointerDown.RemoveAll();
        utp->onPointerDown.Add([cb = std::move(downCb)] { cb(); });
    }
    if (upCb) {
        utp->onPointerUp.RemoveAll();
        utp->onPointerUp.Add([cb = std::move(upCb)] { cb(); });
    }
}

}  // namespace ui
