#pragma once
// A node of the scene: name, active flag, parent, ordered children (owned), components (owned),
// layer and its rectangle. Made only through World::Create or GameObject::CreateChild (the
// attaching factory), so every object has an owner from its first moment.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"

namespace engine {

class World;

class GameObject {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    ObjectId Id() const { return id_; }
    World& GetWorld() const { return *world_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Destroy was called; the object goes at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    RectTransform& Rect() { return rect_; }
    const RectTransform& Rect() const { return rect_; }

    GameObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Moves the object under another parent (nullptr: a root). worldPositionStays keeps its
    // world position, otherwise its local placement is kept.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    bool IsDescendantOf(const GameObject& ancestor) const;
    // "a/b/c" below this object; nullptr when a segment is missing (inactive ones are found).
    GameObject* Find(std::string_view path) const;
    // The first descendant (depth first) with this name.
    GameObject* FindDescendant(std::string_view name, bool includeInactive = true) const;
    void FindDescendants(std::string_view name, std::vector<GameObject*>& out, bool includeInactive = true) const;
    // "Root/child/grandchild".
    std::string Path() const;

    GameObject& CreateChild(std::string name);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T& GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return *t;
        return AddComponent<T>();
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !IsTemplateTree()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_)
            if (includeInactive || ch->activeSelf_) ch->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    bool RemoveComponent() {
        for (auto& c : components_)
            if (dynamic_cast<T*>(c.get())) return Detach(c.get());
        return false;
    }
    bool Detach(Component* component);
    // Does any component of the object have this kind?
    bool HasKind(std::uint32_t kind) const { return (kinds_ & kind) != 0; }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // An object of a template tree (a loaded layout) is never active nor updated.
    bool IsTemplateTree() const;

private:
    friend class World;
    friend class Component;
    GameObject(World& world, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);

    World* world_;
    ObjectId id_;
    std::string name_;
    int layer_ = 5;  // the UI render layer
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool template_ = false;
    bool rooted_ = false;  // one of the world's roots
    std::uint32_t kinds_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform rect_{*this};
};

// A checked reference to an object: an id the world looks up, so it never dangles.
class ObjectHandle {
public:
    ObjectHandle() = default;
    explicit ObjectHandle(const GameObject* o) : id_(o ? o->Id() : 0) {}
    explicit ObjectHandle(ObjectId id) : id_(id) {}
    ObjectId Id() const { return id_; }
    // The object, or nullptr once it is destroyed (or pending destruction when live is asked).
    GameObject* Get() const;
    GameObject* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectHandle&) const = default;
    void Remap(const CloneMap& map) {
        auto it = map.find(id_);
        if (it != map.end()) id_ = it->second;
    }

private:
    ObjectId id_ = 0;
};

// A checked reference to a component: its object's handle plus the type.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(const T* c) : obj_(c ? &c->gameObject() : nullptr) {}  // NOLINT: implicit on purpose
    T* Get() const {
        GameObject* o = obj_.Get();
        return o ? o->GetComponent<T>() : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectHandle Object() const { return obj_; }
    void SetObject(ObjectHandle h) { obj_ = h; }
    void Remap(const CloneMap& map) { obj_.Remap(map); }

private:
    ObjectHandle obj_;
};

}  // namespace engine
