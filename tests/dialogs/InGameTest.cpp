// The shared dialogs in the real game: what game entry keeps open across the scene load, and
// the flows over it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "common/AppUtil.h"
#include "common/CommonGuidePanel.h"
#include "common/CommonFlyItemPanel.h"
#include "common/CommonTipPanel.h"
#include "common/screens/AdFreeMoneyPanelParams.h"
#include "engine/Display.h"
#include "engine/render/UIRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIRuntime.h"
#include "engine/ui/Text.h"
#include "player/Bag.h"
#include "quiz/RebirthDiamondPanel.h"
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

// The guide points its hand at a button without hiding the button's label, on every button a
// guide is opened on (the hand used to rest on the prayer button's caption). The hand is a turned
// rectangle, the label the part of its box its text fills; they must not meet at any moment of
// the hand's tapping.
namespace {

using Quad = std::array<engine::Vec2, 4>;

bool QuadsMeet(const Quad& a, const Quad& b) {
    // Separating axes: the edge normals of both convex quads.
    for (const Quad* q : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            const engine::Vec2 e = (*q)[(i + 1) % 4] - (*q)[i];
            const engine::Vec2 axis{-e.y, e.x};
            float aLo = 1e30f, aHi = -1e30f, bLo = 1e30f, bHi = -1e30f;
            for (const engine::Vec2& p : a) aLo = std::min(aLo, p.x * axis.x + p.y * axis.y), aHi = std::max(aHi, p.x * axis.x + p.y * axis.y);
            for (const engine::Vec2& p : b) bLo = std::min(bLo, p.x * axis.x + p.y * axis.y), bHi = std::max(bHi, p.x * axis.x + p.y * axis.y);
            if (aHi <= bLo || bHi <= aLo) return false;
        }
    }
    return true;
}

// The centred part of a label's box that its text covers.
Quad Ink(const engine::GameObject& label) {
    const Quad box = label.Rect().WorldCorners();
    const auto* text = label.GetComponent<engine::Text>();
    const float w = box[2].x - box[0].x, h = box[2].y - box[0].y;
    const float iw = text ? std::min(w, text->PreferredWidth()) : w, ih = text ? std::min(h, text->PreferredHeight()) : h;
    const engine::Vec2 c{(box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2};
    return {engine::Vec2{c.x - iw / 2, c.y - ih / 2}, {c.x - iw / 2, c.y + ih / 2}, {c.x + iw / 2, c.y + ih / 2}, {c.x + iw / 2, c.y - ih / 2}};
}

}  // namespace

TEST_F(InGameTest, TheGuidesHandLeavesTheButtonsLabelReadable) {
    struct Case {
        const char* panel;
        const char* button;
        const char* label;
    };
    const Case quiz[] = {{"QuizPanel", "btnHint", "txtHintCost"}, {"QuizPanel", "btnInsight", "txt"}, {"BattlePanel", "btnPray", "txtCaption"}};
    const Case home[] = {{"MainPanel", "btnPray", "txtCaption"}};
    auto check = [&](const Case& c) {
        SCOPED_TRACE(std::string(c.panel) + "/" + c.button);
        ui::UIPanel* panel = ui::UIMgr::GetPanelByName(c.panel);
        ASSERT_NE(panel, nullptr);
        auto* button = panel->GetUI<ui::UIButton>(c.button);
        ASSERT_NE(button, nullptr);
        engine::GameObject* label = button->gameObject()->FindDescendant(c.label);
        ASSERT_NE(label, nullptr);
        auto p = std::make_shared<common::CommonGuidePanel::Params>();
        p->targetBtn = button;
        auto* guide = ui::UIMgr::CreatePanel<common::CommonGuidePanel>(p);
        ASSERT_NE(guide, nullptr);
        engine::GameObject* hand = guide->nodeHand->gameObject()->FindDescendant("imgHand");
        ASSERT_NE(hand, nullptr);
        for (int frame = 0; frame < 90; ++frame) {  // a tap down and up again, and more
            Frames(1);
            EXPECT_FALSE(QuadsMeet(hand->Rect().WorldCorners(), Ink(*label))) << "frame " << frame << ": the hand covers the label";
        }
        Shot(std::string("guide-") + c.panel + "-" + c.button);
        ui::UIMgr::ClosePanel(guide, false);
        Frames(2);
    };
    ASSERT_NO_FATAL_FAILURE(BootIntoFirstQuestion(Small("2026-04-06 09:00:00")));
    for (const Case& c : quiz) check(c);
    Restart();
    ASSERT_TRUE(WaitForPanel("MainPanel"));
    ASSERT_TRUE(InputLive());
    for (const Case& c : home) check(c);
}

// A coin or gem bar's number reads against the pill behind it at 4.5:1 at least (the rule for
// anything a player reads), on blue and on parchment: the pill is see-through, so on parchment
// it turned grey and the number fell to about 4:1. The pill's colour is read from the drawn
// picture beside the number.
namespace {

double Luminance(double r, double g, double b) {
    auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

}  // namespace

TEST_F(InGameTest, TheBarsNumbersReadAgainstTheirPillOnBlueAndOnParchment) {
    ASSERT_NO_FATAL_FAILURE(BootIntoFirstQuestion({}));
    struct Case {
        const char* panel;
        const char* bar;
    };
    auto check = [&](const Case& c) {
        SCOPED_TRACE(std::string(c.panel) + "/" + c.bar);
        ui::UIPanel* panel = ui::UIMgr::GetPanelByName(c.panel);
        ASSERT_NE(panel, nullptr);
        auto* node = panel->GetUI<ui::UINode>(c.bar);
        ASSERT_NE(node, nullptr);
        engine::GameObject* num = node->gameObject()->FindDescendant("txtNum");
        ASSERT_NE(num, nullptr);
        const auto* text = num->GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        // Just right of the number's ink, on the pill's middle line.
        const auto box = num->Rect().WorldCorners();
        const float ink = std::min(box[2].x - box[0].x, text->PreferredWidth());
        const engine::Vec2 at{(box[0].x + box[2].x) / 2 + ink / 2 + 16, (box[0].y + box[2].y) / 2};
        ASSERT_TRUE(node->gameObject()->Rect().ContainsWorld(at)) << "the sample point is off the bar";

        Frames(2);
        SDL_Renderer* target = GetApp().GetDisplay().Renderer();
        GetApp().GetDisplay().Clear(0, 0, 0);
        Ctx().Get<engine::UIRuntime>().Renderer().Draw(Ctx().Get<engine::World>(), target);
        const engine::Vec2 px = Ctx().Get<engine::Screen>().mapping.ToScreen(at);
        SDL_Rect one{static_cast<int>(px.x), static_cast<int>(px.y), 1, 1};
        std::uint8_t rgba[4] = {};
        ASSERT_EQ(SDL_RenderReadPixels(target, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4), 0) << SDL_GetError();
        const engine::Color fg = text->GetColor();
        const double lf = Luminance(fg.r, fg.g, fg.b), lb = Luminance(rgba[0] / 255.0, rgba[1] / 255.0, rgba[2] / 255.0);
        const double contrast = (std::max(lf, lb) + 0.05) / (std::min(lf, lb) + 0.05);
        EXPECT_GE(contrast, 4.5) << "the pill is (" << int(rgba[0]) << ", " << int(rgba[1]) << ", " << int(rgba[2]) << ")";
    };
    check({"QuizPanel", "nodeGoldBar"});
    check({"QuizPanel", "nodeDiamondBar"});
    auto revive = std::make_shared<quiz::RebirthDiamondPanel::Params>();
    ASSERT_NE(ui::UIMgr::CreatePanel<quiz::RebirthDiamondPanel>(revive), nullptr);
    ASSERT_TRUE(InputLive());
    Seconds(0.5);  // opened in full
    check({"RebirthDiamondPanel", "nodeDiamondBar"});
    Shot("bars-on-parchment");
}

}  // namespace
