#pragma once
// The base of every widget wrapper (and of panels, sub-components and the mask): the wrapped
// object, its rectangle and the layout-side UIBehaviour on it. It holds the object by a checked
// handle, so a wrapper whose object is gone answers null instead of dangling.
#include <memory>
#include <string>

#include "engine/scene/AnimationCurve.h"
#include "engine/scene/GameObject.h"

namespace ui {

class UIBehaviour;

class UIComponent {
public:
    UIComponent() = default;
    explicit UIComponent(engine::GameObject& go) { Bind(go); }
    virtual ~UIComponent() = default;
    UIComponent(const UIComponent&) = delete;
    UIComponent& operator=(const UIComponent&) = delete;

    // Tear-down: release timers, tweens and listeners. Called once by the owner.
    virtual void OnDestroy() {}

    // Wraps an object: stores it and finds its UIBehaviour.
    void Bind(engine::GameObject& go);
    engine::GameObject* gameObject() const { return go_.Get(); }
    engine::ObjectHandle Handle() const { return go_; }
    engine::RectTransform* rectTransform() const;
    UIBehaviour* uiBehaviour() const;

    // Lookups through this object's own UIBehaviour; null when it has none.
    template <class T>
    T* GetUI(const std::string& uiName) const;
    template <class T>
    std::shared_ptr<const T> GetRes(const std::string& resName) const;
    const engine::AnimationCurve* GetResCurve(const std::string& resName) const;

    UIComponent& SetActive(bool active);
    // Alpha as a fade (TwnFade) sees it: the canvas group when the object has one (a button and
    // its label together), else its own picture or text.
    UIComponent& SetAlpha(float alpha);
    UIComponent& Show() { return SetActive(true); }
    UIComponent& Hide() { return SetActive(false); }
    bool GetActive() const;

    UIComponent& Pos(engine::Vec2 pos);
    UIComponent& PosX(float x);
    UIComponent& PosY(float y);
    engine::Vec2 GetPos() const;
    UIComponent& LocalPos(engine::Vec3 pos);
    engine::Vec3 GetLocalPos() const;
    UIComponent& WorldPos(engine::Vec3 pos);
    engine::Vec3 GetWorldPos() const;
    UIComponent& Rotation(float x, float y, float z);
    UIComponent& Rotation(engine::Vec3 euler) { return Rotation(euler.x, euler.y, euler.z); }
    UIComponent& RotationZ(float z) { return Rotation(0, 0, z); }
    UIComponent& Anchors(engine::Vec2 min, engine::Vec2 max);
    UIComponent& Offset(engine::Vec2 min, engine::Vec2 max);
    UIComponent& Pivot(engine::Vec2 pivot);
    UIComponent& Scale(engine::Vec3 scale);
    UIComponent& Scale(engine::Vec2 xy) { return Scale(engine::Vec3(xy, 1)); }
    UIComponent& ScaleX(float x);
    UIComponent& ScaleY(float y);
    engine::Vec3 GetScale() const;
    // Grows or shrinks the rectangle around its pivot.
    UIComponent& Size(engine::Vec2 size);
    UIComponent& SizeX(float x);
    UIComponent& SizeY(float y);
    engine::Vec2 GetSize() const;
    UIComponent& SetParent(engine::GameObject* parent, bool stay);
    UIComponent& SetParent(const UIComponent& parent, bool stay) { return SetParent(parent.gameObject(), stay); }
    UIComponent& SetAsFirstSibling();
    UIComponent& SetAsLastSibling();

    template <class T>
    T* GetComponent() const {
        auto* go = gameObject();
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* AddComponent() {
        auto* go = gameObject();
        return go ? &go->AddComponent<T>() : nullptr;
    }
    template <class T>
    T* CheckAndAddComponent() {
        auto* go = gameObject();
        return go ? &go->GetOrAddComponent<T>() : nullptr;
    }
    template <class T>
    UIComponent& RemoveComponent() {
        if (auto* go = gameObject()) go->RemoveComponent<T>();
        return *this;
    }
    // Destroys every child object at once, from the last to the first.
    UIComponent& RemoveAllChildren();

protected:
    // Listeners installed on engine controls hold this token weakly and do nothing once the
    // wrapper is gone.
    std::weak_ptr<int> AliveToken() const { return alive_; }
    // A listener that runs fn only while this wrapper lives.
    template <class Fn>
    auto Guarded(Fn fn) const {
        return [alive = AliveToken(), fn = std::move(fn)](auto&&... args) {
            if (!alive.lock()) return;
            fn(std::forward<decltype(args)>(args)...);
        };
    }
    engine::ObjectHandle go_;

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace ui

#include "ui/UIBehaviour.h"

namespace ui {

template <class T>
T* UIComponent::GetUI(const std::string& uiName) const {
    UIBehaviour* b = uiBehaviour();
    return b ? b->GetUI<T>(uiName) : nullptr;
}

template <class T>
std::shared_ptr<const T> UIComponent::GetRes(const std::string& resName) const {
    UIBehaviour* b = uiBehaviour();
    return b ? b->GetRes<T>(resName) : nullptr;
}

}  // namespace ui
