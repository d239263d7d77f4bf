#include "GameEnter.h"

#include "content/ResMgr.h"
#include "engine/Context.h"

namespace app {
namespace {

struct GameEnterState {
    std::function<void()> attributionStart;
};

GameEnterState& State() { return engine::Context::Current().Get<GameEnterState>(); }

}  // namespace

const std::vector<std::string>& GameEnter::CommonResPaths() {
    static const std::vector<std::string> paths{"/Panel/", "/Battle/", "/BibleFrame/", "/Big/", "/Pray/", "/Sound/"};
    return paths;
}

void GameEnter::SetAttributionStart(std::function<void()> start) { State().attributionStart = std::move(start); }

void GameEnter::Enter() {
    for (const std::string& path : CommonResPaths()) content::ResMgr::AddCommonResPath(path);
    if (State().attributionStart) State().attributionStart();
}

}  // namespace app
