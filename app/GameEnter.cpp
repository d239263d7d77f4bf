#include "GameEnter.h"

#include "adscreen/AdScreens.h"

#include "common/CommonFlyItemPanel.h"
#include "common/CommonTipPanel.h"
#include "common/FirstLoadingPanel.h"
#include "common/scene/MainScene.h"
#include "common/scene/SceneMgr.h"
#include "content/ResMgr.h"
#include "debug/GMPanel.h"
#include "frame/BaseUtil.h"
#include "meta/MetaOpeners.h"
#include "quiz/PendingLevelReward.h"
#include "quiz/QuizOpeners.h"
#include "engine/Context.h"
#include "ui/UIMgr.h"

namespace app {
namespace {

struct GameEnterState {
    std::function<void()> attributionStart;
};

GameEnterState& State() { return engine::Context::Current().Get<GameEnterState>(); }

template <class Panel>
void Prefetch() {
    content::ResMgr::PrefetchLayout(Panel().PrefabPath());
}

}  // namespace

const std::vector<std::string>& GameEnter::CommonResPaths() {
    static const std::vector<std::string> paths{"/Panel/", "/Battle/", "/BibleFrame/", "/Big/", "/Pray/", "/Sound/"};
    return paths;
}

void GameEnter::SetAttributionStart(std::function<void()> start) { State().attributionStart = std::move(start); }

void GameEnter::Enter() {
    for (const std::string& path : CommonResPaths()) content::ResMgr::AddCommonResPath(path);
    if (State().attributionStart) State().attributionStart();

    // The always-present pieces first, then the loading screen, which loads the scene.
    ui::UIMgr::CreatePanel<common::CommonFlyItemPanel>();
    ui::UIMgr::CreatePanel<common::CommonTipPanel>();
    // The testers' tools float over everything in Develop and Beta; a player never sees them.
    if (frame::BaseUtil::IsDebug()) ui::UIMgr::CreatePanel<debug::GMPanel>();
    // A reward the last result screen could not pay (the game was closed there) is paid now.
    quiz::PendingLevelReward::PayLeftOver();
    auto loading = std::make_shared<common::FirstLoadingPanel::Params>();
    loading->loadScene = [] { common::SceneMgr::LoadScene<common::MainScene>(); };
    ui::UIMgr::CreatePanel<common::FirstLoadingPanel>(loading);
}

void GameEnter::PrefetchLayouts() {
    // The panels of Enter, in its order.
    Prefetch<common::CommonFlyItemPanel>();
    Prefetch<common::CommonTipPanel>();
    if (frame::BaseUtil::IsDebug()) Prefetch<debug::GMPanel>();
    Prefetch<common::FirstLoadingPanel>();
}

void GameEnter::InstallOpeners() {
    // Each screen that a lower folder opens installs its opener here, one line each:
    //     common::opener::MainPanel.Install<MainPanel>();
    quiz::InstallQuizScreens();
    meta::InstallMetaScreens();
    adscreen::InstallAdScreens();
}

}  // namespace app
