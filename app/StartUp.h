#pragma once
// The game start of the start-up chain: the preloads and the table files are fetched together,
// and the continuation goes on once all of them are in, whatever order they complete in.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"

namespace app {

class StartUp {
public:
    // An asset loaded (asynchronously, as common) before the tables are built, and what to do with it.
    struct Preload {
        std::string path;
        std::function<void(std::shared_ptr<const engine::Bytes>)> action;
    };

    // The shared assets every run preloads: the button-press scale animation.
    static std::vector<Preload> DefaultPreloads();

    // Issues every preload and ResMgr::LoadAllLubanConfig; `onAllIn` runs once, when the last of
    // them has completed. The package must be open.
    static void GameStart(std::vector<Preload> preloads, std::function<void()> onAllIn);

    // Expects `preloads` preload completions and the table load: `onAllIn` runs from the call of
    // Continue that completes them (GameStart sets this up itself).
    static void Await(size_t preloads, std::function<void()> onAllIn);

    // The continuation, called once per preload and once for the tables, in any order: only the
    // call that finds all the others done goes on. Returns whether this call went on.
    static bool Continue();
};

}  // namespace app
