#pragma once
// The state of one layout being read: its file, the object references waiting for the whole
// tree, and the session it belongs to (the world its objects are made in, the store its assets
// come from, the loader for nested layouts).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefab/LayoutFields.h"

namespace engine {

class AssetStore;
class Prefab;
class PrefabLoader;
class World;

// One top-level read and the layouts it nests. A read on the main thread builds in the scene's
// world and shares nested layouts through the loader's cache; a read on a worker builds in a
// staging world of its own, takes nested layouts from the cache only when they are already
// there, and keeps those alive until the main thread takes its result.
struct LayoutSession {
    World* world = nullptr;
    AssetStore* store = nullptr;
    PrefabLoader* loader = nullptr;
    bool onWorker = false;
    std::vector<std::string> nesting;  // the layouts being read, outermost first (refuses cycles)
    std::vector<std::shared_ptr<const Prefab>> kept;
};

struct LayoutBuild {
    struct Ref {
        std::string pointer, path;
        std::function<std::string(GameObject*)> set;
    };
    std::string file;
    std::vector<Ref> refs;
    LayoutSession* session = nullptr;
};

// The engine's own readers, by family (one file each).
void RegisterGraphicReaders();
void RegisterControlReaders();
void RegisterLayoutReaders();
void RegisterAnimationReaders();
void RegisterUIBehaviourReader();
void RegisterEffectReaders();

// "~" and "/" escaped for a JSON pointer.
std::string EscapePointer(const std::string& key);

}  // namespace engine
