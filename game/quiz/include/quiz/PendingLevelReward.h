#pragma once
// A won level's rewards are paid on the result screen, some time after the win is saved. So
// that closing the game on that screen loses nothing, the win records what it still owes in the
// bag itself (under ids no item uses); each payment moves an amount from the owed entry to the
// item in one bag write, so a reward is paid exactly once whenever the process dies. The card's
// multiplier is written into the owed amounts the moment it is claimed; what is still owed at the
// next start is paid then as it stands (x1 before a claim).
#include <string>

namespace quiz {

class PendingLevelReward {
public:
    // Bag ids of the owed amounts.
    static constexpr int kLevel = 100;  // the level the reward belongs to
    static constexpr int kGold = 101;   // coins of the level's box
    static constexpr int kFaith = 103;  // faith of the level
    static constexpr int kGift = 110;   // 1: the ten-level gift is still owed

    // Recorded by the win, before the level is raised.
    static void Record(int lv, int gold, int faith, bool gift);
    // The card is claimed: what is still owed becomes `multiplier` times as much, in one write.
    static void Claim(int multiplier);
    // Pays `amount` of coins or faith and clears what was owed of it, in one write.
    static void PayGold(int amount);
    static void PayFaith(int amount);
    // The ten-level gift was paid by its dialog.
    static void GiftPaid();
    // Pays the ten-level gift here and clears it, in one write.
    static void PayGift(int id, int count);
    // At a start: pays what the last won level still owes (x1) and says so with a tip; a
    // record whose win was never saved (the level was not raised) is dropped. Answers whether
    // anything was paid.
    static bool PayLeftOver();
    static bool Owed();
};

}  // namespace quiz
