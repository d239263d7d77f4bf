/*
 * Builds, runs and tears down one headless game per test and drives it by hand. The boot helpers
 * go through Teardown and BootHere, which creates the context, then the app, then the game, and
 * runs frames until the start chain finishes or a step fails. Time passes only as a test asks for
 * it: the waiting methods poll a condition between calls of Frames, while AdvanceTime moves just
 * the clock. Lookups, taps and text checks share the path rules of Find. They work on the booted
 * game, so a boot has to come first.
 */
#include "GameHarness.h"

#include <chrono>
#include <random>

#include "Game.h"
#include "common/AppUtil.h"
#include "common/CommonTipPanel.h"
#include "common/Openers.h"
#include "content/ResMgr.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRuntime.h"
#include "frame/GameManager.h"
#include "audio/SoundMgr.h"
#include "quiz/QuizOpeners.h"
#include "ui/UIMgr.h"
#include "ui/UIScript.h"
#include "ui/UIUtil.h"

namespace harness {

// Two random numbers in the name keep test processes that run side by side out of each other's
// folder. Only the path is composed here, so UseDataDir can still replace it before the boot.
GameTest::GameTest()
    : dataDir_(std::filesystem::temp_directory_path() /
               ("lamplight-game-" + std::to_string(std::random_device{}()) + "-" + std::to_string(std::random_device{}()))) {}

// The game ends before its folder is deleted, so that nothing it does on the way out lands in a
// removed folder. The error code keeps a failed removal from throwing out of the destructor.
GameTest::~GameTest() {
    Teardown();
    std::error_code ec;
    if (!keepDataDir_) std::filesystem::remove_all(dataDir_, ec);
}

void GameTest::Teardown() {
    // Without a context there is nothing to end, which lets the first boot and a second teardown
    // pass through here.
    if (!ctx_) return;
    // The manager goes while the app and the context still exist, and the app goes before the
    // context it was built on.
    if (frame::GameManager::Exists()) frame::GameManager::Instance().OnDestroy();
    app_.reset();
    ctx_.reset();
}

void GameTest::Boot() { Boot(BootOptions()); }

void GameTest::Boot(BootOptions options) {
    Teardown();
    // Kept in the fixture because Restart boots from them again, beforeChain included.
    options_ = std::move(options);
    BootHere();
}

void GameTest::Restart() {
    // The stored options apply again: with options_.now set, the clock returns to that time, so
    // days gained by AdvanceDays are lost.
    Teardown();
    BootHere();
}

void GameTest::BootHere() {
    // A failure left from an earlier boot would end the wait at the bottom at once.
    failures_.clear();
    ctx_ = std::make_unique<engine::Context>();
    ctx_->GetClock().SetVirtual(true);
    if (!options_.now.empty()) {
        EXPECT_TRUE(ctx_->GetClock().SetNowFromText(options_.now)) << options_.now;
    }
    // Set before the app and the game are made, so that what they load and save stays in this
    // test's folder.
    ctx_->Get<engine::platform::DataFolder>().SetPath(dataDir_.string());
    content::ResMgr::Locations where = content::ResMgr::GetLocations();
    if (!options_.packageDir.empty()) where.builtPackage = options_.packageDir;
    if (!options_.tablesDir.empty()) where.tablesFolder = options_.tablesDir;
    content::ResMgr::SetLocations(where);

    engine::AppOptions display;
    display.headless = true;
    display.fixedDt = kDt;
    display.width = options_.width;
    display.height = options_.height;
    app_ = std::make_unique<engine::App>(*ctx_, display);
    std::string error;
    ASSERT_TRUE(app_->Open(error)) << error;
    ctx_->Get<engine::UIRuntime>().Attach(*app_);
    // What App::Run does around each frame: a cleared target before anything is drawn.
    ctx_->Frame().Add(engine::FramePhase::Draw, [this] { app_->GetDisplay().Clear(18, 28, 58); }, -1000000);

    // As main does: the sound is kept only when asked before the game starts its mixer.
    if (!options_.audioOut.empty()) SoundMgr::SetAudioOut(options_.audioOut);
    app::Game::Setup setup;
    setup.settings = {options_.env, options_.editor ? 0 : 1, options_.editor};
    setup.app = app_.get();
    // Failures are only collected here, so a test can break a start-up step on purpose and read
    // StartFailures. BootAndWaitFor is where they fail the test.
    setup.onStartFailed = [this](const app::StartChain::Step& s) { failures_.push_back(s.name + ": " + s.reason); };
    setup.beforeChain = options_.beforeChain;
    app::Game::Boot(std::move(setup));
    // The result is dropped: after 10 s, or 600 frames, the boot returns even if the chain is
    // still running.
    WaitUntil([this] { return Chain().Finished() || !failures_.empty(); });
}

void GameTest::BootAndWaitFor(BootOptions options, const std::string& panel) {
    Boot(std::move(options));
    // The message is built only when the check fails, so failures_[0] exists whenever it is read.
    ASSERT_TRUE(failures_.empty()) << failures_[0];
    ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel")) << "the loading screen did not close";
    if (!panel.empty()) {
        ASSERT_TRUE(WaitForPanel(panel)) << panel << " did not open";
    }
    ASSERT_TRUE(InputLive()) << "input is still locked";
}

void GameTest::BootPastLoading() { BootPastLoading(BootOptions()); }
void GameTest::BootPastLoading(BootOptions options) { BootAndWaitFor(std::move(options), ""); }
void GameTest::BootIntoLevelOne(BootOptions options) { BootAndWaitFor(std::move(options), "BattlePanel"); }
void GameTest::BootIntoMainScreen(BootOptions options) { BootAndWaitFor(std::move(options), "MainPanel"); }

void GameTest::BootIntoFirstQuestion(BootOptions options) {
    ASSERT_NO_FATAL_FAILURE(BootIntoLevelOne(std::move(options)));
    ASSERT_TRUE(WaitForPanel("QuizPanel")) << "level 1 did not show its first question";
    ASSERT_TRUE(InputLive()) << "input is still locked";
}

void GameTest::EnterLevel() {
    ui::UIMgr::ClearAll();
    engine::SettingsStore::SetInt("EnterPrayGuide", 1);
    Frames(2);
    common::AppUtil::EnterBattle();
    ASSERT_TRUE(WaitForPanel("BattlePanel"));
    ASSERT_TRUE(InputLive()) << "input is still locked";
}

void GameTest::RecordFreeMoneyOffers(std::vector<int>& offers) {
    // The null return means no panel is opened. The vector is held by reference and must live as
    // long as the game can make offers.
    common::opener::AdFreeMoneyPanel.Install([&offers](std::shared_ptr<common::AdFreeMoneyPanelParams> p) -> ui::UIPanel* {
        offers.push_back(p ? p->type : -1);
        return nullptr;
    });
}

std::string GameTest::BuiltPackageDir() { return LAMPLIGHT_HARNESS_PACKAGE_DIR; }
std::string GameTest::BuiltTablesDir() { return LAMPLIGHT_HARNESS_TABLES_DIR; }

app::StartChain& GameTest::Chain() const { return app::Game::Chain(); }

void GameTest::Frames(int n) {
    for (int i = 0; i < n; ++i) ctx_->Frame().RunFrame(kDt);
}

// Rounds to the nearest frame, so a quotient such as 119.999 still gives 120. Less than half a
// frame, for example 0.005 s, runs none.
void GameTest::Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }

// The condition is tested before the first frame, so one that already holds costs no time, and
// once more after the last.
bool GameTest::WaitUntil(const std::function<bool()>& done, double maxSeconds) {
    const int frames = static_cast<int>(maxSeconds / kDt + 0.5);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Frames(1);
    }
    return done();
}

bool GameTest::WaitForPanel(const std::string& name, double maxSeconds) {
    return WaitUntil([&] { return PanelOpen(name); }, maxSeconds);
}

// Also true at once for a panel that has not opened yet; wait for it to open first where that
// matters.
bool GameTest::WaitForNoPanel(const std::string& name, double maxSeconds) {
    return WaitUntil([&] { return !PanelOpen(name); }, maxSeconds);
}

bool GameTest::InputLive(double maxSeconds) {
    return WaitUntil([] { return !ui::UIUtil::IsInputLocked(); }, maxSeconds);
}

void GameTest::AdvanceTime(double seconds) {
    // The cast drops fractions: 1.9 moves the clock by 1 s.
    const auto span = std::chrono::seconds(static_cast<long long>(seconds));
    EXPECT_TRUE(ctx_->GetClock().JumpForward(span)) << "the clock cannot jump " << seconds << " s";
}

bool GameTest::PanelOpen(const std::string& name) const { return ui::UIMgr::GetPanelByName(name) != nullptr; }

std::vector<std::string> GameTest::OpenPanels() const {
    std::vector<std::string> names;
    for (ui::UIPanel* p : ui::UIMgr::OpenPanels()) names.push_back(p->ClassName());
    return names;
}

engine::GameObject* GameTest::Find(const std::string& panelPath) const {
    // The same paths as input scripts: a bare widget name is also looked for below the panel.
    return ui::FindUIPath(panelPath);
}

bool GameTest::Active(const std::string& panelPath) const {
    engine::GameObject* o = Find(panelPath);
    return o && o->ActiveInHierarchy();
}

bool GameTest::Tap(const std::string& panelPath) {
    engine::GameObject* o = Find(panelPath);
    if (!o) return false;
    // The centre of the local rectangle is converted, not the object's origin, so the pivot does
    // not shift the tap. True means the object was found, not that it reacted.
    engine::EventSystem::Current().Tap(o->Rect().LocalToWorld(o->Rect().LocalRect().Center()));
    return true;
}

void GameTest::Answer(bool right) {
    std::string why;
    const std::string path = quiz::AnswerTarget(right, why);
    ASSERT_FALSE(path.empty()) << why;
    ASSERT_TRUE(Tap(path)) << path;
}

// A missing object, one without a label and an empty label give the same empty string.
std::string GameTest::TextAt(const std::string& panelPath) const {
    engine::GameObject* o = Find(panelPath);
    auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : std::string();
}

bool GameTest::TipShown(const std::string& text) const {
    auto* tips = ui::UIMgr::GetPanel<common::CommonTipPanel>();
    if (!tips) return false;
    for (engine::GameObject* tip : tips->Tips()) {
        std::vector<engine::Text*> labels;
        tip->GetComponentsInChildren(labels, true);
        // The tip itself may carry the label. Listing a label twice is harmless, as the first
        // match ends the search.
        if (auto* own = tip->GetComponent<engine::Text>()) labels.push_back(own);
        for (engine::Text* l : labels)
            if (l->GetText() == text) return true;
    }
    return false;
}

bool GameTest::Screenshot(const std::string& png) {
    std::string error;
    const bool ok = app_->GetDisplay().SavePng(png, error);
    EXPECT_TRUE(ok) << error;
    return ok;
}

}  // namespace harness
