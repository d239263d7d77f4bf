// The coin and gem bars, flights of reward icons and the reward dialog over the real layouts.
#include <gtest/gtest.h>

#include "CommonFixture.h"
#include "common/AppUtil.h"
#include "common/CommonFlyItemPanel.h"
#include "common/CommonRewardPanel.h"
#include "common/CommonTipPanel.h"
#include "common/CurrencyBarSubC.h"
#include "common/Openers.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "player/Bag.h"
#include "ui/UIUtil.h"

namespace {

using commontest::CommonTest;
using namespace common;
using AppUtil = common::AppUtil;  // the rules and the flows under one name

std::string TextOf(const ui::UIText* t) { return t ? t->GetText() : "<none>"; }
std::string TextOf(engine::GameObject* o) {
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
}

// A screen carrying a coin bar, a gem bar and a coin bar that does not follow the bag.
class BarHost : public ui::UIPanel {
public:
    std::string PrefabPath() const override { return std::string(ui::UIMgr::kPanelFolder) + "NoAttPanel.prefab"; }
    // Runs inside CreatePanel, so a test can use the three bars as soon as that returns. The bars
    // show the bag's amount from the moment they are made, so a test sets the bag before it
    // creates this screen.
    void OnCreate() override {
        gold = AddSubC<GoldBarSubC>(*this);
        diamond = AddSubC<DiamondBarSubC>(*this);
        auto quiet = std::make_shared<CurrencyBarSubC::Params>();
        quiet->noListen = true;
        quietGold = AddSubC<GoldBarSubC>(*this, quiet);
        gold->Pos({-300, 700});
        diamond->Pos({120, 700});
        // Both coin bars share x = -300, so this one sits 140 units lower to stay clear of the
        // other.
        quietGold->Pos({-300, 560});
    }
    // These are set in OnCreate and never cleared here. Whatever may outlive the screen holds
    // Ref() of a bar instead, which turns null when the screen closes.
    GoldBarSubC* gold = nullptr;
    DiamondBarSubC* diamond = nullptr;
    GoldBarSubC* quietGold = nullptr;
};

// ---- bars

using BarTest = CommonTest;

TEST_F(BarTest, TheAddAnimationCreditsAtOnceAndCountsTheNumberUp) {
    Bag::Instance().Set(1, 100);
    auto* host = ui::UIMgr::CreatePanel<BarHost>();
    ASSERT_NE(host, nullptr);
    GoldBarSubC* bar = host->gold;
    EXPECT_EQ(bar->curNum, 100);
    EXPECT_EQ(TextOf(bar->txtNum), "100");
    EXPECT_FALSE(bar->imgAdd->GetActive());
    int done = 0;
    bar->ShowAddAnim(50, true, [&] { ++done; });
    // No frame has run since ShowAddAnim, so this pins that the credit belongs to the call itself
    // and does not wait for the animation.
    EXPECT_EQ(Bag::Instance().Get(1), 150);
    EXPECT_EQ(Sounds().back(), "GetGold");
    EXPECT_EQ(TextOf(bar->txtAdd), "+50");
    // The bag change itself did not jump the number: it waits 0.3 s, then counts for 0.5 s.
    Seconds(0.25);
    EXPECT_EQ(TextOf(bar->txtNum), "100");
    // 0.55 s in: 0.25 s of the 0.5 s count have passed, so the number is somewhere between 100 and
    // 150. Only the bounds are checked, because the exact value depends on the frame steps.
    Seconds(0.3);
    Shot("bar-counting");
    EXPECT_GT(bar->curNum, 100);
    EXPECT_LT(bar->curNum, 150);
    EXPECT_EQ(TextOf(bar->txtNum), std::to_string(bar->curNum));
    EXPECT_EQ(done, 0);
    // 0.85 s in, just past the end at 0.3 + 0.5 = 0.8 s, so the callback must have run by now, and
    // only once.
    Seconds(0.3);
    EXPECT_EQ(bar->curNum, 150);
    EXPECT_EQ(TextOf(bar->txtNum), "150");
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(bar->IsCounting());
}

// Whoever started a count may rely on its callback, so a count cut short still has to deliver it.
// The sums are 1000 + 200 = 1200 after a refresh and 1200 + 30 = 1230 after a second add.
TEST_F(BarTest, ACountStoppedEarlyShowsItsFinalAmountAndRunsItsCallback) {
    struct Case {
        const char* name;
        // 0.1 falls in the 0.3 s wait, when the number has not moved yet; 0.5 is 0.2 s into the
        // count itself.
        double stopAt;  // seconds into the first count
        bool byRefresh;  // stopped by RefreshNum, else by a second add
    } cases[] = {
        {"second add during the wait", 0.1, false},
        {"second add mid-count", 0.5, false},
        {"refresh during the wait", 0.1, true},
        {"refresh mid-count", 0.5, true},
    };
    for (const Case& c : cases) {
        Bag::Instance().Set(1, 1000);
        auto* host = ui::UIMgr::CreatePanel<BarHost>();
        ASSERT_NE(host, nullptr) << c.name;
        GoldBarSubC* bar = host->gold;
        std::vector<std::string> done;
        bar->ShowAddAnim(200, true, [&] { done.push_back("first"); });
        Seconds(c.stopAt);
        if (c.byRefresh) {
            // No time passes between this call and the checks, so the final amount has to be on
            // screen when RefreshNum returns.
            bar->RefreshNum();
            EXPECT_EQ(bar->curNum, 1200) << c.name;
            EXPECT_EQ(TextOf(bar->txtNum), "1200") << c.name;
        } else {
            bar->ShowAddAnim(30, true, [&] { done.push_back("second"); });
            // The second add finishes the first count before it starts its own: the first callback
            // has already run here, while the second still has its 0.8 s to go.
            EXPECT_EQ(done, std::vector<std::string>{"first"}) << c.name;
            Seconds(1);
            EXPECT_EQ(bar->curNum, 1230) << c.name;
            EXPECT_EQ(TextOf(bar->txtNum), "1230") << c.name;
        }
        EXPECT_EQ(done.front(), "first") << c.name;
        // Together with the check of the front entry, the size shows that no callback ran twice,
        // neither at the stop nor later when the old count would have ended.
        EXPECT_EQ(done.size(), c.byRefresh ? 1u : 2u) << c.name;
        // The next case creates BarHost again, and a screen that is still open would be refused.
        ui::UIMgr::ClosePanel<BarHost>();
        Frames(1);
    }
}

TEST_F(BarTest, BarsFollowTheBagUnlessTheyMayNot) {
    Bag::Instance().Set(1, 10);
    Bag::Instance().Set(2, 5);
    auto* host = ui::UIMgr::CreatePanel<BarHost>();
    ASSERT_NE(host, nullptr);
    Bag::Instance().Change(1, 7);
    EXPECT_EQ(TextOf(host->gold->txtNum), "17");
    EXPECT_EQ(TextOf(host->diamond->txtNum), "5");  // not its item
    // A bar made with noListen keeps the amount from before a reward until its add animation.
    EXPECT_EQ(TextOf(host->quietGold->txtNum), "10");
    // The false leaves the bag alone, since the 7 coins were credited by Change above. Crediting
    // here as well would make the last check of this test read 24 instead of 17.
    host->quietGold->ShowAddAnim(7, false);
    Seconds(1);
    EXPECT_EQ(TextOf(host->quietGold->txtNum), "17");
    // Pauses count: two pauses need two resumes.
    host->diamond->PauseListen();
    // The two changes that follow take the bag from 5 to 7 unseen: the first under two pauses, the
    // second under the one that remains after a single resume.
    host->diamond->PauseListen();
    Bag::Instance().Change(2, 1);
    host->diamond->ResumeListen();
    Bag::Instance().Change(2, 1);
    EXPECT_EQ(TextOf(host->diamond->txtNum), "5");
    host->diamond->ResumeListen();
    Bag::Instance().Change(2, 1);
    // 8 is the bag's total. A bar that only added the latest change to what it showed would read
    // 6, so changes missed during a pause are caught up at the next one.
    EXPECT_EQ(TextOf(host->diamond->txtNum), "8");
    // The bag's own record of the credit is untouched by what a bar shows.
    EXPECT_EQ(Bag::Instance().Get(1), 17);
}

TEST_F(BarTest, ARecordHoldingABarLetsGoWhenTheBarsScreenCloses) {
    auto* host = ui::UIMgr::CreatePanel<BarHost>();
    ASSERT_NE(host, nullptr);
    BarRef ref = host->gold->Ref();
    EXPECT_EQ(ref.Get(), host->gold);
    int done = 0;
    host->gold->ShowAddAnim(5, true, [&] { ++done; });
    ui::UIMgr::ClosePanel<BarHost>();
    // Longer than the 0.8 s the animation takes, so a count that survived its screen would have
    // run the callback by now.
    Seconds(1);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(done, 0);  // the screen that asked is gone; the coins are in the bag all the same
    EXPECT_EQ(Bag::Instance().Get(1), 5);
}

// ---- flights

class FlyTest : public CommonTest {
protected:
    // ShowFlyItem draws on this panel, so it has to be open first; without it the callbacks run
    // with no flight at all. The check is an EXPECT because googletest's ASSERT macros return from
    // the function, which a constructor does not allow.
    FlyTest() {
        panel = ui::UIMgr::CreatePanel<CommonFlyItemPanel>();
        EXPECT_NE(panel, nullptr);
    }
    // A flight of `count` coins over 500 units (0.2 s at the default speed), with every
    // callback written into the trace with the frame time it ran at.
    FlyItemParams Flight(int count, int forceNum = 0) {
        FlyItemParams p;
        p.id = 1;
        p.count = count;
        p.forceNum = forceNum;
        p.fromPos = {0, -250};
        p.toPos = {0, 250};
        p.firstArriveCb = [this] { Note("first"); };
        p.everyArriveCb = [this] { Note("every"); };
        p.lastArriveCb = [this] { Note("last"); };
        p.endCb = [this] { Note("end"); };
        return p;
    }
    // Keeps two records of each callback: trace for the order across kinds, times for the clock
    // values within one kind.
    void Note(const std::string& what) {
        trace.push_back(what);
        times[what].push_back(process->GetClock().Time());
    }
    // The lookup adds an empty list for a kind that never ran, so the count is 0 and not an error;
    // this is also why the method cannot be const.
    int Count(const std::string& what) { return static_cast<int>(times[what].size()); }
    CommonFlyItemPanel* panel = nullptr;
    std::vector<std::string> trace;
    std::map<std::string, std::vector<double>> times;
};

TEST_F(FlyTest, FlightsOfZeroOneAndFifteenIcons) {
    struct Case {
        const char* name;
        // A forceNum of 0 means no override, so count decides, up to fifteen icons.
        int count, forceNum;
        int icons;
    } cases[] = {
        {"no icons", 0, 0, 0},
        {"one coin", 1, 0, 1},
        {"fifteen coins", 15, 0, 15},
        {"forty gems' worth are fifteen icons", 40, 0, 15},
        {"forceNum wins over count", 40, 3, 3},
    };
    for (const Case& c : cases) {
        trace.clear();
        times.clear();
        // The clock runs on from case to case, so arrival times are measured from here.
        const double start = process->GetClock().Time();
        AppUtil::ShowFlyItem(Flight(c.count, c.forceNum));
        // With no icon there is no arrival, so "every" does not appear in the trace. The rest of
        // the loop needs a real flight and is skipped.
        if (c.icons == 0) {
            // Nothing to draw: every callback at once, and input stays free.
            EXPECT_EQ(trace, (std::vector<std::string>{"first", "last", "end"})) << c.name;
            EXPECT_FALSE(ui::UIUtil::IsInputLocked()) << c.name;
            continue;
        }
        EXPECT_EQ(static_cast<int>(panel->FlyingIcons().size()), c.icons) << c.name;
        EXPECT_TRUE(ui::UIUtil::EsDisableDic().count("itemFly")) << c.name;
        if (c.icons == 15) {
            Seconds(0.15);
            Shot("fly-15");
        }
        // Enough for the longest case: the fifteenth icon lands at 0.2 + 14 * 0.02 = 0.48 s and
        // the flight ends at 0.78 s.
        Seconds(1.5);
        EXPECT_EQ(Count("first"), 1) << c.name;
        EXPECT_EQ(Count("last"), 1) << c.name;
        EXPECT_EQ(Count("every"), c.icons) << c.name;
        ASSERT_EQ(Count("end"), 1) << c.name;
        EXPECT_EQ(trace.front(), "first") << c.name;
        EXPECT_EQ(trace.back(), "end") << c.name;
        // The first icon (no wait) lands after distance / speed = 0.2 s; the last one
        // (n - 1) * 0.02 s later; the flight ends when its fade-out of 0.3 s is over.
        const double frame = kDt + 1e-6;
        EXPECT_NEAR(times["first"][0] - start, 0.2, 2 * frame) << c.name;
        EXPECT_NEAR(times["last"][0] - start, 0.2 + (c.icons - 1) * 0.02, 2 * frame) << c.name;
        EXPECT_NEAR(times["end"][0] - times["last"][0], 0.3, 2 * frame) << c.name;
        EXPECT_FALSE(ui::UIUtil::IsInputLocked()) << c.name;
        EXPECT_TRUE(panel->FlyingIcons().empty()) << c.name;
        // At least, not exactly: the pool keeps the icons of earlier cases, so the last case flies
        // 3 icons and still finds 15 pooled.
        EXPECT_GE(static_cast<int>(panel->PoolSize(CommonFlyItemPanel::ItemType::Gold)), c.icons) << c.name;
    }
}

TEST_F(FlyTest, IconsStartAroundTheStartAndEndOnTheTarget) {
    FlyItemParams p = Flight(15);
    p.startSize = {60, 60};
    p.endSize = {90, 90};
    AppUtil::ShowFlyItem(p);
    // No frame has run yet, so this loop sees the icons as they were launched. The squared
    // distance is compared with 100 squared, which keeps each start within 100 units of fromPos.
    for (engine::GameObject* icon : panel->FlyingIcons()) {
        const engine::Vec2 at = icon->Rect().AnchoredPosition() - p.fromPos;
        EXPECT_LT(at.x * at.x + at.y * at.y, 100.f * 100.f);
        EXPECT_EQ(icon->Rect().SizeDelta().x, 60);
        EXPECT_EQ(icon->GetComponent<engine::CanvasGroup>()->alpha, 0);  // they fade in
    }
    // A copy of the list, so all fifteen icons are still at hand after time has passed. The check
    // comes at 0.49 s, 0.01 s after the last landing.
    auto icons = panel->FlyingIcons();
    // Just before the fade-out of the last icon every icon is on the target at its end size.
    Seconds(0.2 + 14 * 0.02 + 0.01);
    for (engine::GameObject* icon : icons) {
        EXPECT_NEAR(icon->Rect().AnchoredPosition().x, p.toPos.x, 0.5);
        EXPECT_NEAR(icon->Rect().AnchoredPosition().y, p.toPos.y, 0.5);
        EXPECT_NEAR(icon->Rect().SizeDelta().x, 90, 0.5);
    }
}

// The pool counts follow the icons: 5 come back from the first flight, 3 go out again and leave 2,
// and the flight of 4 takes those 2 and needs 2 new ones. That makes 7 icons in all, which is the
// pool size at the end.
TEST_F(FlyTest, FlightsShareThePoolsAndTheLockUntilBothEnd) {
    AppUtil::ShowFlyItem(Flight(5));
    Seconds(1);
    ASSERT_EQ(panel->PoolSize(CommonFlyItemPanel::ItemType::Gold), 5u);
    AppUtil::ShowFlyItem(Flight(3));
    EXPECT_EQ(panel->PoolSize(CommonFlyItemPanel::ItemType::Gold), 2u);  // reused, not cloned
    Seconds(0.1);
    FlyItemParams longer = Flight(4);
    longer.toPos = {0, 1250};  // 1500 units: 0.6 s
    AppUtil::ShowFlyItem(longer);
    EXPECT_EQ(panel->PoolSize(CommonFlyItemPanel::ItemType::Gold), 0u);
    EXPECT_EQ(panel->FlightCount(), 2u);
    // 0.8 s after the flight of 3 began, which ended at 0.2 + 0.04 + 0.3 = 0.54 s. The longer one
    // began 0.1 s later and takes 0.6 + 0.06 + 0.3 = 0.96 s, so it still holds the lock.
    Seconds(0.7);
    EXPECT_EQ(panel->FlightCount(), 1u);
    EXPECT_TRUE(ui::UIUtil::IsInputLocked());
    Seconds(0.6);
    EXPECT_EQ(panel->FlightCount(), 0u);
    EXPECT_FALSE(ui::UIUtil::IsInputLocked());
    EXPECT_EQ(panel->PoolSize(CommonFlyItemPanel::ItemType::Gold), 7u);
}

TEST_F(FlyTest, StoppingAFlightPoolsItsIconsAndFreesInputWithoutFurtherCallbacks) {
    auto stop = AppUtil::ShowFlyItem(Flight(10));
    // Well before the first landing at 0.2 s, so no callback has run yet and the trace must still
    // be empty at the end.
    Seconds(0.05);
    stop();
    EXPECT_TRUE(panel->FlyingIcons().empty());
    EXPECT_EQ(panel->PoolSize(CommonFlyItemPanel::ItemType::Gold), 10u);
    EXPECT_FALSE(ui::UIUtil::IsInputLocked());
    Seconds(1);
    EXPECT_TRUE(trace.empty());
    stop();  // a second stop does nothing
}

TEST_F(FlyTest, WithoutTheFlyPanelTheRewardStillArrives) {
    ui::UIMgr::ClosePanel(panel, true);
    Frames(1);
    AppUtil::ShowFlyItem(Flight(3));
    // Everything runs within the call, in the order of a real flight of three. The third icon
    // reports "last" before its own "every", and "end" closes the list.
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "every", "every", "last", "every", "end"}));
    EXPECT_FALSE(ui::UIUtil::IsInputLocked());
}

TEST_F(FlyTest, AFlightToABarCreditsThroughItsAddAnimation) {
    Bag::Instance().Set(2, 0);
    auto* host = ui::UIMgr::CreatePanel<BarHost>();
    ASSERT_NE(host, nullptr);
    DiamondBarSubC* bar = host->diamond;
    FlyItemParams p;
    p.id = 2;
    p.count = 10;
    // The target is a control, not a position, so no toPos is given.
    p.toUI = bar->imgIcon;
    p.startSize = bar->imgIcon->GetSize();
    // The whole amount is credited once, when the first gem lands. Hung on everyArriveCb, the same
    // call would credit 10 for each of the ten icons.
    p.firstArriveCb = [bar] { bar->ShowAddAnim(10, true); };
    AppUtil::ShowFlyItem(p);
    Seconds(0.4);
    Shot("fly-to-bar");
    Seconds(2);
    EXPECT_EQ(Bag::Instance().Get(2), 10);
    EXPECT_EQ(TextOf(bar->txtNum), "10");
    // The gem icons landed on the bar's icon.
    EXPECT_EQ(panel->PoolSize(CommonFlyItemPanel::ItemType::Diamond), 10u);
}

// ---- reward dialog and item icons

using RewardTest = CommonTest;

std::shared_ptr<CommonRewardPanel::Params> Rewards(std::vector<Bag::ItemData> items, bool noAddToBag = false) {
    auto p = std::make_shared<CommonRewardPanel::Params>();
    p->rewards = std::move(items);
    p->noAddToBag = noAddToBag;
    return p;
}

TEST_F(RewardTest, RewardsQueueAndAreCreditedWhenShown) {
    AppUtil::ShowReward(Rewards({{1, 100}, {2, 5}}));
    auto* panel = ui::UIMgr::GetPanel<CommonRewardPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Bag::Instance().Get(1), 100);
    EXPECT_EQ(Bag::Instance().Get(2), 5);
    AppUtil::ShowReward(Rewards({{3, 1000}}));
    // The record on screen counts as queued until it is dismissed, hence 2 and not 1.
    EXPECT_EQ(panel->Queued(), 2u);
    EXPECT_EQ(Bag::Instance().Get(3), 0);  // not before it is shown
    Seconds(0.5);
    Shot("reward-two");
    ASSERT_EQ(panel->Items().size(), 2u);
    EXPECT_EQ(TextOf(panel->Items()[0]->GetUI<ui::UIText>("txtNum")), "x100");
    EXPECT_EQ(TextOf(panel->Items()[1]->GetUI<ui::UIText>("txtNum")), "x5");
    EXPECT_FLOAT_EQ(panel->Items()[0]->GetScale().x, CommonRewardPanel::kItemScale);
    EXPECT_EQ(TextOf(Find("CommonRewardPanel/nodeMain/imgTitle/txtTitle")), "Congratulations!");
    EXPECT_EQ(TextOf(Find("CommonRewardPanel/nodeMain/btnOK/txtOK")), "Continue");

    // The button moves on to the next record, and only that credits the 1000. With no record left,
    // the second tap further down closes the dialog.
    ASSERT_TRUE(Tap("CommonRewardPanel/nodeMain/btnOK"));
    Frames(1);
    EXPECT_EQ(Bag::Instance().Get(3), 1000);
    ASSERT_EQ(panel->Items().size(), 1u);
    EXPECT_EQ(Find("CommonRewardPanel/nodeMain/lg")->ChildCount(), 1u);  // the old icons went
    Seconds(0.5);
    ASSERT_TRUE(Tap("CommonRewardPanel/nodeMain/btnOK"));
    Frames(1);
    EXPECT_EQ(ui::UIMgr::GetPanel<CommonRewardPanel>(), nullptr);
    EXPECT_EQ(Bag::Instance().Get(1), 100);  // each record credited once
}

TEST_F(RewardTest, ARecordThatOnlyShowsLeavesTheBagAlone) {
    auto p = Rewards({{1, 50}}, true);
    p->txtTitle = "Daily gift";
    AppUtil::ShowReward(p);
    // The first reward test finds its credit at this same point, right after ShowReward, so 0
    // means the credit was left out and not merely late.
    EXPECT_EQ(Bag::Instance().Get(1), 0);
    EXPECT_EQ(TextOf(Find("CommonRewardPanel/nodeMain/imgTitle/txtTitle")), "Daily gift");
}

// The columns are the number of rewards up to three, with four as the exception: 2 + 2 in place of
// 3 + 1. Five make rows of 3 + 2, seven make 3 + 3 + 1.
TEST_F(RewardTest, FourRewardsTakeTwoPerRowOthersUpToThree) {
    struct Case {
        size_t rewards;
        int columns;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 2}, {5, 3}, {7, 3}};
    for (const Case& c : cases) {
        std::vector<Bag::ItemData> items(c.rewards, {1, 10});
        AppUtil::ShowReward(Rewards(items));
        auto* grid = Find("CommonRewardPanel/nodeMain/lg")->GetComponent<engine::GridLayoutGroup>();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->constraintCount, c.columns) << c.rewards;
        if (c.rewards == 4) {
            Seconds(0.5);
            Shot("reward-four");
        }
        // While the dialog is open a further record only queues behind the shown one, and the grid
        // would keep the columns of the case before.
        ui::UIMgr::ClosePanel<CommonRewardPanel>();
        Frames(1);
    }
}

TEST_F(RewardTest, CreateItemShowsTheItemItsNumberAndItsEffects) {
    // Created without a record, just to lend its lg node as the parent for the items.
    auto* panel = ui::UIMgr::CreatePanel<CommonRewardPanel>();
    ASSERT_NE(panel, nullptr);
    struct Case {
        // -1 hides the number, while 0 is a real amount and shows as "x0".
        int id, num;
        bool effect, withCallback;
        const char* number;  // null: hidden
        const char* icon;
    } cases[] = {
        {1, 5, true, false, "x5", "Assets/App/Sprite/Common/imgGold.svg"},
        {2, -1, false, true, nullptr, "Assets/App/Sprite/Common/imgDiamond.svg"},
        {3, 0, true, true, "x0", "Assets/App/Sprite/Common/imgFaith.svg"},
    };
    for (const Case& c : cases) {
        int taps = 0;
        std::function<void()> cb;
        if (c.withCallback) cb = [&taps] { ++taps; };
        auto item = AppUtil::CreateItem(c.id, *panel->lg, c.num, c.effect, cb);
        ASSERT_NE(item, nullptr) << c.id;
        auto* txtNum = item->GetUI<ui::UIText>("txtNum");
        EXPECT_EQ(txtNum->GetActive(), c.number != nullptr) << c.id;
        if (c.number) {
            EXPECT_EQ(TextOf(txtNum), c.number) << c.id;
        }
        EXPECT_EQ(item->GetUI<ui::UINode>("nodeEffectBack")->GetActive(), c.effect) << c.id;
        EXPECT_EQ(item->GetUI<ui::UINode>("nodeEffectFront")->GetActive(), c.effect) << c.id;
        auto* image = item->GetUI<ui::UIImage>("imgIcon")->img();
        ASSERT_NE(image->GetSprite(), nullptr) << c.id;
        EXPECT_EQ(image->GetSprite()->Path(), c.icon) << c.id;
        EXPECT_EQ(item->GetPos().x, 0);
        auto* btn = item->GetUI<ui::UIButton>("btn");
        EXPECT_EQ(btn->btn()->IsInteractable(), c.withCallback) << c.id;
        // Pressed in every case: without a callback the item holds an empty std::function, and
        // calling that would throw.
        btn->btn()->Press();
        EXPECT_EQ(taps, c.withCallback ? 1 : 0) << c.id;
        // No frame passes between the cases, so the item is destroyed at once and does not share
        // lg with the next one. Its callback also refers to this round's taps, which ends here.
        item->gameObject()->GetWorld().DestroyImmediate(*item->gameObject());
    }
}

// ---- the not-enough-currency flow

using NoMoneyTest = CommonTest;

class FreeMoneyStandIn : public ui::UIPanel {
public:
    std::string PrefabPath() const override { return std::string(ui::UIMgr::kPanelFolder) + "Common/CommonMaskPanel.prefab"; }
    void OnCreate() override {}
};

TEST_F(NoMoneyTest, TheTipNamesTheMissingCurrencyAndTheOfferGetsTheSameRecord) {
    // The tip is read back from this panel, so it has to be open before the flow runs.
    ASSERT_NE(ui::UIMgr::CreatePanel<CommonTipPanel>(), nullptr);
    opener::AdFreeMoneyPanel.Install<FreeMoneyStandIn>();
    auto* host = ui::UIMgr::CreatePanel<BarHost>();
    ASSERT_NE(host, nullptr);
    struct Case {
        // Not a bag id: here 1 stands for gems and 0 for coins, while in the bag 1 is coins and 2
        // is gems.
        int type;
        const char* tip;
    } cases[] = {{1, "Not enough gems"}, {0, "Not enough coins"}};
    for (const Case& c : cases) {
        auto p = std::make_shared<AdFreeMoneyPanelParams>();
        p->type = c.type;
        p->itemBar = c.type == 1 ? host->diamond->Ref() : host->gold->Ref();
        bool closed = false;
        p->closeCb = [&closed](ui::UIPanel*) { closed = true; };
        AppUtil::NoMoneyPop(p);
        auto* offer = ui::UIMgr::GetPanel<FreeMoneyStandIn>();
        ASSERT_NE(offer, nullptr) << c.tip;
        // The very same object, not an equal one, so the bar reference and closeCb set above reach
        // the offer.
        EXPECT_EQ(offer->baseParams(), p.get()) << c.tip;
        auto tips = ui::UIMgr::GetPanel<CommonTipPanel>()->Tips();
        ASSERT_FALSE(tips.empty());
        // The newest tip is the last one; the tip of the first case may still be in the list
        // during the second.
        EXPECT_EQ(TextOf(tips.back()->FindDescendant("txtTip")), c.tip);
        offer->Close();
        // Checked with no frame in between: Close has to run closeCb before it returns, and the
        // callback writes to a local of this round.
        EXPECT_TRUE(closed) << c.tip;
    }
}

}  // namespace
