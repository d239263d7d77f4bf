// The start-up steps of the game, in order. Each reports done or failed; the chain stops at a
// failed one and the player is told why.
#include "Game.h"
#include "GameEnter.h"
#include "StartUp.h"
#include "content/CfgMgr.h"
#include "content/ResMgr.h"
#include "engine/Log.h"
#include "frame/BaseUtil.h"

namespace app {
namespace {

using Report = StartChain::Report;
using Result = StartChain::Result;

void AssetPackages(Report report) {
    content::ResMgr::Initialize([report] { report(Result::Done()); },
                                [report](const std::string& why) {
                                    report(Result::Failed("the game's asset package could not be opened: " + why));
                                });
}

void GameStart(Report report) {
    if (!frame::BaseUtil::IsEditor() && frame::BaseUtil::CurEnv() != frame::BaseUtil::Environment::Release) {
        Game::CreateLogViewer();
    }
    StartUp::GameStart(StartUp::DefaultPreloads(), [report] { report(Result::Done()); });
}

void Tables(Report report) {
    if (!content::CfgMgr::Initialize()) {
        report(Result::Failed("the game's tables could not be built: " + content::CfgMgr::InitializeError()));
        return;
    }
    const cfg::Tables& tables = content::CfgMgr::Tables();
    engine::Log::Info("tables built: " + std::to_string(tables.TbQuestionConfig().DataList().size()) +
                      " questions, " + std::to_string(tables.TbLevelConfig().DataList().size()) + " levels");
    report(Result::Done());
}

void Entry(Report report) {
    GameEnter::Enter();
    report(Result::Done());
}

}  // namespace

void AddStartSteps(StartChain& chain) {
    chain.Add("asset packages", AssetPackages);
    chain.Add("game start", GameStart);
    chain.Add("tables", Tables);
    chain.Add("game entry", Entry);
}

}  // namespace app
