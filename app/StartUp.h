#pragma once
// The start-up chain from the asset packages to the built tables: ResMgr opens the package, the
// preloads and the table files are fetched, and the continuation builds the tables once all of
// them are in, then registers the common resource paths of the game entry.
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

    // The common resource path fragments the game entry registers, in order.
    static const std::vector<std::string>& CommonResPaths();

    // Starts the chain: ResMgr::Initialize, then the preloads and ResMgr::LoadAllLubanConfig, then
    // CfgMgr::Initialize. `onEntered` runs once the tables are built and the game can enter; when
    // the package or the tables fail, the failure is logged and the chain stops there.
    static void Begin(std::vector<Preload> preloads, std::function<void()> onEntered);

    // The continuation, called once per preload and once for the tables, in any order: only the
    // call that finds all the others done goes on. Returns whether this call went on.
    static bool Continue();
};

}  // namespace app
