// The tip, the message box, the input mask, the guide and the tracking notice over the real
// layouts and language table.
#include <gtest/gtest.h>

#include "CommonFixture.h"
#include "common/AppUtil.h"
#include "content/CfgMgr.h"
#include "common/CommonGuidePanel.h"
#include "common/CommonMaskPanel.h"
#include "common/CommonMessagePanel.h"
#include "common/CommonTipPanel.h"
#include "common/NoAttPanel.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/UIUtil.h"

namespace {

using commontest::CommonTest;
using namespace common;
using AppUtil = common::AppUtil;  // the rules and the flows under one name

// A missing object or text gives a marker instead of a crash, so the comparison fails with a
// readable value.
std::string TextOf(engine::GameObject* o) {
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
}

// ---- tips

using TipTest = CommonTest;

// The first tip is half a second older than the second, and the checks fall where just one of them
// should have ended.
TEST_F(TipTest, TwoTipsInARowBothShowStackAndVanishOnTheirOwn) {
    auto* panel = ui::UIMgr::CreatePanel<CommonTipPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->item->GetActive());  // the template stays hidden
    AppUtil::ShowTip("first");
    // Half a second is 30 frames, which sets the age difference between the two tips.
    Seconds(0.5);
    AppUtil::ShowTip("second");
    Frames(1);
    auto tips = panel->Tips();
    // Must stop the test on failure, as the lines below index both tips.
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(TextOf(tips[0]->FindDescendant("txtTip")), "first");
    EXPECT_EQ(TextOf(tips[1]->FindDescendant("txtTip")), "second");
    Seconds(0.3);
    Shot("tip-two");
    // The older tip made room above the newer one.
    EXPECT_GE(tips[0]->Rect().AnchoredPosition().y - tips[1]->Rect().AnchoredPosition().y,
              CommonTipPanel::kTipSpacing - 0.5f);
    // The first goes when its own animation ends, the second half a second later.
    Seconds(1.35);
    // By now the first tip has had 130 frames, about 2.17 seconds, and the second 100, about 1.67.
    // A tip's life has to end between the two.
    EXPECT_EQ(panel->Tips().size(), 1u);
    // Brings the second tip to the same 130 frames at which the first was gone.
    Seconds(0.5);
    EXPECT_TRUE(panel->Tips().empty());
    // A tip never takes a touch meant for the screen below it.
    EXPECT_FALSE(ui::UIUtil::IsInputLocked());
}

TEST_F(TipTest, WithoutTheTipPanelATipIsLoggedNotLostSilently) {
    // No tip panel was created, so the text can only be found in the captured log.
    AppUtil::ShowTip("nobody sees this");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "nobody sees this"));
    EXPECT_EQ(ui::UIMgr::GetPanel<CommonTipPanel>(), nullptr);  // ShowTip never opens it
}

// Broadcasts the failure event directly, without breaking a real save, and compares the whole tip
// text for each language and cause.
TEST_F(TipTest, ASaveFailureIsToldOncePerRunInTheCurrentLanguage) {
    struct Case {
        int lan;
        bool diskFull;
        const char* tip;
    } cases[] = {
        {content::CfgMgr::kEnglish, true, "Progress cannot be saved: the disk is full"},
        {content::CfgMgr::kEnglish, false, "Progress cannot be saved"},
        {content::CfgMgr::kChinese, true, "进度无法保存：磁盘已满"},
    };
    for (const Case& c : cases) {
        // The once-per-run rule would otherwise silence the second and third case.
        Restart();  // each case is a run of its own
        content::CfgMgr::SetLan(c.lan);
        auto* panel = ui::UIMgr::CreatePanel<CommonTipPanel>();
        ASSERT_NE(panel, nullptr);
        frame::BaseUtil::SaveFailedData data;
        data.record = "Bag";
        data.diskFull = c.diskFull;
        frame::BaseUtil::EventCenter().Broadcast(data);
        data.record = "Role";  // another record failing in the same run is not told again
        frame::BaseUtil::EventCenter().Broadcast(data);
        Frames(1);
        // Two broadcasts, one tip: the count proves the second record stayed quiet, and guards the
        // index below.
        ASSERT_EQ(panel->Tips().size(), 1u) << c.tip;
        EXPECT_EQ(TextOf(panel->Tips()[0]->FindDescendant("txtTip")), c.tip);
        if (c.diskFull && c.lan == content::CfgMgr::kEnglish) Shot("tip-save-failed");
        // A closed tip panel no longer listens.
        ui::UIMgr::ClosePanel(panel, true);
        // One frame lets the closed panel really go before the next broadcast.
        Frames(1);
        // Nothing is compared after this; a listener left behind would be called on a closed
        // panel.
        frame::BaseUtil::EventCenter().Broadcast(data);
    }
}

// ---- message box

using MessageTest = CommonTest;

// Builds a message whose buttons write to the trace, "second:R" for the right button of "second".
// A side without an action gets no button. The trace must outlive the box, and may be null when
// neither side is asked for.
std::shared_ptr<CommonMessagePanel::Params> Msg(const std::string& text, std::vector<std::string>* trace, bool left,
                                                bool right) {
    auto p = std::make_shared<CommonMessagePanel::Params>();
    p->msg = text;
    if (left) p->actionL = [trace, text] { trace->push_back(text + ":L"); };
    if (right) p->actionR = [trace, text] { trace->push_back(text + ":R"); };
    return p;
}

// Two messages share one box: the second waits, takes over when the first is answered, and the box
// closes once nothing waits.
TEST_F(MessageTest, AMessageOpenedWhileOneIsUpWaitsAndFollowsItsPredecessorsAction) {
    std::vector<std::string> trace;
    CommonMessagePanel* box = AppUtil::ShowMsg(Msg("Quit Game?", &trace, true, true));
    ASSERT_NE(box, nullptr);
    Seconds(0.4);
    Shot("message");
    // The second call returns the same box and leaves the text on show alone.
    EXPECT_EQ(AppUtil::ShowMsg(Msg("second", &trace, false, true)), box);
    EXPECT_EQ(box->Waiting(), 1u);
    EXPECT_EQ(TextOf(Find("CommonMessagePanel/nodeBg/txtMsg")), "Quit Game?");
    // The defaults are the language texts.
    EXPECT_EQ(TextOf(Find("CommonMessagePanel/nodeBg/imgTitle/txtTitle")), "Tip");
    EXPECT_EQ(TextOf(Find("CommonMessagePanel/nodeBg/btns/btnL/txtL")), "OK");
    EXPECT_EQ(TextOf(Find("CommonMessagePanel/nodeBg/btns/btnR/txtR")), "Cancel");

    ASSERT_TRUE(Tap("CommonMessagePanel/nodeBg/btns/btnL"));
    Frames(1);
    // Only the first message's action has run; moving on to the second must not trigger an action
    // of its own.
    EXPECT_EQ(trace, std::vector<std::string>{"Quit Game?:L"});
    EXPECT_EQ(TextOf(Find("CommonMessagePanel/nodeBg/txtMsg")), "second");
    // The second message has no left action, so the button used a moment ago must now be hidden.
    EXPECT_FALSE(Find("CommonMessagePanel/nodeBg/btns/btnL")->ActiveSelf());
    EXPECT_TRUE(Find("CommonMessagePanel/nodeBg/btns/btnR")->ActiveSelf());
    Seconds(0.4);
    ASSERT_TRUE(Tap("CommonMessagePanel/nodeBg/btns/btnR"));
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"Quit Game?:L", "second:R"}));
    // The queue is empty after the second answer, so this press closes the box.
    EXPECT_EQ(ui::UIMgr::GetPanel<CommonMessagePanel>(), nullptr);
}

// Msg sets no title or button texts, so what shows here are the defaults for the language chosen
// before opening.
TEST_F(MessageTest, TheDefaultTextsFollowTheLanguage) {
    struct Case {
        int lan;
        const char* title;
        const char* left;
        const char* right;
    } cases[] = {
        {content::CfgMgr::kEnglish, "Tip", "OK", "Cancel"},
        {content::CfgMgr::kChinese, "提示", "确定", "取消"},
    };
    for (const Case& c : cases) {
        content::CfgMgr::SetLan(c.lan);
        std::vector<std::string> trace;
        AppUtil::ShowMsg(Msg(c.lan == content::CfgMgr::kChinese ? "进度无法保存" : "Saved", &trace, true, true));
        Seconds(0.4);
        if (c.lan == content::CfgMgr::kChinese) Shot("message-zh");
        EXPECT_EQ(TextOf(Find("CommonMessagePanel/nodeBg/imgTitle/txtTitle")), c.title);
        EXPECT_EQ(TextOf(Find("CommonMessagePanel/nodeBg/btns/btnL/txtL")), c.left);
        EXPECT_EQ(TextOf(Find("CommonMessagePanel/nodeBg/btns/btnR/txtR")), c.right);
        // Without closing it, the next case's message would wait behind this one and the old texts
        // would be read.
        ui::UIMgr::ClosePanel<CommonMessagePanel>();
        Frames(1);
    }
}

TEST_F(MessageTest, TheActionRunsAfterTheBoxHasMovedOn) {
    // So an action may open a new box of its own, which then waits behind nothing.
    std::string seenInAction;
    auto first = std::make_shared<CommonMessagePanel::Params>();
    first->msg = "one";
    // The action notes whether the box is still up at the moment it runs, then opens another
    // message from inside the press.
    first->actionL = [&] {
        seenInAction = ui::UIMgr::GetPanel<CommonMessagePanel>() ? "still open" : "closed";
        // The null trace is fine because neither side gets an action that would write to it.
        AppUtil::ShowMsg(Msg("from the action", nullptr, false, false));
    };
    AppUtil::ShowMsg(first);
    Seconds(0.4);
    ASSERT_TRUE(Tap("CommonMessagePanel/nodeBg/btns/btnL"));
    Frames(1);
    // The box was closed before the action ran; had it still been open, the new message would have
    // queued in it.
    EXPECT_EQ(seenInAction, "closed");
    ASSERT_NE(ui::UIMgr::GetPanel<CommonMessagePanel>(), nullptr);
    // The box opened by the action outlives the closing of the one before it.
    EXPECT_EQ(TextOf(Find("CommonMessagePanel/nodeBg/txtMsg")), "from the action");
}

// With neither action given there is nothing to press, so closing is up to the code that opened
// the message.
TEST_F(MessageTest, AMessageWithoutActionsHasNoButtonsAndStaysUntilItsOpenerClosesIt) {
    auto* box = AppUtil::ShowMsg(Msg("Saving...", nullptr, false, false));
    ASSERT_NE(box, nullptr);
    // A full second passes first, to show that the box does not close by itself.
    Seconds(1);
    EXPECT_FALSE(Find("CommonMessagePanel/nodeBg/btns/btnL")->ActiveSelf());
    EXPECT_FALSE(Find("CommonMessagePanel/nodeBg/btns/btnR")->ActiveSelf());
    // A tap on the dimming does not close it.
    engine::EventSystem::Current().Tap({60, 60}, 0);
    Frames(1);
    EXPECT_NE(ui::UIMgr::GetPanel<CommonMessagePanel>(), nullptr);
    box->Close();
    Frames(1);
    EXPECT_EQ(ui::UIMgr::GetPanel<CommonMessagePanel>(), nullptr);
}

// ---- input mask

using MaskTest = CommonTest;

// Each case looks a tenth of a second before and after the expected end. At half time scale, a
// mask of 1 second lasts 2 seconds of frame time, so it is checked at 1.9 and 2.1.
TEST_F(MaskTest, TheMaskClosesItselfAfterItsTimeOnScaledTime) {
    struct Case {
        const char* name;
        bool withRecord;
        float time;
        float timeScale;
        double openAt, closedAt;  // seconds of frame time
    } cases[] = {
        {"two seconds", true, 2, 1, 1.9, 2.1},
        {"no record: thirty seconds", false, 0, 1, 29.9, 30.1},
        {"half time scale doubles the wait", true, 1, 0.5f, 1.9, 2.1},
    };
    for (const Case& c : cases) {
        process->GetClock().SetTimeScale(c.timeScale);
        // Left null in the second case, so the panel has to use its own thirty seconds.
        std::shared_ptr<CommonMaskPanel::Params> p;
        if (c.withRecord) {
            p = std::make_shared<CommonMaskPanel::Params>();
            p->time = c.time;
        }
        ASSERT_NE(ui::UIMgr::CreatePanel<CommonMaskPanel>(p), nullptr) << c.name;
        Seconds(c.openAt);
        EXPECT_NE(ui::UIMgr::GetPanel<CommonMaskPanel>(), nullptr) << c.name;
        // The difference is 0.2 seconds, 12 frames, which carries the run across the expected end.
        Seconds(c.closedAt - c.openAt);
        EXPECT_EQ(ui::UIMgr::GetPanel<CommonMaskPanel>(), nullptr) << c.name;
        // Restored so that the scale does not leak into the next case.
        process->GetClock().SetTimeScale(1);
    }
}

TEST_F(MaskTest, AMaskClosedEarlyStopsItsTimerAndBlocksTouchesWhileOpen) {
    auto p = std::make_shared<CommonMaskPanel::Params>();
    p->time = 1;
    int closes = 0;
    // Counts closings, so a second one by the timer would show.
    p->closeCb = [&](ui::UIPanel*) { ++closes; };
    ASSERT_NE(ui::UIMgr::CreatePanel<CommonMaskPanel>(p), nullptr);
    // Its sheet takes the touch.
    auto* sheet = Find("CommonMaskPanel");
    ASSERT_NE(sheet, nullptr);
    // Raycast targeting makes the sheet take pointer events instead of what lies below it.
    EXPECT_TRUE(sheet->GetComponent<engine::Image>()->RaycastTarget());
    ui::UIMgr::ClosePanel<CommonMaskPanel>();
    // Runs well past the mask's one second; a timer still alive would fire in this stretch.
    Seconds(2);
    EXPECT_EQ(closes, 1);
}

// ---- guide

// A popup with a button to point at (the guide's own layout is the real one).
class GuideHost : public ui::UIPanel {
public:
    // Borrows the notice's layout because it has a real button, btnSetting, to point at.
    std::string PrefabPath() const override { return std::string(ui::UIMgr::kPanelFolder) + "NoAttPanel.prefab"; }
    void OnCreate() override {
        btn = GetUI<ui::UIButton>("btnSetting");
        // The entry records whether the guide is still up when the button's own action runs, which
        // is how the tests check the order of the two.
        btn->SetOnClick([this] { trace.push_back(std::string("own action, guide ") +
                                                 (ui::UIMgr::GetPanel<CommonGuidePanel>() ? "open" : "closed")); });
    }
    ui::UIButton* btn = nullptr;
    std::vector<std::string> trace;
};

using GuideTest = CommonTest;

// The guide moves the real button under its own node for the press, and must then return it to its
// old parent, place and position.
TEST_F(GuideTest, ThePressRunsTheButtonsActionThenPutsItBackAndCloses) {
    auto* host = ui::UIMgr::CreatePanel<GuideHost>();
    ASSERT_NE(host, nullptr);
    Seconds(0.5);
    // Parent, sibling index and world position are taken before the guide opens, to compare with
    // after it closes.
    engine::GameObject* btnGo = host->btn->gameObject();
    engine::GameObject* oldParent = btnGo->Parent();
    const int oldSibling = btnGo->SiblingIndex();
    const engine::Vec3 oldWorld = btnGo->Rect().WorldPosition();

    auto p = std::make_shared<CommonGuidePanel::Params>();
    p->targetBtn = host->btn;
    p->handOffset = {40, -60};
    p->circleOffset = {0, 10};
    auto* guide = ui::UIMgr::CreatePanel<CommonGuidePanel>(p);
    ASSERT_NE(guide, nullptr);
    // The button itself is moved, not copied.
    EXPECT_EQ(btnGo->Parent(), guide->nodeTargetBtn->gameObject());
    // Changing the parent must not shift the button on screen, so world positions are compared.
    EXPECT_NEAR(btnGo->Rect().WorldPosition().x, oldWorld.x, 0.01);
    EXPECT_NEAR(btnGo->Rect().WorldPosition().y, oldWorld.y, 0.01);
    // The hand and the ring sit at the button, by their offsets; the hand fades in.
    const engine::Vec2 at = ui::UIUtil::GetUIRefLocalPos(ui::UINode(*btnGo), *guide->nodeTargetBtn);
    // The expected place is the button's position in the guide's node plus the offset: 40 to the
    // right here, 60 down on the next line.
    EXPECT_NEAR(guide->nodeHand->GetLocalPos().x, at.x + 40, 0.01);
    EXPECT_NEAR(guide->nodeHand->GetLocalPos().y, at.y - 60, 0.01);
    EXPECT_NEAR(guide->imgMaskCircle->GetLocalPos().y, at.y + 10, 0.01);
    auto* hand = guide->nodeHand->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(hand, nullptr);
    // Read before a frame has run, so the fade must start near zero.
    EXPECT_LT(hand->alpha, 0.1f);
    // 21 frames, by which the fade has to be complete.
    Seconds(0.35);
    EXPECT_FLOAT_EQ(hand->alpha, 1);
    Shot("guide");

    // A tap beside the button reaches nothing.
    engine::EventSystem::Current().Tap({60, 60}, 0);
    Frames(1);
    EXPECT_TRUE(host->trace.empty());
    // The path goes through the guide, because the button hangs there for now.
    ASSERT_TRUE(Tap("CommonGuidePanel/nodeTargetBtn/btnSetting"));
    Frames(1);
    // "guide open" proves that the button's own action ran before the guide closed.
    EXPECT_EQ(host->trace, std::vector<std::string>{"own action, guide open"});
    EXPECT_EQ(ui::UIMgr::GetPanel<CommonGuidePanel>(), nullptr);
    EXPECT_EQ(btnGo->Parent(), oldParent);
    // The sibling index counts too: in a canvas it decides the drawing order among the children of
    // one parent.
    EXPECT_EQ(btnGo->SiblingIndex(), oldSibling);
    EXPECT_NEAR(btnGo->Rect().WorldPosition().x, oldWorld.x, 0.01);
    // The extra listener went with the guide: the next press only runs the button's action.
    ASSERT_TRUE(Tap("GuideHost/nodeBg/btnSetting"));
    Frames(1);
    // One entry from the guided press and one from this plain press.
    EXPECT_EQ(host->trace.size(), 2u);
}

// Closes the guide from outside, so returning the button cannot depend on the press.
TEST_F(GuideTest, AGuideClosedWithoutThePressGivesTheButtonBack) {
    auto* host = ui::UIMgr::CreatePanel<GuideHost>();
    ASSERT_NE(host, nullptr);
    engine::GameObject* btnGo = host->btn->gameObject();
    engine::GameObject* oldParent = btnGo->Parent();
    auto p = std::make_shared<CommonGuidePanel::Params>();
    p->targetBtn = host->btn;
    ASSERT_NE(ui::UIMgr::CreatePanel<CommonGuidePanel>(p), nullptr);
    ui::UIMgr::ClosePanel<CommonGuidePanel>();
    Frames(2);  // past the end-of-frame destruction of the guide
    // Had the button stayed under the guide, it would have been destroyed with it.
    ASSERT_NE(host->btn->gameObject(), nullptr);
    EXPECT_EQ(btnGo->Parent(), oldParent);
    ASSERT_TRUE(Tap("GuideHost/nodeBg/btnSetting"));
    Frames(1);
    // The button works in its old place, and this time its action sees no guide.
    EXPECT_EQ(host->trace, std::vector<std::string>{"own action, guide closed"});
}

// ---- tracking notice

using NoAttTest = CommonTest;

// Opens the notice once per button in the same process, so the second pass also shows that it can
// be opened again after closing.
TEST_F(NoAttTest, EitherButtonClosesTheNotice) {
    for (const char* button : {"btnSetting", "btnClose"}) {
        ASSERT_NE(ui::UIMgr::CreatePanel<NoAttPanel>(), nullptr) << button;
        Seconds(0.4);
        if (std::string(button) == "btnSetting") Shot("noatt");
        // Lan answers with the key when a text is missing, so a text unlike the key proves the
        // entry was found.
        EXPECT_NE(TextOf(Find("NoAttPanel/nodeBg/txtMsg")), "common_attMsg");
        ASSERT_TRUE(Tap(std::string("NoAttPanel/nodeBg/") + button)) << button;
        Frames(1);
        EXPECT_EQ(ui::UIMgr::GetPanel<NoAttPanel>(), nullptr) << button;
    }
}

}  // namespace
