#pragma once
// UI helpers: the keyed input lock with its safety timer, screen-shape tests and fit factors,
// safe-area insets, coordinate conversions, widget cloning, immediate layout refresh and the
// touch pass-through shortcuts.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"

namespace frame {
class Timer;
}

namespace ui {

class UIComponent;

// The device's screen as the UI sees it, in pixels; safe is the safe rectangle (origin bottom-left).
struct ScreenInfo {
    float width = 1080, height = 1920;
    engine::Rect safe{0, 0, 1080, 1920};
    bool iOS = false;
};

class UIUtil {
public:
    static constexpr float kLockTimeout = 10.f;
    static constexpr const char* kButtonScaleAnim = "Assets/App/Res/Framework/Anim/ButtonScale.controller";

    // ---- input lock
    static void DisableES(const std::string& key);
    static void EnableES(const std::string& key, bool force = false);
    static const std::map<std::string, int>& EsDisableDic();
    static bool IsInputLocked() { return !EsDisableDic().empty(); }

    // ---- screen
    // Sets the screen the shape tests and fit factors use and forgets the cached answers (the
    // panel manager calls it from Initialize with the display's size).
    static void SetScreen(const ScreenInfo& screen);
    static const ScreenInfo& Screen();
    static bool IsLandScape();
    static bool IsPad();
    static bool IsLongPhone();
    static float GetFitScale();
    static engine::Vec2 GetFitV2();
    // Pure forms of the same rules, for any screen.
    static bool IsPadShape(float width, float height, bool landscape);
    static bool IsLongPhoneShape(float width, float height, bool landscape);
    static float FitScaleFor(float width, float height, bool landscape);
    static engine::Vec2 FitV2For(float width, float height, bool landscape);

    static engine::Vec2 SafeArea();
    static void SetSafeAreaInsets(engine::Vec2 insets);
    // Insets in UI units from the screen's safe rectangle and the UI root's size.
    static engine::Vec2 ComputeSafeArea(const ScreenInfo& screen, engine::Vec2 rootSize, bool landscape);
    // Every rectangle named "safe" inside the object (inactive ones included).
    static void SetSafeArea(engine::GameObject& go);
    static void SetSafeArea(engine::RectTransform& rect);

    // ---- coordinates
    // A viewport point (0..1 over the screen) to UI units centred on the root.
    static engine::Vec2 ViewportToUIPos(engine::Vec2 viewport);
    // Our UI camera maps the reference space straight onto the screen, so a world position's
    // viewport point is its place in the root.
    static engine::Vec2 WorldToUIPos(engine::Vec3 worldPos);
    static engine::Vec2 GetUIRefLocalPos(const UIComponent& targetUI, const UIComponent& refUI);

    // ---- objects
    // A copy of the widget's object under parent (null: beside the original), wrapped in a new T.
    template <class T>
    static std::unique_ptr<T> Clone(const UIComponent& component, engine::GameObject* parent = nullptr);
    template <class T>
    static std::unique_ptr<T> Clone(const UIComponent& component, const UIComponent& parent);
    static engine::GameObject* CloneObject(const UIComponent& component, engine::GameObject* parent);
    static void RefreshLayoutImmediately(const UIComponent& component);

    static void SetUtpOnClick(UIComponent& uiComponent, std::function<void()> callback);
    static void SetUtpOnPointerDownUp(UIComponent& uiComponent, std::function<void()> downCb,
                                      std::function<void()> upCb);
};

}  // namespace ui

#include "ui/UIComponent.h"

namespace ui {

template <class T>
std::unique_ptr<T> UIUtil::Clone(const UIComponent& component, engine::GameObject* parent) {
    engine::GameObject* copy = CloneObject(component, parent);
    return copy ? std::make_unique<T>(*copy) : nullptr;
}

template <class T>
std::unique_ptr<T> UIUtil::Clone(const UIComponent& component, const UIComponent& parent) {
    return Clone<T>(component, parent.gameObject());
}

}  // namespace ui
