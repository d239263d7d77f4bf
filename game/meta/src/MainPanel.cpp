/*
 * Brings the home screen up and decides where its buttons lead. OnCreate ends in OnSceneReady, at
 * once or after the scene-complete event, and that either resumes a paid level or shows the screen
 * and queues the pop-up chain. The chain passes a continuation from link to link: daily gift,
 * tracking notice, prayer guide. Callbacks that can outlive the panel test an alive token before
 * touching it, and the once-a-day rules rest on date keys in the settings store.
 */
#include "meta/MainPanel.h"

#include "analytics/LogMgr.h"
#include "audio/SoundMgr.h"
#include "cfg/Tables.h"
#include "common/AppUtil.h"
#include "common/CommonGuidePanel.h"
#include "common/CurrencyBarSubC.h"
#include "common/NoAttPanel.h"
#include "common/Openers.h"
#include "content/CfgMgr.h"
#include "engine/Context.h"
#include "engine/platform/SettingsStore.h"
#include "frame/BaseUtil.h"
#include "meta/DailyRewardPanel.h"
#include "meta/SettingPanel.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "quiz/HeratSubC.h"
#include "ui/BindingCheck.h"
#include "ui/UIMgr.h"
#include "ui/Visuals.h"

namespace meta {
namespace {

using AppUtil = common::AppUtil;
using Store = engine::SettingsStore;

constexpr const char* kFreeQuizKey = "FirstFreeQuizDate";
constexpr const char* kNoAttKey = "NoATTShowDate";
constexpr const char* kPrayGuideKey = "EnterPrayGuide";
constexpr const char* kAnimKey = "MainPanelAnimIn";

// Tracking permission is never granted on this build: there is no tracking.
bool TrackingGranted() { return false; }

}  // namespace

std::string MainPanel::Today() { return engine::Context::Current().GetClock().LocalDateKey(); }

// Reads the unlock level from row 1 of the prayer table. Without that row the answer is 0, which
// leaves prayer open to a player of level 0 or above.
int MainPanel::PrayUnlockLv() {
    const auto* row = content::CfgMgr::Tables().TbPrayQuestion().GetOrDefault(1);
    return row ? row->UnlockLv : 0;
}

bool MainPanel::FreeEntryToday() { return Today() != Store::GetString(kFreeQuizKey) && !AppUtil::IsFirstDay(); }

void MainPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    safe = GetUI<ui::UINode>("safe");
    btnSetting = GetUI<ui::UIButton>("btnSetting");
    nodeGoldBar = GetUI<ui::UINode>("nodeGoldBar");
    nodeDiamondBar = GetUI<ui::UINode>("nodeDiamondBar");
    nodeHeart = GetUI<ui::UINode>("nodeHeart");
    imgBook = GetUI<ui::UINode>("imgBook");
    imgLogo = GetUI<ui::UINode>("imgLogo");
    btnPlay = GetUI<ui::UIButton>("btnPlay");
    btnPray = GetUI<ui::UIButton>("btnPray");
    nodePrayLock = GetUI<ui::UINode>("nodePrayLock");
}

void MainPanel::OnCreate() {
    Hide();
    if (nodeGoldBar) goldBarSubC = AddSubC<common::GoldBarSubC>(*nodeGoldBar);
    if (nodeDiamondBar) AddSubC<common::DiamondBarSubC>(*nodeDiamondBar);
    if (nodeHeart) AddSubC<quiz::HeratSubC>(*nodeHeart);
    if (btnSetting) btnSetting->SetOnClick([this] { OnSetting(); });
    if (btnPlay) btnPlay->SetOnClick([this] { OnPlay(); });
    if (btnPray) btnPray->SetOnClick([this] { OnPray(); });
    if (nodePrayLock) nodePrayLock->SetActive(Role::Instance().CurLv() < PrayUnlockLv());

    auto* p = param<Params>();
    if (!p || !p->ShowLoading) {
        OnSceneReady();
        return;
    }
    // The listener goes in before OnProcess is called, so a completion that follows from that call
    // is not missed.
    common::SceneMgr::AddComplete({this, &MainPanel::OnSceneComplete});
    listeningScene_ = true;
    // The first screen is in place: the loading screen may finish its bar.
    common::SceneMgr::OnProcess(-1);
}

void MainPanel::OnDestroy() { StopListeningScene(); }

void MainPanel::OnSceneComplete(const common::SceneMgr::CompleteData&) {
    StopListeningScene();
    OnSceneReady();
}

// Runs from both the completion event and OnDestroy; the flag makes the second run do nothing. The
// listener holds this panel's address, so it must be removed before the panel goes.
void MainPanel::StopListeningScene() {
    if (listeningScene_) common::SceneMgr::RemoveComplete({this, &MainPanel::OnSceneComplete});
    listeningScene_ = false;
}

void MainPanel::OnSceneReady() {
    Role& role = Role::Instance();
    if (role.GetAutoEnterBattle()) {
        // Coins were paid for a level that was never entered: honour it without showing home.
        entering_ = true;
        AppUtil::EnterBattle([this, alive = AliveToken()] {
            if (!alive.expired() && IsOpen()) Close();
        });
        return;
    }
    LogMgr::PopShow(LogTypes::kPopMain);
    Show();
    auto seq = Sequence();
    auto* p = param<Params>();
    if (p && p->ShowLoading) PlayEntrance(seq);
    else if (imgBook)
        if (auto* book = imgBook->GetComponent<ui::AutoPlaySprites>()) book->Play(false);
    // The chain is the sequence's last step, so after an entrance it waits for the input unlock
    // that PlayEntrance appends.
    seq->AppendCallback([this] { RunPopChain(); });
}

// Appended steps run one after another: with all widgets present, 0.6 s for the book's move, 0.6 s
// of pause, 0.3 s for the logo and 0.5 s for both buttons, 2 s in all. The starting positions,
// scale and alphas are set at once, so the finished layout is not seen first.
void MainPanel::PlayEntrance(const std::shared_ptr<engine::tween::Sequence>& seq) {
    auto* book = imgBook ? imgBook->GetComponent<ui::AutoPlaySprites>() : nullptr;
    LockInput(kAnimKey);
    if (safe) safe->Hide();
    if (imgBook) imgBook->PosY(kBookStartY);
    if (book) book->Reset();
    if (imgBook) seq->Append(TwnMoveY(*imgBook, kBookY, 0.6f));
    seq->AppendCallback([book] {
        if (book) book->Play(false);
    });
    seq->AppendInterval(0.6f);
    if (imgLogo) {
        imgLogo->Scale(engine::Vec3(0, 0, 1));
        seq->Append(TwnScale(*imgLogo, 1.f, 0.3f));
    }
    seq->AppendCallback([this] {
        if (safe) safe->Show();
    });
    if (btnPlay) {
        btnPlay->SetAlpha(0);
        seq->Append(TwnFade(*btnPlay, 1.f, 0.5f));
    }
    if (btnPray) {
        btnPray->SetAlpha(0);
        seq->Join(TwnFade(*btnPray, 1.f, 0.5f));
    }
    seq->AppendCallback([this] { UnlockInput(kAnimKey); });
}

void MainPanel::RunPopChain() {
    ChainDailyReward([this, alive = AliveToken()] {
        if (alive.expired() || !IsOpen()) return;
        ChainTracking([this, alive] {
            if (!alive.expired() && IsOpen()) ChainPrayGuide();
        });
    });
}

// Hands next to one of three routes: the close of an owed gift's dialog, the close of the daily
// dialog, or a direct call when neither opens. ReopenPending gets a copy, because after a failed
// reopening next is still needed below.
void MainPanel::ChainDailyReward(std::function<void()> next) {
    // A gift picked but never credited (the game was closed on its dialog) is paid first.
    if (DailyRewardPanel::HasPending()) {
        if (DailyRewardPanel::ReopenPending(next)) return;
    }
    // The day is not stored here: DailyRewardPanel stores it on a pick, so a dialog closed without
    // one is offered again on a later visit that day.
    if (Today() != Store::GetString(DailyRewardPanel::kShowDateKey) && !AppUtil::IsFirstDay()) {
        auto dp = std::make_shared<DailyRewardPanel::Params>();
        dp->closeCb = [next](ui::UIPanel*) { next(); };
        if (ui::UIMgr::CreatePanel<DailyRewardPanel>(dp)) return;
    }
    next();
}

void MainPanel::ChainTracking(std::function<void()> next) {
    const bool applies = frame::BaseUtil::CurPlatform() == frame::BaseUtil::Platform::IOS && !TrackingGranted();
    if (applies && Today() != Store::GetString(kNoAttKey) && !AppUtil::IsFirstDay()) {
        // Stored before the dialog is created, so the notice is tried once a day even if creation
        // fails.
        Store::SetString(kNoAttKey, Today());
        auto np = std::make_shared<ui::UIPanel::BaseParams>();
        np->closeCb = [next](ui::UIPanel*) { next(); };
        if (ui::UIMgr::CreatePanel<common::NoAttPanel>(np)) return;
    }
    next();
}

void MainPanel::ChainPrayGuide() {
    // The mere presence of the key ends the guide for good. A player below the unlock level leaves
    // it unwritten, so the guide still comes once the level is reached.
    if (!btnPray || Role::Instance().CurLv() < PrayUnlockLv() || Store::HasKey(kPrayGuideKey)) return;
    Store::SetInt(kPrayGuideKey, 1);
    auto guide = std::make_shared<common::CommonGuidePanel::Params>();
    guide->targetBtn = btnPray;
    ui::UIMgr::CreatePanel<common::CommonGuidePanel>(guide);
}

void MainPanel::EnterLevel() {
    AppUtil::EnterBattle([this, alive = AliveToken()] {
        if (!alive.expired() && IsOpen()) Close();
    });
}

void MainPanel::OnPlay() {
    // One entry per visit: a second tap during the coin flight must not charge again.
    if (entering_) return;
    // The free entry is tested before the price, so an unused one is spent even when the player
    // has coins. Nothing in this class sets entering_ back to false; a new panel starts with it
    // false.
    if (FreeEntryToday()) {
        entering_ = true;
        EnterLevel();
        Store::SetString(kFreeQuizKey, Today());
        return;
    }
    Bag& bag = Bag::Instance();
    const int gold = static_cast<int>(AppUtil::ItemId::Gold);
    if (!bag.IsEnough(gold, AppUtil::QuizPrice)) {
        auto offer = std::make_shared<common::AdFreeMoneyPanelParams>();
        offer->type = static_cast<int>(AppUtil::MoneyType::Gold);
        if (goldBarSubC) offer->itemBar = goldBarSubC->Ref();
        AppUtil::NoMoneyPop(offer);
        return;
    }
    entering_ = true;
    // Paid but not yet entered: the next start enters the level if the game closes now. The mark
    // comes first, so a game killed between the two writes gives a free entry rather than
    // taking the coins for a level it never opens.
    Role::Instance().SetAutoEnterBattle(true);
    bag.Change(gold, -AppUtil::QuizPrice);
    common::FlyItemParams fly;
    fly.id = gold;
    fly.count = AppUtil::QuizPrice;
    if (goldBarSubC && goldBarSubC->imgIcon) {
        fly.startSize = goldBarSubC->imgIcon->GetSize();
        fly.fromUI = goldBarSubC->imgIcon;
    }
    fly.toUI = btnPlay;
    // The level opens only when the coins land on Play. If the panel has gone by then nothing
    // happens here, and the auto-enter mark carries the paid level over to a later OnSceneReady.
    fly.endCb = [this, alive = AliveToken()] {
        if (!alive.expired() && IsOpen()) EnterLevel();
    };
    AppUtil::ShowFlyItem(fly);
    SoundMgr::PlaySound("CurrencyConsume");
}

void MainPanel::OnPray() {
    const int lv = PrayUnlockLv();
    // With an unlock level of 5, a player at level 4 gets the tip and one at level 5 goes in.
    if (Role::Instance().CurLv() < lv) {
        AppUtil::ShowTip("Unlocks at level " + std::to_string(lv));
        return;
    }
    Hide();
    auto pp = std::make_shared<common::PrayPanelParams>();
    pp->closeCb = [this, alive = AliveToken()](ui::UIPanel*) {
        if (!alive.expired() && IsOpen()) Show();
    };
    // closeCb brings home back after a visit; a failed Open is undone here, or home would stay
    // hidden.
    if (!common::opener::PrayPanel.Open(pp)) Show();
}

void MainPanel::OnSetting() { ui::UIMgr::CreatePanel<SettingPanel>(); }

LAMPLIGHT_CHECK_BINDINGS(MainPanel);
LAMPLIGHT_CHECK_BINDINGS(MainBgPanel);

}  // namespace meta
