#pragma once
// Layouts: JSON files describing an object tree (see engine/prefab/FORMAT.md). A loaded layout
// is a template tree kept outside the scene; instantiating clones it. Errors name the file
// and the JSON pointer of the offending value.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace engine {

class AssetStore;

class Prefab {
public:
    ~Prefab();
    const std::string& Path() const { return path_; }
    const GameObject& Root() const { return *root_; }
    // A copy of the layout's tree under `parent` (nullptr: a new root).
    GameObject& Instantiate(GameObject* parent = nullptr) const;

private:
    friend class PrefabLoader;
    Prefab() = default;
    std::string path_;
    std::unique_ptr<GameObject> root_;
};

struct LayoutSession;

class PrefabLoader {
public:
    PrefabLoader();
    ~PrefabLoader();
    PrefabLoader(const PrefabLoader&) = delete;
    PrefabLoader& operator=(const PrefabLoader&) = delete;

    // The layout at an asset path (cached while a handle lives). Null with `error` set (and
    // logged) when it cannot be read or is not a valid layout.
    std::shared_ptr<const Prefab> Load(const std::string& path, std::string* error = nullptr);
    // The same, read and built on a worker thread. `done` runs on the main thread in the Async
    // phase of the next frame (waiting there for the worker if it has not finished), with what
    // Load would have given: the same tree, the same lines logged. Loads started together are
    // handed over in the order they were started.
    using Done = std::function<void(std::shared_ptr<const Prefab>)>;
    void LoadAsync(const std::string& path, Done done);
    // Starts reading the layout on a worker for a load to come: the first Load or LoadAsync of
    // the path takes that read (Load waits for it if it has not finished) and logs what it
    // logged. Nothing happens for a layout already loaded or being read.
    void Prefetch(const std::string& path);
    // Parses layout text; `file` names it in errors. Nested layouts load through the store.
    std::shared_ptr<const Prefab> Parse(const std::string& text, const std::string& file, std::string& error);
    // Load + Instantiate; null when the layout cannot be loaded.
    GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);

    // The component type names a layout may use.
    static std::vector<std::string> ComponentTypes();
    // The threads that build layouts for LoadAsync (none before the first).
    size_t WorkerCount() const;

    // Within a read (see LayoutBuild.h): a nested layout, from the cache or read now.
    std::shared_ptr<const Prefab> LoadNested(LayoutSession& session, const std::string& path, std::string& error);

private:
    struct Job;
    class Workers;
    std::shared_ptr<Prefab> Read(LayoutSession& session, const std::string& path, std::string& error);
    std::shared_ptr<Prefab> ParseIn(LayoutSession& session, const std::string& text, const std::string& file,
                                    std::string& error);
    std::shared_ptr<const Prefab> Cached(const std::string& path);
    void Remember(const std::string& path, const std::shared_ptr<const Prefab>& prefab);
    std::shared_ptr<const Prefab> HandOver(Job& job);
    std::shared_ptr<Job> Start(const std::string& path);
    std::shared_ptr<Job> TakePrefetched(const std::string& path);

    World* world_;
    AssetStore* store_;
    std::mutex cacheMutex_;
    std::map<std::string, std::weak_ptr<const Prefab>> cache_;
    std::mutex jobsMutex_;
    std::vector<std::weak_ptr<Job>> jobs_;  // not yet handed over
    std::map<std::string, std::shared_ptr<Job>> prefetched_;  // by path, until a load takes them
    std::unique_ptr<Workers> workers_;
};

}  // namespace engine
