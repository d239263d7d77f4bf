#pragma once
// Base of every engine control. A component lives on one GameObject, which owns it.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/input/PointerEvent.h"
#include "engine/scene/Math.h"

namespace engine {

class GameObject;
class RectTransform;
class Graphic;
class LayoutSource;
class LayoutGroup;

// What a component is, for the per-frame walks that must not pay for dynamic_cast.
enum ComponentKind : std::uint32_t {
    KindGraphic = 1, KindCanvas = 2, KindCanvasGroup = 4, KindRectMask = 8,
    KindLayoutGroup = 16, KindLayoutSource = 32, KindSizeFitter = 64, KindLayoutElement = 128,
};
using ObjectId = std::uint64_t;
// Old object id → new object id, filled while a tree is cloned.
using CloneMap = std::unordered_map<ObjectId, ObjectId>;

class Component {
public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    RectTransform& rectTransform() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    virtual const char* TypeName() const = 0;
    virtual std::uint32_t Kinds() const { return 0; }
    virtual Graphic* AsGraphic() { return nullptr; }
    virtual const LayoutSource* AsLayoutSource() const { return nullptr; }
    virtual LayoutGroup* AsLayoutGroup() { return nullptr; }
    virtual std::unique_ptr<Component> Clone() const = 0;
    // After a clone: points references into the cloned tree where they pointed into the source.
    virtual void Remap(const CloneMap&) {}

    // Lifecycle; Awake runs the first time the object is active in the hierarchy.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    // Components that need Update/LateUpdate say so, the others cost nothing per frame.
    virtual bool WantsUpdate() const { return false; }

    // Pointer events this component handles (EventBit mask) and the handler.
    virtual std::uint32_t HandledEvents() const { return 0; }
    virtual void OnEvent(EventKind, PointerEventData&) {}

protected:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;  // OnEnable ran without a matching OnDisable
};

// Clone by copy construction; `D` must be copyable.
template <class D, class Base = Component>
class ComponentOf : public Base {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<D>(static_cast<const D&>(*this)); }
};

}  // namespace engine
