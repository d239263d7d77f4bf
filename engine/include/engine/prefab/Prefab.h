#pragma once
// Layouts: JSON files describing an object tree (see engine/prefab/FORMAT.md). A loaded layout
// is a template tree kept outside the scene; instantiating clones it. Errors name the file
// and the JSON pointer of the offending value.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace engine {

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

class PrefabLoader {
public:
    PrefabLoader();
    ~PrefabLoader();
    PrefabLoader(const PrefabLoader&) = delete;
    PrefabLoader& operator=(const PrefabLoader&) = delete;

    // The layout at an asset path (cached while a handle lives). Null with `error` set (and
    // logged) when it cannot be read or is not a valid layout.
    std::shared_ptr<const Prefab> Load(const std::string& path, std::string* error = nullptr);
    // Parses layout text; `file` names it in errors. Nested layouts load through the store.
    std::shared_ptr<const Prefab> Parse(const std::string& text, const std::string& file, std::string& error);
    // Load + Instantiate; null when the layout cannot be loaded.
    GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);

    // The component type names a layout may use.
    static std::vector<std::string> ComponentTypes();

private:
    std::shared_ptr<const Prefab> LoadNested(const std::string& path, std::string& error);
    std::map<std::string, std::weak_ptr<const Prefab>> cache_;
    std::vector<std::string> loading_;  // nesting stack, to refuse cycles
};

}  // namespace engine
