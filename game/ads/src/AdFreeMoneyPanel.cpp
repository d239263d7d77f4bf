/*
 * Pays out coins or gems once in return for a watched ad. OnCreate settles currency and amount, so
 * the number on show is the number paid. A tap runs RequestAd, whose first callback leads to
 * OnAdSuccess and whose second opens the button for another try. OnAdSuccess credits the bag,
 * sends icons to the currency bar if there is one, and closes the panel.
 */
#include "adscreen/AdFreeMoneyPanel.h"

#include "common/AppUtil.h"
#include "common/CurrencyBarSubC.h"
#include "common/Lan.h"
#include "engine/Log.h"
#include "engine/platform/SettingsStore.h"
#include "player/Bag.h"
#include "ui/BindingCheck.h"

namespace adscreen {
namespace {

using AppUtil = common::AppUtil;

bool IsGems(int moneyType) { return moneyType == static_cast<int>(AppUtil::MoneyType::Diamond); }

// The language text with {0}, {1} ... filled in.
std::string Fill(std::string text, std::initializer_list<std::string> args) {
    int i = 0;
    for (const std::string& arg : args) {
        const std::string mark = "{" + std::to_string(i++) + "}";
        // The search resumes behind the inserted text, so an argument that contains its own mark
        // can't loop for ever. With the arguments 100 and coins, "{0} {1}" becomes "100 coins".
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + arg.size()))
            text.replace(at, mark.size(), arg);
    }
    return text;
}

}  // namespace

int AdFreeMoneyPanel::Count(int moneyType) {
    if (!IsGems(moneyType)) return kAdFreeGoldNum;
    // Only the key's presence counts, not its value: 50 without it, 80 once OnAdSuccess has stored
    // it.
    return engine::SettingsStore::HasKey(kDiamondGotKey) ? kAdFreeDiamondNum : kAdFreeDiamondFirstNum;
}

void AdFreeMoneyPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    btnClose = GetUI<ui::UIButton>("btnClose");
    imgTitle = GetUI<ui::UIImage>("imgTitle");
    txtTitle = GetUI<ui::UIText>("txtTitle");
    imgMoney = GetUI<ui::UIImage>("imgMoney");
    txtNum = GetUI<ui::UIText>("txtNum");
    txtDes = GetUI<ui::UIText>("txtDes");
    btnAd = GetUI<ui::UIButton>("btnAd");
    txtBtn = GetUI<ui::UIText>("txtBtn");
}

void AdFreeMoneyPanel::OnCreate() {
    auto* p = param<Params>();
    type_ = p && IsGems(p->type) ? 1 : 0;
    // Count() runs type_ through IsGems again, so the 1 stored for gems has to equal
    // MoneyType::Diamond.
    count_ = Count(type_);
    const std::string name = type_ == 1 ? "Diamond" : "Gold";
    const std::string currency = common::Lan(type_ == 1 ? "common_gems" : "common_coins");
    if (btnClose) btnClose->SetOnClick([this] { Close(); }).SetCloseSound();
    if (imgTitle) imgTitle->SetSprite("Common/imgAdFreeTitle" + name, true);
    if (txtTitle) txtTitle->SetText(Fill(common::Lan("adfree_title"), {currency}));
    if (imgMoney) imgMoney->SetSprite("Common/img" + name, true);
    if (txtNum) txtNum->SetText("+ " + std::to_string(count_));
    if (txtDes) txtDes->SetText(Fill(common::Lan("adfree_des"), {std::to_string(count_), currency}));
    if (txtBtn) txtBtn->SetText(Fill(common::Lan("adfree_getFree"), {currency}));
    if (btnAd) btnAd->SetOnClick([this] { RequestAd(); });
}

void AdFreeMoneyPanel::RequestAd() {
    if (paid_) return;
    // Stays off while the ad is pending; only the second callback below turns it on again.
    if (btnAd) btnAd->SetInteractable(false);
    AppUtil::ShowRewardAd(
        [this, alive = AliveToken()] {
            // The token is tested first because the panel may be gone when the ad ends, and
            // IsOpen() would then touch a dead object.
            if (!alive.expired() && IsOpen()) OnAdSuccess();
        },
        type_ == 1 ? "免费钻石" : "免费金币",
        [this, alive = AliveToken()] {
            // The tip comes from the ad front; the player may try again.
            if (!alive.expired() && IsOpen() && btnAd) btnAd->SetInteractable(true);
        });
}

void AdFreeMoneyPanel::OnAdSuccess() {
    // A repeated success callback must not pay twice.
    if (paid_) return;
    paid_ = true;
    const int id = type_ == 1 ? 2 : 1;
    const int count = count_;
    // The amount switches with the first free gems paid, even if the game ends right after.
    if (type_ == 1 && !engine::SettingsStore::HasKey(kDiamondGotKey)) engine::SettingsStore::SetInt(kDiamondGotKey, 1);
    // The bag is credited now, before the icons fly: a game closed during the flight keeps the
    // reward. The bar holds its number meanwhile and counts it up when the first icon lands.
    common::BarRef bar = param<Params>() ? param<Params>()->itemBar : common::BarRef();
    common::CurrencyBarSubC* target = bar.Get();
    // Has to come before Change(), or the bar could show the new total before an icon lands.
    if (target) target->PauseListen();
    else engine::Log::Error("AdFreeMoneyPanel: 没有货币栏，奖励直接进背包");
    Bag::Instance().Change(id, count);
    if (target) {
        common::FlyItemParams fly;
        fly.id = id;
        fly.count = count;
        fly.fromUI = imgMoney;
        fly.toUI = target->imgIcon;
        if (target->imgIcon) fly.startSize = target->imgIcon->GetSize();
        // Captures the bar reference rather than target or this: the panel is closed by then and
        // the bar may be gone too, so it is looked up afresh.
        fly.firstArriveCb = [bar, count] {
            if (auto* b = bar.Get()) {
                b->ShowAddAnim(count, false);
                b->ResumeListen();
            }
        };
        AppUtil::ShowFlyItem(fly);
    }
    Close();
}

LAMPLIGHT_CHECK_BINDINGS(AdFreeMoneyPanel);

}  // namespace adscreen
