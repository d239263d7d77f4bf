/*
 * Owns the root objects, gives out ids and drives components through the frame. Create, Clone and
 * Adopt bring objects in, each finishing the links between them before it can wake or hand over
 * anything. Destroy marks an object and queues it, and the end-of-frame flush tells its components
 * and listeners before freeing the tree. Update and LateUpdate walk a snapshot of the live
 * components, checking every entry again because earlier steps may have removed it.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/Context.h"
#include "engine/Log.h"

namespace engine {

namespace {
// Made with the world and torn down before every other service: the scene's objects go while
// everything their components may call on the way out still lives.
struct SceneTeardown {
    static constexpr Teardown kTeardown = Teardown::First;
    ~SceneTeardown() {
        if (World* w = Context::Current().Find<World>()) w->DestroyAll();
    }
};
}  // namespace

World::World() {
    // Without a context there is no frame driver, so nothing calls Update or flushes the queue by
    // itself.
    if (!Context::HasCurrent()) return;
    Context::Current().Get<SceneTeardown>();
    FrameDriver& f = Context::Current().Frame();
    handlers_.push_back(f.Add(FramePhase::Update, [this] { Update(); }));
    handlers_.push_back(f.Add(FramePhase::LateUpdate, [this] { LateUpdate(); }));
    handlers_.push_back(f.Add(FramePhase::EndOfFrame, [this] { FlushDestroyed(); }));
}

// Adds no frame handlers, so its objects are not updated.
World::World(Staging) : staging_(true) {}

World::~World() {
    if (!staging_ && Context::HasCurrent())
        for (auto id : handlers_) Context::Current().Frame().Remove(id);
    // Must run while the id table still exists, because each object's destructor unregisters
    // itself. It finds nothing to do if the teardown has already emptied the roots.
    DestroyAll();
}

void World::DestroyAll() {
    // The root stays findable while its components are told; one made meanwhile is not lost.
    while (!roots_.empty()) {
        GameObject* root = roots_.back().get();
        root->destroying_ = true;
        NotifyDestroyed(*root);
        // Searched again because a handler may have added or removed roots and shifted the
        // positions.
        auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; });
        if (it != roots_.end()) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            roots_.erase(it);
        }
        Touch();
    }
}

World& World::Current() { return Context::Current().Get<World>(); }

ObjectId World::Register(GameObject* o) {
    // Ids count upwards and are not reused, so an old handle finds nothing instead of a newer
    // object.
    ObjectId id = nextId_++;
    objects_[id] = o;
    return id;
}

void World::Unregister(ObjectId id) { objects_.erase(id); }

GameObject* World::Find(ObjectId id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second;
}

GameObject& World::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> o(new GameObject(*this, std::move(name)));
    GameObject& ref = *o;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(std::move(o));
        // Comes after linking, so that Awake already sees the parent. Under an inactive parent the
        // new object stays asleep.
        ref.RefreshActive(parent->activeInHierarchy_);
    } else {
        AddRoot(std::move(o));
        ref.RefreshActive(true);
    }
    Touch();
    return ref;
}

// Moves a tree built on another world to this one, giving it new ids. A root 5 with children 6 and
// 7 becomes 101, 102 and 103 if 101 is next.
void World::Adopt(GameObject& templateRoot) {
    CloneMap map;
    std::vector<GameObject*> objects;
    std::vector<GameObject*> stack{&templateRoot};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        objects.push_back(o);
        if (o->world_ != this) {
            o->world_->Unregister(o->id_);
            const ObjectId id = Register(o);
            map[o->id_] = id;
            o->id_ = id;
            o->world_ = this;
        }
        // Reversed, so ids follow the tree's order as a build on this world gives them.
        for (size_t i = o->children_.size(); i-- > 0;) stack.push_back(o->children_[i].get());
    }
    // A second pass, since a component may refer to an object later in the tree whose new id was
    // not known during the first.
    for (GameObject* o : objects)
        for (auto& c : o->components_) c->Remap(map);
    Touch();
}

std::unique_ptr<GameObject> World::CreateTemplate(std::string name) {
    std::unique_ptr<GameObject> o(new GameObject(*this, std::move(name)));
    // Keeps RefreshActive from waking the tree. The template is not put among the roots, so the
    // caller owns it.
    o->template_ = true;
    return o;
}

void World::AddRoot(std::unique_ptr<GameObject> o) {
    o->rooted_ = true;
    o->parent_ = nullptr;
    roots_.push_back(std::move(o));
}

// Hands ownership to the caller, or null if the object is in no list, as with a template root. The
// old parent_ pointer stays until the caller sets a new one.
std::unique_ptr<GameObject> World::TakeFromParent(GameObject& o) {
    auto& list = o.parent_ ? o.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &o; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    owned->rooted_ = false;
    return owned;
}

void World::Destroy(GameObject& object) {
    if (object.destroying_) return;
    // Handles give null from here on, though the object itself lives until the flush.
    object.destroying_ = true;
    pending_.emplace_back(object.Id());
    Touch();
}

// Goes children first, and disables all of an object's components before the first OnDestroy, so
// none is still enabled when a sibling is torn down.
void World::NotifyDestroyed(GameObject& o) {
    for (auto& c : o.children_) NotifyDestroyed(*c);
    for (auto& c : o.components_) o.DisableComponent(*c);
    for (auto& c : o.components_)
        if (c->awoken_) c->OnDestroy();
    // A copy, so a listener may add or remove listeners while it is being called.
    auto listeners = destroyListeners_;
    for (auto& [id, l] : listeners) l(o.Id());
}

void World::DestroyImmediate(GameObject& object) {
    object.destroying_ = true;
    NotifyDestroyed(object);
    // Unlinked before it is freed, so the destructor runs on an object the tree no longer lists.
    // References to it are invalid after this call.
    std::unique_ptr<GameObject> owned = TakeFromParent(object);
    owned.reset();
    Touch();
}

void World::FlushDestroyed() {
    // Destroying may queue more (OnDestroy of a component destroying another object).
    for (int round = 0; !pending_.empty() && round < 16; ++round) {
        auto batch = std::move(pending_);
        pending_.clear();
        for (ObjectHandle h : batch) {
            // Looks up the raw id because the handle's Get gives null for an object marked as
            // being destroyed.
            GameObject* o = Find(h.Id());
            if (!o) continue;  // already gone with a destroyed parent
            // A parent queued in the same batch takes its children with it.
            bool parentQueued = false;
            for (GameObject* p = o->parent_; p; p = p->parent_)
                if (p->destroying_) parentQueued = true;
            if (parentQueued) continue;
            DestroyImmediate(*o);
        }
    }
}

int World::AddDestroyListener(DestroyListener listener) {
    destroyListeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void World::RemoveDestroyListener(int id) {
    std::erase_if(destroyListeners_, [id](auto& p) { return p.first == id; });
}

void World::CollectUpdatable(GameObject& o, std::vector<Component*>& out) {
    // Returning here also leaves out everything below an inactive or dying object.
    if (!o.activeInHierarchy_ || o.destroying_) return;
    for (auto& c : o.components_)
        if (c->enabled_ && c->WantsUpdate()) out.push_back(c.get());
    for (auto& ch : o.children_) CollectUpdatable(*ch, out);
}

void World::ForEachLiveUpdatable(const std::function<void(Component&)>& step) {
    updateScratch_.clear();
    for (auto& r : roots_) CollectUpdatable(*r, updateScratch_);
    // Components added during the pass are not in this snapshot and wait for the next one.
    auto list = updateScratch_;
    std::vector<ObjectHandle> owners;
    owners.reserve(list.size());
    for (Component* c : list) owners.emplace_back(&c->gameObject());
    for (size_t i = 0; i < list.size(); ++i) {
        // A component removed or an object destroyed immediately earlier this frame is skipped.
        GameObject* o = owners[i].Get();
        if (!o || !o->ActiveInHierarchy()) continue;
        Component* c = list[i];
        bool present = false;
        // Only compares addresses, since the component may have been freed; it is used once an
        // owner's list confirms it.
        for (auto& own : o->components_) present |= own.get() == c;
        if (present && c->enabled_) step(*c);
    }
}

void World::Update() {
    ForEachLiveUpdatable([](Component& c) {
        if (!c.started_) {
            // Marked before the call, so Start runs once, directly ahead of the first Update.
            c.started_ = true;
            c.Start();
        }
        c.Update();
    });
}

void World::LateUpdate() {
    ForEachLiveUpdatable([](Component& c) { c.LateUpdate(); });
}

GameObject* World::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name_ != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // Does not stop at the first root of that name: if the rest of the path fails there, the
        // next namesake is tried.
        if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::unique_ptr<GameObject> World::CloneTree(const GameObject& src, CloneMap& map) {
    std::unique_ptr<GameObject> o(new GameObject(*this, src.name_));
    map[src.Id()] = o->Id();
    o->layer_ = src.layer_;
    o->activeSelf_ = src.activeSelf_;
    o->rect_ = src.rect_;
    for (auto& c : src.components_) {
        auto copy = c->Clone();
        copy->owner_ = o.get();
        // The copy starts its life afresh and gets its own Awake, Start and OnEnable. The template
        // mark is not copied either, so a clone of a template can become active.
        copy->awoken_ = copy->started_ = copy->enabledNotified_ = false;
        o->kinds_ |= copy->Kinds();
        o->components_.push_back(std::move(copy));
    }
    for (auto& ch : src.children_) {
        auto child = CloneTree(*ch, map);
        child->parent_ = o.get();
        o->children_.push_back(std::move(child));
    }
    return o;
}

GameObject& World::Clone(const GameObject& source, GameObject* parent) {
    CloneMap map;
    std::unique_ptr<GameObject> copy = CloneTree(source, map);
    std::vector<GameObject*> stack{copy.get()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Waits for the whole tree to be copied, when the map is complete, and comes before
        // RefreshActive so that Awake sees references into the copy.
        for (auto& c : o->components_) c->Remap(map);
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    GameObject& ref = *copy;
    if (parent) {
        copy->parent_ = parent;
        parent->children_.push_back(std::move(copy));
        ref.RefreshActive(parent->activeInHierarchy_);
    } else {
        AddRoot(std::move(copy));
        ref.RefreshActive(true);
    }
    Touch();
    return ref;
}

}  // namespace engine
