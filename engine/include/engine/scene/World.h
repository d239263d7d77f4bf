#pragma once
// The scene: owns the root objects, hands out ids, finds objects by id and path, defers
// destruction to the end of the frame and broadcasts Update/LateUpdate to components.
// A Context service: `engine::Context::Current().Get<engine::World>()`.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/FrameDriver.h"
#include "engine/scene/GameObject.h"

namespace engine {

class World {
public:
    World();
    // A world of templates only, tied to no context and no frame: a layout is built in one on a
    // worker thread, then moved into the scene's world with Adopt on the main thread.
    struct Staging {};
    explicit World(Staging);
    ~World();

    // While one lives on a thread, handles read there resolve in its world instead of the
    // context's: a layout built in a staging world on a worker follows its own references (its
    // readers may, as they do on the main thread).
    class HandleScope {
    public:
        explicit HandleScope(const World& world);
        ~HandleScope();
        HandleScope(const HandleScope&) = delete;
        HandleScope& operator=(const HandleScope&) = delete;

    private:
        const World* previous_;
    };
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();

    // The attaching factory: a new object under `parent`, or a new root.
    GameObject& Create(std::string name, GameObject* parent = nullptr);
    // A tree outside the scene (a loaded layout's template): never active, never updated.
    std::unique_ptr<GameObject> CreateTemplate(std::string name);

    // Moves a template tree made in a staging world into this one: each object gets an id of this
    // world and the references between its objects follow, as a clone's do. Main thread only,
    // once nothing uses the staging world any more.
    void Adopt(GameObject& templateRoot);

    // Deferred to the end of the frame; the object stays findable until then but handles to
    // it already answer nothing.
    void Destroy(GameObject& object);
    // At once. Only where no callback of the object or its children can be on the stack.
    void DestroyImmediate(GameObject& object);
    // Every object of the scene at once, children first, each component told. The context does
    // this before it destroys any service, since OnDestroy may call any of them; templates (and
    // the world's registry that they use) stay until the world itself goes.
    void DestroyAll();
    // Runs the deferred destructions (the EndOfFrame phase does this).
    void FlushDestroyed();
    size_t PendingDestroyCount() const { return pending_.size(); }

    // A deep copy of the object and its children under `parent` (nullptr: a root), with the
    // references between objects of the copied tree pointing into the copy.
    GameObject& Clone(const GameObject& source, GameObject* parent);

    GameObject* Find(ObjectId id) const;
    // "Root/child/…" from the roots; nullptr when not found.
    GameObject* FindByPath(std::string_view path) const;
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }

    // Called with the id of every object as it is destroyed (the tween manager kills its tweens).
    using DestroyListener = std::function<void(ObjectId)>;
    int AddDestroyListener(DestroyListener listener);
    void RemoveDestroyListener(int id);

    void Update();
    void LateUpdate();
    // Changes whenever an object is created, moved, destroyed or (de)activated.
    std::uint64_t Revision() const { return revision_; }
    void Touch() { ++revision_; }
    size_t ObjectCount() const { return objects_.size(); }

private:
    friend class GameObject;
    ObjectId Register(GameObject* o);
    void Unregister(ObjectId id);
    void AddRoot(std::unique_ptr<GameObject> o);
    std::unique_ptr<GameObject> TakeFromParent(GameObject& o);
    void NotifyDestroyed(GameObject& o);
    void CollectUpdatable(GameObject& o, std::vector<Component*>& out);
    std::unique_ptr<GameObject> CloneTree(const GameObject& src, CloneMap& map);

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::unordered_map<ObjectId, GameObject*> objects_;
    std::vector<ObjectHandle> pending_;
    std::vector<std::pair<int, DestroyListener>> destroyListeners_;
    int nextListener_ = 1;
    ObjectId nextId_ = 1;
    std::uint64_t revision_ = 0;
    bool staging_ = false;
    std::vector<FrameDriver::HandlerId> handlers_;
    std::vector<Component*> updateScratch_;

    // Runs step on every enabled updatable component of an active object, skipping those removed
    // or destroyed earlier in the same pass.
    void ForEachLiveUpdatable(const std::function<void(Component&)>& step);
};

}  // namespace engine
