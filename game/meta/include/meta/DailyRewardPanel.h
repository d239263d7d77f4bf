#pragma once
// The once-a-day gift: three closed boxes, one of which the player picks; the pick opens the
// reward dialog with that box's amount. The picked reward and its day are kept in the bag itself
// (under ids no item uses) until it is paid, and the payment moves it into its item in the same
// bag write, so the gift is paid exactly once however the game dies: closed on the dialog, the
// next main-screen chain reopens it; killed after the payment, nothing is owed any more.
#include <functional>
#include <memory>
#include <string>

#include "frame/Timer.h"
#include "ui/UIControls.h"
#include "ui/UIPanel.h"
#include "ui/UIWidgets.h"

namespace meta {

class DailyRewardPanel : public ui::UIPanel {
public:
    using Params = ui::UIPanel::BaseParams;
    static constexpr const char* kShowDateKey = "DailyRewardShowDate";
    // Bag ids of the gift picked and not yet paid: its item, amount and day (yyyyMMdd).
    static constexpr int kOwedItem = 120;
    static constexpr int kOwedNum = 121;
    static constexpr int kOwedDay = 122;
    static constexpr const char* kTdaName = "每日奖励多倍领取";
    static constexpr float kHandDelay = 3;

    std::string PrefabPath() const override { return "Assets/App/Res/Panel/DailyRewardPanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;
    void OnDestroy() override;
    std::function<void()> OnMaskClick() override;

    // A picked gift not yet paid: its item, amount and the day it was picked (all 0 when there
    // is none).
    struct Gift {
        int id = 0, num = 0, day = 0;
    };
    static Gift PendingGift();
    static bool HasPending();
    // Opens the reward dialog for the pending gift; `next` runs when it closes. False (nothing
    // opened) when there is none or the dialog could not open. Either way the gift's day counts
    // as claimed from now on.
    static bool ReopenPending(std::function<void()> next);
    // Pays the pending gift into its item and clears it, in one bag write.
    static void PayPending();

    int AnimBoxIdx() const { return animBoxIdx; }
    // Seconds the countdown still counts to the next local midnight.
    long long CountdownLeft() const { return cdLeft_; }
    void PickBox(int i);

private:
    void RefreshView();
    void ShowHand();
    void StopTimers();

    int animBoxIdx = 1;
    long long cdLeft_ = 0;
    bool picked_ = false;
    std::shared_ptr<frame::Timer> showHandTimer;
    std::shared_ptr<frame::Timer> cdTimer;

    ui::UINode* nodeBoxs = nullptr;
    ui::UINode* nodeBox[4] = {};
    ui::UIButton* btnBox[4] = {};
    ui::UINode* nodeTip = nullptr;
    ui::UINode* nodeAd = nullptr;
    ui::UIText* txtTime = nullptr;
    ui::UIButton* btnContinue = nullptr;
    ui::UIButton* btnAd = nullptr;
    ui::UINode* imgHand = nullptr;
};

}  // namespace meta
