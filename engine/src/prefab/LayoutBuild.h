#pragma once
// The state of one layout being read: its file, the object references waiting for the whole
// tree, and the loader for nested layouts.
#include <functional>
#include <string>
#include <vector>

#include "engine/prefab/LayoutFields.h"

namespace engine {

class PrefabLoader;

struct LayoutBuild {
    struct Ref {
        std::string pointer, path;
        std::function<std::string(GameObject*)> set;
    };
    std::string file;
    std::vector<Ref> refs;
    PrefabLoader* loader = nullptr;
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
