// Named openers: a lower folder opens a higher folder's screen only through what that folder
// installed, with the record it was given.
#include <gtest/gtest.h>

#include "common/AppUtil.h"
#include "common/Openers.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/prefab/Prefab.h"
#include "frame/GameManager.h"

namespace {

struct Trace {
    std::vector<std::string> lines;
};
Trace& Calls() { return engine::Context::Current().Get<Trace>(); }

// Stand-ins for screens of higher folders, over one small layout.
template <const char* Name>
class ScreenStandIn : public ui::UIPanel {
public:
    std::string PrefabPath() const override { return std::string("Assets/App/Res/Panel/") + Name + ".prefab"; }
    void OnCreate() override {
        auto* p = dynamic_cast<common::BattlePanelParams*>(baseParams());
        Calls().lines.push_back(std::string(Name) + ".OnCreate" + (p && p->ShowLoading ? " ShowLoading" : ""));
    }
};
constexpr char kBattle[] = "BattlePanel";
constexpr char kOther[] = "OtherBattlePanel";
using BattleStandIn = ScreenStandIn<kBattle>;
using OtherStandIn = ScreenStandIn<kOther>;

class OpenerTest : public ::testing::Test {
protected:
    OpenerTest() {
        ctx.GetClock().SetVirtual(true);
        frame::GameManager::Create({});
        ui::UIMgr::SetLayoutLoader([](const std::string& path, ui::LayoutDone done) {
            std::string error;
            done(engine::Context::Current().Get<engine::PrefabLoader>().Parse(
                R"({"name": "Screen", "rect": {"anchors": "stretch"}, "components": [{"type": "UIBehaviour"}]})", path,
                error));
        });
        ui::UIMgr::Initialize();
    }
    engine::Context ctx;
    engine::LogCapture log;
};

TEST_F(OpenerTest, AnOpenerThatIsNotInstalledOpensNothingAndSaysWhich) {
    EXPECT_FALSE(common::opener::BattlePanel.Installed());
    EXPECT_EQ(common::opener::BattlePanel.Open(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "BattlePanel"));
    EXPECT_TRUE(ui::UIMgr::OpenPanels().empty());
}

TEST_F(OpenerTest, TheInstalledScreenOpensWithTheCallersRecord) {
    common::opener::BattlePanel.Install<BattleStandIn>();
    auto param = std::make_shared<common::BattlePanelParams>();
    param->ShowLoading = true;
    ui::UIPanel* opened = common::opener::BattlePanel.Open(param);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(ui::UIMgr::GetPanel<BattleStandIn>(), opened);
    EXPECT_EQ(opened->baseParams(), param.get());
    EXPECT_EQ(Calls().lines, std::vector<std::string>{"BattlePanel.OnCreate ShowLoading"});
    // A second open of an open screen is the panel manager's refusal, not a second panel.
    EXPECT_EQ(common::opener::BattlePanel.Open(), nullptr);
    EXPECT_EQ(ui::UIMgr::OpenPanels().size(), 1u);
}

TEST_F(OpenerTest, InstallingAgainReplacesAndAnEmptyInstallRemoves) {
    common::opener::BattlePanel.Install<BattleStandIn>();
    common::opener::BattlePanel.Install<OtherStandIn>();
    common::opener::BattlePanel.Open();
    EXPECT_NE(ui::UIMgr::GetPanel<OtherStandIn>(), nullptr);
    EXPECT_EQ(ui::UIMgr::GetPanel<BattleStandIn>(), nullptr);
    common::opener::BattlePanel.Install(nullptr);
    EXPECT_FALSE(common::opener::BattlePanel.Installed());
    // Openers are independent: installing one leaves the others empty.
    common::opener::MainPanel.Install([](std::shared_ptr<common::MainPanelParams>) -> ui::UIPanel* { return nullptr; });
    EXPECT_TRUE(common::opener::MainPanel.Installed());
    EXPECT_FALSE(common::opener::PrayPanel.Installed());
}

TEST_F(OpenerTest, EnterBattleOpensTheLevelScreenThenRunsTheCallback) {
    common::opener::BattlePanel.Install<BattleStandIn>();
    common::AppUtil::EnterBattle([] { Calls().lines.push_back("callback"); });
    EXPECT_EQ(Calls().lines, (std::vector<std::string>{"BattlePanel.OnCreate", "callback"}));
    // Without an installed level screen the callback still runs: the caller's own close must
    // not be lost, and the error says what is missing.
    Calls().lines.clear();
    ui::UIMgr::ClosePanel<BattleStandIn>();
    common::opener::BattlePanel.Install(nullptr);
    common::AppUtil::EnterBattle([] { Calls().lines.push_back("callback"); });
    EXPECT_EQ(Calls().lines, std::vector<std::string>{"callback"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "BattlePanel"));
}

}  // namespace
