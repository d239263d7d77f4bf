// The shared dialogs in the real game: what game entry keeps open across the scene load, and
// the flows over it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "common/AppUtil.h"
#include "common/CommonFlyItemPanel.h"
#include "common/CommonTipPanel.h"
#include "common/screens/AdFreeMoneyPanelParams.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "player/Bag.h"
#include "ui/UIMgr.h"
#include "ui/UIUtil.h"

namespace {

using AppUtil = common::AppUtil;

class InGameTest : public harness::GameTest {
protected:
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("LAMPLIGHT_SHOTS"); folder && *folder) {
            EXPECT_TRUE(Screenshot(std::string(folder) + "/" + name + ".png"));
        }
    }
};

TEST_F(InGameTest, TheTipAndFlightPanelsOutliveTheSceneLoad) {
    BootPastLoading();
    EXPECT_TRUE(PanelOpen("CommonTipPanel"));
    EXPECT_TRUE(PanelOpen("CommonFlyItemPanel"));
    // A message box is not kept: a scene load clears it with the rest.
    AppUtil::ShowMsg(std::make_shared<common::CommonMessagePanel::Params>());
    ui::UIMgr::ClearAll();
    Frames(1);
    EXPECT_FALSE(PanelOpen("CommonMessagePanel"));
    EXPECT_TRUE(PanelOpen("CommonTipPanel"));
    EXPECT_TRUE(PanelOpen("CommonFlyItemPanel"));
}

TEST_F(InGameTest, ATipAMessageAndAFlightOverTheRunningGame) {
    BootPastLoading();
    AppUtil::ShowTip(common::Lan("common_notEnoughCoins"));
    auto msg = std::make_shared<common::CommonMessagePanel::Params>();
    msg->msg = "Are you sure? You will lose your reward!";
    msg->title = "Quit Game?";
    msg->txtL = "Yes";
    msg->txtR = "No";
    int yes = 0;
    msg->actionL = [&yes] { ++yes; };
    msg->actionR = [] {};
    AppUtil::ShowMsg(msg);
    Seconds(0.5);
    Shot("ingame-message");
    EXPECT_EQ(TextAt("CommonMessagePanel/nodeBg/txtMsg"), "Are you sure? You will lose your reward!");
    ASSERT_TRUE(Tap("CommonMessagePanel/nodeBg/btns/btnL"));
    Frames(1);
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(PanelOpen("CommonMessagePanel"));

    // Fifteen coins from the centre to the top: credited on the first arrival, once.
    const int before = Bag::Instance().Get(1);
    common::FlyItemParams p;
    p.id = 1;
    p.count = 100;
    p.toPos = {-300, 800};
    int ends = 0;
    p.firstArriveCb = [] { Bag::Instance().Change(1, 100); };
    p.endCb = [&ends] { ++ends; };
    AppUtil::ShowFlyItem(p);
    EXPECT_EQ(ui::UIMgr::GetPanel<common::CommonFlyItemPanel>()->FlyingIcons().size(), 15u);
    Seconds(0.3);
    Shot("ingame-flight");
    Seconds(1.5);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Bag::Instance().Get(1), before + 100);
    EXPECT_FALSE(ui::UIUtil::IsInputLocked());
}

TEST_F(InGameTest, ABagThatCannotBeWrittenIsToldOnceAndTheGameGoesOn) {
    BootPastLoading();
    // The records' folder becomes a plain file: every save of this run fails.
    const auto records = DataDir() / "DataSaver";
    std::filesystem::remove_all(records);
    std::ofstream(records) << "not a folder";
    const int gems = Bag::Instance().Get(2);
    Bag::Instance().Change(1, 5);
    Bag::Instance().Change(2, 1);
    Frames(1);
    auto* tips = ui::UIMgr::GetPanel<common::CommonTipPanel>();
    ASSERT_NE(tips, nullptr);
    ASSERT_EQ(tips->Tips().size(), 1u);
    auto* label = tips->Tips()[0]->FindDescendant("txtTip");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(), "Progress cannot be saved");
    Seconds(0.3);
    Shot("ingame-save-failed");
    // The amounts stay in play for the run.
    EXPECT_EQ(Bag::Instance().Get(2), gems + 1);
}

// The "not enough" tip and the free-coin or free-gem offer open together: the tip rises and fades
// clear of the offer's button.
TEST_F(InGameTest, TheNotEnoughTipStaysClearOfTheOffersButton) {
    BootPastLoading();
    auto worldRect = [](const engine::GameObject& go) {
        const engine::Rect r = go.Rect().LocalRect();
        return engine::Rect::FromMinMax(go.Rect().LocalToWorld(r.Min()), go.Rect().LocalToWorld(r.Max()));
    };
    for (const auto type : {AppUtil::MoneyType::Gold, AppUtil::MoneyType::Diamond}) {
        if (auto* open = ui::UIMgr::GetPanelByName("AdFreeMoneyPanel")) ui::UIMgr::ClosePanel(open, false);
        Seconds(3);  // earlier tips gone
        auto offer = std::make_shared<common::AdFreeMoneyPanelParams>();
        offer->type = static_cast<int>(type);
        AppUtil::NoMoneyPop(offer);
        ASSERT_TRUE(WaitForPanel("AdFreeMoneyPanel"));
        auto* tips = ui::UIMgr::GetPanel<common::CommonTipPanel>();
        ASSERT_NE(tips, nullptr);
        ASSERT_FALSE(tips->Tips().empty()) << "type " << static_cast<int>(type);
        int frames = 0;
        for (; frames < 150 && !tips->Tips().empty(); ++frames) {  // the tip's whole life
            Frames(1);
            auto* button = Find("AdFreeMoneyPanel/nodeBg/btnAd");
            ASSERT_NE(button, nullptr);
            for (auto* tip : tips->Tips()) {
                auto* pill = tip->Find("imgBg");
                ASSERT_NE(pill, nullptr);
                const engine::Rect both = engine::Rect::Intersect(worldRect(*pill), worldRect(*button));
                ASSERT_TRUE(both.w <= 0 || both.h <= 0) << "type " << static_cast<int>(type) << ", frame " << frames;
            }
        }
        EXPECT_GT(frames, 30) << "the tip was watched while it showed";
    }
}

}  // namespace
