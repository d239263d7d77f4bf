/*
 * Objects own their children and components, and changes to that tree become Awake, OnEnable,
 * OnDisable and OnDestroy calls. SetActive and SetParent end in RefreshActive, which derives the
 * effective state from the parent's and hands it down, while Attach and Detach deal with a single
 * component. EnableComponent and DisableComponent keep the flags that pair the notifications. The
 * world holds the roots and the id table and is told of structural edits through Touch.
 * ObjectHandle stores an id and looks it up again on use.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/Context.h"
#include "engine/scene/World.h"

namespace engine {

RectTransform& Component::rectTransform() const { return owner_->Rect(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object the flag alone changes; RefreshActive sends OnEnable later if it is
    // still set.
    if (!owner_ || !owner_->ActiveInHierarchy()) return;
    if (enabled)
        owner_->EnableComponent(*this);
    else
        owner_->DisableComponent(*this);
}

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    id_ = world.Register(this);
}

GameObject::~GameObject() {
    // Members would otherwise be destroyed after this body, so they are cleared here while the id
    // can still be looked up.
    children_.clear();
    components_.clear();
    world_->Unregister(id_);
}

bool GameObject::IsTemplateTree() const {
    // CreateTemplate marks the root alone, so the answer is read at the top of the tree.
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->template_;
}

void GameObject::EnableComponent(Component& c) {
    if (!c.awoken_) {
        // Set before the call, so that an Awake which toggles its own component does not run a
        // second time.
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have disabled it or the object.
    if (c.enabled_ && activeInHierarchy_ && !c.enabledNotified_) {
        c.enabledNotified_ = true;
        c.OnEnable();
    }
}

void GameObject::DisableComponent(Component& c) {
    // Pairs OnDisable with an earlier OnEnable; a component that was not told of enabling hears
    // nothing here.
    if (c.enabledNotified_) {
        c.enabledNotified_ = false;
        c.OnDisable();
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    kinds_ |= c.Kinds();
    components_.push_back(std::move(component));
    world_->Touch();
    if (activeInHierarchy_) EnableComponent(c);
}

bool GameObject::Detach(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& c) { return c.get() == component; });
    if (it == components_.end()) return false;
    DisableComponent(*component);
    // A component that never woke, because its object was never active, gets no OnDestroy.
    if (component->awoken_) component->OnDestroy();
    components_.erase(it);
    // Rebuilt from the remaining components, since another one may share a bit with the one
    // removed.
    kinds_ = 0;
    for (auto& c : components_) kinds_ |= c->Kinds();
    world_->Touch();
    return true;
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !template_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Index loops: a handler may add components.
        for (size_t i = 0; i < components_.size(); ++i) {
            if (now)
                EnableComponent(*components_[i]);
            else
                DisableComponent(*components_[i]);
        }
    }
    // Passes the field and not the local value, because a handler above may have called SetActive
    // on this object.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->Touch();
    // A root has no parent to ask, so rooted_ stands in: true in the world's root list, false for
    // a template or detached object.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : rooted_;
    RefreshActive(parentActive);
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    int from = SiblingIndex();
    // SiblingIndex also answers 0 when the object is not in the list, so the entry itself is
    // checked.
    if (from >= static_cast<int>(list.size()) || list[from].get() != this) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == from) return;
    auto owned = std::move(list[from]);
    list.erase(list.begin() + from);
    // The index counts places after the removal: moving A to 2 in A, B, C leaves B, C, and the
    // insert gives B, C, A.
    list.insert(list.begin() + index, std::move(owned));
    world_->Touch();
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    // Moving an object under itself or its own descendant would make a cycle that owns itself.
    if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(*this))) return;
    // Read before the move, since the matrix is built through the current parents.
    Affine world = rect_.WorldMatrix();
    Vec3 worldScale = rect_.LocalScale();
    std::unique_ptr<GameObject> self = world_->TakeFromParent(*this);
    if (!self) return;
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        world_->AddRoot(std::move(self));
    }
    if (worldPositionStays) {
        Vec2 p = world.Apply({0, 0});
        rect_.SetWorldPosition(Vec3(p, rect_.LocalPosition().z));
        // Undo the parent's scale so the object keeps its size on screen (axis-aligned parents).
        Affine pm = parent ? parent->Rect().WorldMatrix() : Affine{};
        float sx = std::sqrt(pm.a * pm.a + pm.b * pm.b), sy = std::sqrt(pm.c * pm.c + pm.d * pm.d);
        float wx = std::sqrt(world.a * world.a + world.b * world.b), wy = std::sqrt(world.c * world.c + world.d * world.d);
        // A world scale of 2 under a parent scale of 4 becomes a local 0.5. A parent scaled to
        // almost zero is skipped to avoid dividing by it.
        if (sx > 1e-6f && sy > 1e-6f) rect_.SetLocalScale({wx / sx, wy / sy, worldScale.z});
    }
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : rooted_;
    RefreshActive(parentActive);
    world_->Touch();
}

// Walks relative to this object, taking the first child with a matching name and not trying later
// namesakes. An empty path gives this object, and ".." above the root gives null.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (seg.empty() || seg == ".") continue;
        if (seg == "..") {
            cur = cur->parent_;
            continue;
        }
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == seg) {
                next = c.get();
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::FindDescendant(std::string_view name, bool includeInactive) const {
    for (auto& c : children_) {
        // Tests the child's own flag, so an inactive child hides its whole subtree, whatever the
        // state of this object.
        if (!includeInactive && !c->activeSelf_) continue;
        if (c->name_ == name) return c.get();
        if (GameObject* found = c->FindDescendant(name, includeInactive)) return found;
    }
    return nullptr;
}

void GameObject::FindDescendants(std::string_view name, std::vector<GameObject*>& out, bool includeInactive) const {
    for (auto& c : children_) {
        if (!includeInactive && !c->activeSelf_) continue;
        if (c->name_ == name) out.push_back(c.get());
        // Matches are searched too, so nested objects of the same name are both appended.
        c->FindDescendants(name, out, includeInactive);
    }
}

std::string GameObject::Path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

GameObject& GameObject::CreateChild(std::string name) { return world_->Create(std::move(name), this); }

namespace {
thread_local const World* t_handleWorld = nullptr;
}

// Remembers the previous world, so nested scopes on a thread unwind in order.
World::HandleScope::HandleScope(const World& world) : previous_(t_handleWorld) { t_handleWorld = &world; }
World::HandleScope::~HandleScope() { t_handleWorld = previous_; }

GameObject* ObjectHandle::Get() const {
    if (id_ == 0) return nullptr;
    // A scope's world wins over the context's. Adopt renumbers objects per world, so an id has
    // meaning only within its own world.
    const World* world = t_handleWorld;
    if (!world) {
        if (!Context::HasCurrent()) return nullptr;
        world = Context::Current().Find<World>();
    }
    if (!world) return nullptr;
    GameObject* o = world->Find(id_);
    // An object whose parent is being destroyed goes with it.
    for (GameObject* p = o; p; p = p->Parent())
        if (p->IsDestroying()) return nullptr;
    return o;
}

}  // namespace engine
