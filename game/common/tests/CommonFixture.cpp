/*
 * Builds a game process for each test and drives it frame by frame. Start sets up the context, log
 * capture, clock, tables and UI in that order; Restart repeats it over the same data folder. Tests
 * then advance time with Frames or Seconds, and look up or tap widgets by path.
 */
#include "CommonFixture.h"

#include <SDL.h>

#include <cstdlib>
#include <random>

#include "content/CfgMgr.h"
#include "content/ResMgr.h"
#include "engine/Display.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/UIRenderer.h"
#include "engine/scene/Tweens.h"
#include "engine/scene/World.h"
#include "frame/BaseUtil.h"
#include "frame/GameManager.h"
#include "ui/UIFeedback.h"

namespace commontest {

// The random suffix keeps test processes running side by side out of each other's data.
CommonTest::CommonTest()
    : dir(std::filesystem::temp_directory_path() / ("lamplight-common-" + std::to_string(std::random_device{}()))) {
    Start();
}

void CommonTest::Restart() {
    // The old context goes before Start makes the next one; the folder on disk stays, so saved
    // data carries over.
    process.reset();
    log.reset();
    Start();
}

void CommonTest::Start() {
    process = std::make_unique<engine::Context>();
    log = std::make_unique<engine::LogCapture>();
    sounds_.clear();
    process->Get<engine::platform::DataFolder>().SetPath(dir.string());
    // Time moves with the frames a test runs, not with the machine's speed.
    process->GetClock().SetVirtual(true);
    frame::GameManager::Create({frame::BaseUtil::Environment::Develop, 1, false});
    // A fixed seed makes random picks repeat from run to run.
    frame::BaseUtil::SetRandomSeed(7);
    engine::Tweens::Current();  // layouts' own tweens play from the first frame
    content::ResMgr::SetLocations({engine::AssetStore::FindSourceRoot(), LAMPLIGHT_TEST_TABLES_DIR,
                                   LAMPLIGHT_TEST_PACKAGE_DIR});
    bool built = false;
    content::ResMgr::Initialize([&built] {
        frame::BaseUtil::StartCoroutine(content::ResMgr::LoadAllLubanConfig([&built] { built = content::CfgMgr::Initialize(); }));
    });
    // Loading finishes over several frames, so they are run here, up to 30, until the tables are
    // ready.
    for (int i = 0; i < 30 && !built; ++i) Frames(1);
    if (!built) ADD_FAILURE() << "the content package did not open";
    ui::UIFeedback::SetSoundPlayer([this](const std::string& id) { sounds_.push_back(id); });
    ui::UIMgr::Initialize();
}

CommonTest::~CommonTest() {
    process.reset();
    log.reset();
    // With an error code, remove_all reports a failed deletion there instead of throwing out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void CommonTest::Frames(int n, double dt) { process->Frame().RunFrames(n, dt); }

// Adding a half rounds to the nearest frame: 0.35 seconds at 60 frames a second is 21 frames, even
// if the division lands just under 21.
void CommonTest::Seconds(double s, double dt) { Frames(static_cast<int>(s / dt + 0.5), dt); }

engine::GameObject* CommonTest::Find(const std::string& panelPath) {
    auto slash = panelPath.find('/');
    // "A/b/c" looks up panel "A" and then "b/c" below it; without a slash the whole string is the
    // panel's name.
    ui::UIPanel* panel = ui::UIMgr::GetPanelByName(panelPath.substr(0, slash));
    if (!panel || !panel->gameObject()) return nullptr;
    if (slash == std::string::npos) return panel->gameObject();
    return panel->gameObject()->Find(panelPath.substr(slash + 1));
}

bool CommonTest::Tap(const std::string& panelPath) {
    engine::GameObject* o = Find(panelPath);
    if (!o) return false;
    engine::EventSystem::Current().Tap(o->Rect().LocalToWorld(o->Rect().LocalRect().Center()), 0);
    return true;
}

void CommonTest::Shot(const std::string& name) {
    const char* folder = std::getenv("LAMPLIGHT_SHOTS");
    // Unset or empty means no pictures, and the test goes on without opening a display.
    if (!folder || !*folder) return;
    std::string error;
    auto display = engine::Display::OpenHeadless(540, 960, error);
    if (!display) {
        ADD_FAILURE() << error;
        return;
    }
    display->Clear(0x16, 0x30, 0x5C);
    engine::UIRenderer renderer;
    renderer.Draw(process->Get<engine::World>(), display->Renderer());
    if (!display->SavePng(std::string(folder) + "/" + name + ".png", error)) ADD_FAILURE() << error;
}

}  // namespace commontest
