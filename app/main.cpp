// Lamplight: builds the context and the engine, starts the game and runs the loop.
#include <cstdio>

#include "Autoplay.h"
#include "Options.h"
#include "ProcessEnd.h"
#include "analytics/AnalyticsUpload.h"
#include "ScriptMode.h"
#include "Game.h"
#include "audio/SoundMgr.h"
#include "device/LocalNotifyMgr.h"
#include "content/CfgMgr.h"
#include "content/ResMgr.h"
#include "engine/App.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/SettingsStore.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRuntime.h"
#include "frame/BaseUtil.h"
#include "frame/GameManager.h"
#include "player/AppUtil.h"
#include "ui/LayoutComponents.h"
#include "ui/UIScript.h"

namespace {

// The operator's prefetch: one banner archive downloaded and unpacked, then exit 0, or 1 when
// it could not be had (the reason is logged).
int DownloadBanner(engine::App& app, int archive, const std::string& contentUrl) {
    if (!contentUrl.empty()) AppUtil::SetContentBaseUrl(contentUrl);
    engine::Context::Current().Routines().Start(content::QueBanner::DownloadQueBanner(
        archive, AppUtil::QueBannerSetup(), [&app](bool unpacked) { app.RequestQuit(unpacked ? 0 : 1); }));
    return app.Run();
}

// The reminder schedule the game sets at this moment (--now moves it), and what is stored.
std::string ReminderReport() {
    const std::string stored = engine::SettingsStore::GetString(LocalNotifyMgr::kFirstFireTimeKey);
    std::string out = "Reminders the game sets now (" +
                      engine::platform::FormatLocalIso(engine::Context::Current().GetClock().Now()) + "):\n";
    out += LocalNotifyMgr::Describe(LocalNotifyMgr::GetLocalNotifyList());
    out += "Stored first reminder: " + (stored.empty() ? std::string("none") : stored) +
           (LocalNotifyMgr::IsNeedSetNotify() ? " (the next start sets the schedule above)\n"
                                              : " (not due yet: the next start keeps the schedule)\n");
    out += "Schedule file: " + engine::platform::PersistentDataPath() + "/" +
           engine::platform::DesktopNotifications::kFileName + "\n";
    return out;
}

int Play(int argc, char** argv) {
    std::string error;
    auto options = app::ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "lamplight: %s\n%s", error.c_str(), app::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }

    if (!options->dataDir.empty() && !app::PrepareDataDir(options->dataDir, error)) {
        std::fprintf(stderr, "lamplight: --data-dir: %s\n", error.c_str());
        return 2;
    }

    engine::Context context;
    if (!options->dataDir.empty()) context.Get<engine::platform::DataFolder>().SetPath(options->dataDir);
    // A virtual clock is virtual from the start, so "now" is exactly the --now given.
    if (options->app.fixedDt > 0) context.GetClock().SetVirtual(true);
    if (options->nowMoment) context.GetClock().SetNow(*options->nowMoment);

    if (options->reminders) {
        std::fputs(ReminderReport().c_str(), stdout);
        return 0;
    }

    // A game run on the built package: the package opens, and its tables are built, on workers
    // while the display opens.
    if (options->preview.empty() && options->downloadBanner == 0 && options->game.resMode != 0) content::CfgMgr::BuildEarly();
    engine::App& app = context.Emplace<engine::App>(context, options->app);
    if (!app.Open(error)) {
        std::fprintf(stderr, "lamplight: %s\n", error.c_str());
        return 1;
    }

    context.Get<engine::UIRuntime>().Attach(app);

    ui::RegisterLayoutComponents();
    if (!options->preview.empty()) {
        // One layout alone, on a canvas of its own when it brings none; its tweens play.
        engine::World& world = context.Get<engine::World>();
        engine::Tweens::Current();
        std::string loadError;
        auto layout = context.Get<engine::PrefabLoader>().Load(options->preview, &loadError);
        if (!layout) {
            std::fprintf(stderr, "lamplight: --preview: %s\n", loadError.c_str());
            return 1;
        }
        if (layout->Root().GetComponent<engine::Canvas>()) {
            layout->Instantiate(nullptr);
        } else {
            engine::GameObject& root = world.Create("Preview");
            root.Rect().SetAnchors({0, 0}, {1, 1});
            root.Rect().SetSizeDelta({0, 0});
            root.AddComponent<engine::Canvas>();
            layout->Instantiate(&root);
        }
        return app.Run();
    }

    if (options->downloadBanner > 0) {
        frame::GameManager::Create(options->game);
        return DownloadBanner(app, options->downloadBanner, options->contentUrl);
    }
    // The services come up and the start-up chain begins; a failed step tells the player and
    // ends the run with 1.
    if (!options->analyticsUrl.empty()) analytics::SetCollectorUrl(options->analyticsUrl);
    if (!options->audioOut.empty()) SoundMgr::SetAudioOut(options->audioOut);
    if (options->ads) ads::SetRunMode(*options->ads);
    // A run that is to be played again the same way (autoplay, a scripted tour) starts the
    // game's random source from the seed before anything draws from it (the loading verse).
    if (options->autoplay > 0 || options->seedGiven) frame::BaseUtil::SetRandomSeed(options->seed);
    app::Game::Boot({options->game, &app, nullptr, nullptr});

    std::unique_ptr<ui::ScriptRunner> script;
    if (!options->script.empty()) {
        script = app::StartScript(app, options->script, error);
        if (!script) {
            std::fprintf(stderr, "lamplight: --script: %s\n", error.c_str());
            return 2;
        }
    }

    std::unique_ptr<app::Autoplay> autoplay;
    if (options->autoplay > 0) {
        app::Autoplay::Options play;
        play.levels = options->autoplay;
        play.seed = options->seed;
        play.accuracy = options->accuracy;
        autoplay = std::make_unique<app::Autoplay>(play, stdout);
        autoplay->Attach([&app](int code) { app.RequestQuit(code); });
    }

    int code = app.Run();
    // The frame budget ran out before the levels were played.
    if (autoplay && !autoplay->Finished()) {
        std::fprintf(stderr, "lamplight: --autoplay: the run ended before its levels were played (%zu played)\n", autoplay->Levels().size());
        if (code == 0) code = 1;
    }
    if (autoplay && !autoplay->Failure().empty()) std::fprintf(stderr, "lamplight: --autoplay: %s\n", autoplay->Failure().c_str());
    // The run ended (--frames, or the game itself) with lines of the script still to run: what
    // they would have checked was never checked.
    if (script && script->GetState() == ui::ScriptRunner::State::Running) {
        std::fprintf(stderr, "lamplight: --script: %s: script did not finish (stopped at line %d)\n",
                     options->script.c_str(), script->CurrentLine());
        if (code == 0) code = 1;
    }
    frame::GameManager::Instance().OnDestroy();
    if (!SoundMgr::WriteAudioOut(error)) {
        std::fprintf(stderr, "lamplight: --audio-out: %s\n", error.c_str());
        if (code == 0) code = 1;
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    return app::EndProcess(Play(argc, argv));  // once Play's context is gone: the store closed, the threads joined
}
