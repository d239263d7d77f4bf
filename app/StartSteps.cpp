// The start-up steps of the game, in order. Each reports done or failed; the chain stops at a
// failed one and the player is told why.
#include "Game.h"
#include "GameEnter.h"
#include "StartUp.h"
#include "ads/AdMgr.h"
#include "analytics/AnalyticsUpload.h"
#include "analytics/AppAnalyticsMgr.h"
#include "analytics/AttributionMgr.h"
#include "analytics/InstallReferrerHelper.h"
#include "analytics/LogMgr.h"
#include "analytics/SEMgr.h"
#include "analytics/SocialSdkMgr.h"
#include "analytics/TDAMgr.h"
#include "content/CfgMgr.h"
#include "device/LocalNotifyMgr.h"
#include "device/PermissionMgr.h"
#include "content/ResMgr.h"
#include "engine/Log.h"
#include "frame/BaseUtil.h"
#include "player/Bag.h"

namespace app {
namespace {

using Report = StartChain::Report;
using Result = StartChain::Result;

// The callback carries no answer, so a refusal looks the same as a grant here and neither fails
// the step.
void Permissions(Report report) {
    PermissionMgr::Init([report] { report(Result::Done()); });
}

void AssetPackages(Report report) {
    // Layout prefetching is issued from the success callback, once the package is open, and before
    // the report, so it is under way before the chain can move on.
    content::ResMgr::Initialize(
        [report] {
            // Read on the layout workers while the steps before the entry run.
            GameEnter::PrefetchLayouts();
            report(Result::Done());
        },
        [report](const std::string& why) {
            report(Result::Failed("the game's asset package could not be opened: " + why));
        });
}

void GameStart(Report report) {
    // The viewer is made before the preloads are issued, so what they log can already reach it.
    if (!frame::BaseUtil::IsEditor() && frame::BaseUtil::CurEnv() != frame::BaseUtil::Environment::Release) {
        Game::CreateLogViewer();
    }
    StartUp::GameStart(StartUp::DefaultPreloads(), [report] { report(Result::Done()); });
}

void Tables(Report report) {
    // Relies on the table files that the "game start" step waits for. The early return on failure
    // keeps the tables from being read unbuilt and the step from reporting twice.
    if (!content::CfgMgr::Initialize()) {
        report(Result::Failed("the game's tables could not be built: " + content::CfgMgr::InitializeError()));
        return;
    }
    const cfg::Tables& tables = content::CfgMgr::Tables();
    engine::Log::Info("tables built: " + std::to_string(tables.TbQuestionConfig().DataList().size()) +
                      " questions, " + std::to_string(tables.TbLevelConfig().DataList().size()) + " levels");
    report(Result::Done());
}

// A step that is done when its call returns (the service starts: their SDK answers come later).
StartChain::Run Instant(void (*start)()) {
    // The plain function pointer is copied into the step, which therefore outlives this call. As
    // `start` returns nothing, a step made here has no way to report a failure.
    return [start](Report report) {
        start();
        report(Result::Done());
    };
}

void AttributionStart() {
    AttributionMgr::Init();
    // The function is only handed over here, not called; GameEnter holds the moment at which
    // attribution really starts.
    GameEnter::SetAttributionStart(AttributionMgr::StartAtGameEntry);
}

void EventLogging() {
    // Set before Init so that the source is in place when logging comes up. The bag is read on
    // each call: with 2000 of item 1 and 900 of item 2 it gives {2000, 900}.
    LogMgr::SetBalanceSource([] { return std::pair<int, int>{Bag::Instance().Get(1), Bag::Instance().Get(2)}; });
    LogMgr::Init();
}

void Entry(Report report) {
    GameEnter::Enter();
    report(Result::Done());
}

}  // namespace

// The order carries dependencies: preloads need the open package, the tables need the files
// fetched by "game start", and the entry comes last, after the services. The names are visible
// outside, as the step names in failure reports and tests.
void AddStartSteps(StartChain& chain) {
    chain.Add("permissions", Permissions);
    chain.Add("asset packages", AssetPackages);
    chain.Add("game start", GameStart);
    chain.Add("tables", Tables);
    chain.Add("analytics upload", Instant(analytics::StartUpload));
    chain.Add("TDAMgr.Init", Instant(TDAMgr::Init));
    chain.Add("AttributionMgr.Init", Instant(AttributionStart));
    chain.Add("SEMgr.InitSdk", Instant(SEMgr::InitSdk));
    chain.Add("AppAnalyticsMgr.Init", Instant(AppAnalyticsMgr::Init));
    chain.Add("SocialSdkMgr.Init", Instant(SocialSdkMgr::Init));
    chain.Add("AdMgr.Init", Instant(AdMgr::Init));
    chain.Add("LogMgr.Init", Instant(EventLogging));
    chain.Add("install referrer", Instant(InstallReferrerHelper::StartIfFirstRun));
    chain.Add("LocalNotifyMgr.Init", Instant(LocalNotifyMgr::Init));
    chain.Add("game entry", Entry);
}

}  // namespace app
