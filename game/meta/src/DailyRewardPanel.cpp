#include "meta/DailyRewardPanel.h"

#include <algorithm>
#include <random>

#include "analytics/LogMgr.h"
#include "common/AppUtil.h"
#include "engine/Context.h"
#include "engine/platform/SettingsStore.h"
#include "frame/BaseUtil.h"
#include "meta/DRReceivePanel.h"
#include "meta/MainPanel.h"
#include "player/Bag.h"
#include "ui/BindingCheck.h"
#include "ui/UIMgr.h"
#include "ui/UIUtil.h"

namespace meta {
namespace {

using Store = engine::SettingsStore;

void ShowMain() {
    if (auto* main = ui::UIMgr::GetPanel<MainPanel>()) main->Show();
}
void HideMain() {
    if (auto* main = ui::UIMgr::GetPanel<MainPanel>()) main->Hide();
}

// The dialog that pays a daily gift: the payment and the clearing of what is owed are one write.
ui::UIPanel* OpenReward(int id, int num, std::function<void()> closed) {
    auto rp = std::make_shared<DRReceivePanel::Params>();
    rp->rewardType = id;
    rp->GoldNum = num;
    rp->noMaskAnim = true;
    rp->tdaName = DailyRewardPanel::kTdaName;
    rp->payCb = [] { DailyRewardPanel::PayPending(); };
    rp->closeCb = [closed = std::move(closed)](ui::UIPanel*) {
        if (closed) closed();
    };
    return ui::UIMgr::CreatePanel<DRReceivePanel>(rp);
}

long long SecondsToMidnight() {
    const std::tm now = engine::Context::Current().GetClock().LocalNow();
    const long long into = now.tm_hour * 3600LL + now.tm_min * 60LL + now.tm_sec;
    return std::max(1LL, 86400LL - into);
}

// Builds before the gift moved into the bag kept a picked, unpaid gift under two settings. It
// moves into the bag once; a game killed between the two steps finds it in the bag next time and
// only drops the settings.
void AdoptEarlierPending() {
    constexpr const char* kIdKey = "DailyRewardPendingId";
    constexpr const char* kNumKey = "DailyRewardPendingNum";
    if (!Store::HasKey(kNumKey)) return;
    Bag& bag = Bag::Instance();
    const int num = Store::GetInt(kNumKey, 0);
    if (num > 0 && bag.Get(DailyRewardPanel::kOwedNum) <= 0) {
        const int id = Store::GetInt(kIdKey, 1);
        const std::string day = Store::GetString(DailyRewardPanel::kShowDateKey);
        const bool dated = day.size() == 8 && std::all_of(day.begin(), day.end(), [](char c) { return c >= '0' && c <= '9'; });
        bag.Change({{DailyRewardPanel::kOwedItem, id - bag.Get(DailyRewardPanel::kOwedItem)},
                    {DailyRewardPanel::kOwedNum, num},
                    {DailyRewardPanel::kOwedDay, (dated ? std::stoi(day) : 0) - bag.Get(DailyRewardPanel::kOwedDay)}});
    }
    Store::DeleteKey(kIdKey);
    Store::DeleteKey(kNumKey);
}

}  // namespace

DailyRewardPanel::Gift DailyRewardPanel::PendingGift() {
    if (!HasPending()) return {};
    const Bag& bag = Bag::Instance();
    return {bag.Get(kOwedItem), bag.Get(kOwedNum), bag.Get(kOwedDay)};
}

bool DailyRewardPanel::HasPending() {
    AdoptEarlierPending();
    return Bag::Instance().Get(kOwedNum) > 0;
}

void DailyRewardPanel::PayPending() {
    Bag& bag = Bag::Instance();
    const int item = bag.Get(kOwedItem), num = bag.Get(kOwedNum);
    if (num <= 0) return;
    bag.Change({{item == 1 ? 1 : 2, num}, {kOwedItem, -item}, {kOwedNum, -num}, {kOwedDay, -bag.Get(kOwedDay)}});
}

bool DailyRewardPanel::ReopenPending(std::function<void()> next) {
    if (!HasPending()) return false;
    const Gift gift = PendingGift();
    const int id = gift.id, num = gift.num;
    // A game killed between the pick's two writes has the gift but not its day: the day is
    // claimed before the gift can be paid, or a paid gift would be offered again that day.
    const std::string day = std::to_string(gift.day);
    if (day.size() == 8 && Store::GetString(kShowDateKey) < day) Store::SetString(kShowDateKey, day);
    HideMain();
    if (!OpenReward(id, num, [next = std::move(next)] {
            ShowMain();
            if (next) next();
        })) {
        ShowMain();
        return false;
    }
    return true;
}

void DailyRewardPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    nodeBoxs = GetUI<ui::UINode>("nodeBoxs");
    for (int i = 1; i <= 3; ++i) {
        nodeBox[i] = GetUI<ui::UINode>("nodeBox" + std::to_string(i));
        btnBox[i] = GetUI<ui::UIButton>("btnBox" + std::to_string(i));
    }
    nodeTip = GetUI<ui::UINode>("nodeTip");
    nodeAd = GetUI<ui::UINode>("nodeAd");
    txtTime = GetUI<ui::UIText>("txtTime");
    btnContinue = GetUI<ui::UIButton>("btnContinue");
    btnAd = GetUI<ui::UIButton>("btnAd");
    imgHand = GetUI<ui::UINode>("imgHand");
}

void DailyRewardPanel::OnCreate() {
    RefreshView();
    LogMgr::PopShow(LogTypes::kPopDailyGift);
}

void DailyRewardPanel::OnDestroy() { StopTimers(); }

void DailyRewardPanel::StopTimers() {
    if (cdTimer) cdTimer->Stop();
    cdTimer.reset();
    if (showHandTimer) showHandTimer->Stop();
    showHandTimer.reset();
}

void DailyRewardPanel::RefreshView() {
    if (nodeBoxs) nodeBoxs->PosY(35);
    if (nodeTip) nodeTip->Show();
    if (nodeAd) nodeAd->Hide();
    // The after-pick state of the layout is never entered: its pieces stay hidden.
    if (btnContinue) btnContinue->Hide();
    if (btnAd) btnAd->Hide();
    if (imgHand) imgHand->Hide();
    for (int i = 1; i <= 3; ++i) {
        if (!btnBox[i]) continue;
        if (auto* go = btnBox[i]->gameObject()) ui::UIImage(*go).SetSprite("Common/imgBox1", true);
        btnBox[i]->SetOnClick([this, i] { PickBox(i); });
    }
    animBoxIdx = std::uniform_int_distribution<int>(1, 3)(frame::BaseUtil::Random());
    if (nodeBox[animBoxIdx]) frame::BaseUtil::GetDoTwnFunc(*nodeBox[animBoxIdx]->gameObject())(nullptr);

    if (showHandTimer) showHandTimer->Stop();
    showHandTimer = After(kHandDelay, [this] { ShowHand(); });

    if (cdTimer) cdTimer->Stop();
    cdLeft_ = SecondsToMidnight();
    if (txtTime) txtTime->SetText(frame::BaseUtil::GetRemainTime(cdLeft_, "HMS", false));
    // Counts to midnight for the time label only: reaching it records nothing, since only a pick
    // claims the day's gift.
    cdTimer = Every(1.f, [this] {
        --cdLeft_;
        if (txtTime) txtTime->SetText(frame::BaseUtil::GetRemainTime(std::max(0LL, cdLeft_), "HMS", false));
        if (cdLeft_ <= 0 && cdTimer) {
            cdTimer->Stop();
            cdTimer.reset();
        }
    });
}

void DailyRewardPanel::ShowHand() {
    if (showHandTimer) showHandTimer->Stop();
    showHandTimer.reset();
    if (!imgHand || !nodeBox[animBoxIdx]) return;
    imgHand->Show();
    imgHand->Pos(ui::UIUtil::GetUIRefLocalPos(*nodeBox[animBoxIdx], *this));
}

std::function<void()> DailyRewardPanel::OnMaskClick() {
    return [this] {
        if (showHandTimer) ShowHand();
    };
}

void DailyRewardPanel::PickBox(int i) {
    if (picked_) return;
    picked_ = true;
    const common::AppUtil::BoxReward reward = common::AppUtil::GetBoxReward();
    const int num = reward.counts.at(static_cast<size_t>(i - 1));
    // The reward and its day go into the bag in one write before the day is marked claimed, so a
    // game killed at any point pays this gift once: at the next start when it was not yet paid.
    Bag& bag = Bag::Instance();
    const std::string today = MainPanel::Today();
    bag.Change({{kOwedItem, reward.id - bag.Get(kOwedItem)},
                {kOwedNum, num - bag.Get(kOwedNum)},
                {kOwedDay, std::stoi(today) - bag.Get(kOwedDay)}});
    Store::SetString(kShowDateKey, today);
    HideMain();
    Hide();
    if (!OpenReward(reward.id, num, [this, alive = AliveToken()] {
            ShowMain();
            if (!alive.expired() && IsOpen()) Close();
        })) {
        ShowMain();
        Close();
    }
}

LAMPLIGHT_CHECK_BINDINGS(DailyRewardPanel);

}  // namespace meta
