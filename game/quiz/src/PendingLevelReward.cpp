/*
 * Keeps the reward of a finished level in the Bag as pending amounts until it is paid out, so that
 * it can still be settled later. Record stores it, Claim multiplies it, and the Pay methods credit
 * the real items and clear the pending ones. PayLeftOver settles whatever is still there.
 */
#include "quiz/PendingLevelReward.h"

#include "common/AppUtil.h"
#include "engine/Log.h"
#include "player/Bag.h"
#include "player/Role.h"

namespace quiz {

// Change takes differences, so each entry is the target minus the present value: with 30 gold
// pending and 50 to record, it adds 20. Recording again therefore replaces the amounts instead of
// adding to them.
void PendingLevelReward::Record(int lv, int gold, int faith, bool gift) {
    Bag& bag = Bag::Instance();
    bag.Change({{kLevel, lv - bag.Get(kLevel)}, {kGold, gold - bag.Get(kGold)}, {kFaith, faith - bag.Get(kFaith)},
                {kGift, (gift ? 1 : 0) - bag.Get(kGift)}});
}

void PendingLevelReward::Claim(int multiplier) {
    Bag& bag = Bag::Instance();
    if (multiplier <= 1 || !Owed()) return;
    // Adds only the extra part, as one share is already pending: 50 gold at multiplier 3 gains 100
    // and becomes 150.
    bag.Change({{kGold, bag.Get(kGold) * (multiplier - 1)}, {kFaith, bag.Get(kFaith) * (multiplier - 1)}});
}

void PendingLevelReward::PayGold(int amount) {
    Bag& bag = Bag::Instance();
    // Credit and clearing go in one Change call, so the pending gold does not outlast its payment.
    // The amount paid is the caller's, not the pending figure.
    bag.Change({{static_cast<int>(common::AppUtil::ItemId::Gold), amount}, {kGold, -bag.Get(kGold)}});
}

void PendingLevelReward::PayFaith(int amount) {
    Bag& bag = Bag::Instance();
    bag.Change({{static_cast<int>(common::AppUtil::ItemId::Faith), amount}, {kFaith, -bag.Get(kFaith)}});
}

void PendingLevelReward::GiftPaid() {
    Bag& bag = Bag::Instance();
    if (bag.Get(kGift) != 0) bag.Change(kGift, -bag.Get(kGift));
}

void PendingLevelReward::PayGift(int id, int count) {
    Bag& bag = Bag::Instance();
    bag.Change({{id, count}, {kGift, -bag.Get(kGift)}});
}

bool PendingLevelReward::Owed() {
    const Bag& bag = Bag::Instance();
    return bag.Get(kGold) > 0 || bag.Get(kFaith) > 0 || bag.Get(kGift) > 0;
}

bool PendingLevelReward::PayLeftOver() {
    Bag& bag = Bag::Instance();
    const int lv = bag.Get(kLevel);
    if (!Owed()) return false;
    std::vector<Bag::ItemData> change{{kGold, -bag.Get(kGold)}, {kFaith, -bag.Get(kFaith)}, {kGift, -bag.Get(kGift)},
                                      {kLevel, -lv}};
    // The win was saved when the level was raised past it; otherwise the level is played again
    // and its reward earned again.
    const bool winSaved = Role::Instance().CurLv() > lv;
    if (winSaved) {
        change.push_back({static_cast<int>(common::AppUtil::ItemId::Gold), bag.Get(kGold)});
        change.push_back({static_cast<int>(common::AppUtil::ItemId::Faith), bag.Get(kFaith)});
        if (bag.Get(kGift) > 0) {
            const auto box = common::AppUtil::GetBoxReward();
            change.push_back({box.lev10Id, box.lev10Count});
        }
    }
    bag.Change(change);
    if (!winSaved) return false;
    engine::Log::Info("paid the reward left on the result screen of level " + std::to_string(lv));
    common::AppUtil::ShowTip("Your reward from level " + std::to_string(lv) + " was added");
    return true;
}

}  // namespace quiz
