#pragma once
// The shared flows that open panels, over the rules of player/AppUtil.h. common::AppUtil is the
// rules class plus the flows, so one name reaches both (common::AppUtil::QuizPrice works too);
// code in other namespaces writes `using AppUtil = common::AppUtil;`.
#include <functional>
#include <memory>
#include <string>

#include "common/CommonMessagePanel.h"
#include "common/CommonRewardPanel.h"
#include "common/FlyItemParams.h"
#include "common/screens/AdFreeMoneyPanelParams.h"
#include "common/screens/BattlePanelParams.h"
#include "player/AppUtil.h"
#include "ui/UIWidgets.h"

namespace engine {
class Prefab;
}

namespace common {

class AppUtil : public ::AppUtil {
public:
    static constexpr const char* kItemPath = "Assets/App/Res/Panel/Common/Item.prefab";

    // The floating tip, through the open CommonTipPanel (game entry opens it; this never does).
    static void ShowTip(const std::string& tip);
    // Queues the message on the open box, or opens one with it.
    static CommonMessagePanel* ShowMsg(std::shared_ptr<CommonMessagePanel::Params> param);
    // A flight on the open CommonFlyItemPanel; the answer ends it early. With no fly panel open
    // the callbacks run at once (logged), so the reward still arrives.
    static std::function<void()> ShowFlyItem(const FlyItemParams& param);
    // Adds a reward list to the reward dialog, opening it (without a record) when none is open.
    static void ShowReward(std::shared_ptr<CommonRewardPanel::Params> param);
    // "Not enough gems" / "Not enough coins", then the free-currency offer with the same record.
    static void NoMoneyPop(std::shared_ptr<AdFreeMoneyPanelParams> param);
    // A rewarded ad for the placement adName (sent to analytics as ad_name). success runs once
    // when the shown ad closes, after the level screen's and the result screen's ad counters
    // have counted it (each only while its screen is open); fail (may be empty) runs when no ad
    // can be shown or it fails to open, and the "no ad" tip follows it.
    static void ShowRewardAd(std::function<void()> success, const std::string& adName,
                             std::function<void()> fail = nullptr);
    // Interstitials are never shown: success runs at once.
    static void ShowInterAd(std::function<void()> success, const std::string& adName);
    // Opens the level screen with param (through opener::BattlePanel), then runs callback
    // (callers pass their own close).
    static void EnterBattle(std::function<void()> callback = nullptr,
                            std::shared_ptr<BattlePanelParams> param = nullptr);
    // An item icon under parent: the item's picture, "x" + num (no number for num -1), the glow
    // behind and sparkle in front when showEffect, and callback on a tap (else not tappable).
    static std::unique_ptr<ui::UINode> CreateItem(int id, const ui::UIComponent& parent, int num, bool showEffect,
                                                  std::function<void()> callback);

    // The item-icon template (the layout at kItemPath unless content set another).
    static std::shared_ptr<const engine::Prefab> Item();
    static void SetItem(std::shared_ptr<const engine::Prefab> item);
};

}  // namespace common
