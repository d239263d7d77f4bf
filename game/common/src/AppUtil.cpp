/*
 * Shortcuts that let game code show tips, message boxes, rewards, ads and item icons without
 * holding the panels. A panel is looked up in UIMgr at the moment of the call. Message and reward
 * boxes are created when none is open, while tips and icon flights need their panel open already
 * and otherwise end in a log entry or an immediate arrival. The item template lives in the engine
 * context, where Item and CreateItem share it.
 */
#include "common/AppUtil.h"

#include "ads/AdMgr.h"

#include "common/CommonFlyItemPanel.h"
#include "common/CommonTipPanel.h"
#include "common/ItemIcon.h"
#include "common/Lan.h"
#include "common/Openers.h"
#include "content/ResMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/prefab/Prefab.h"
#include "ui/UIBehaviour.h"
#include "ui/UIControls.h"
#include "ui/UIMgr.h"

namespace common {
namespace {
// One per engine context; empty until Item loads the prefab or SetItem supplies one.
struct ItemTemplate {
    std::shared_ptr<const engine::Prefab> prefab;
};
}  // namespace

void AppUtil::ShowTip(const std::string& tip) {
    if (auto* panel = ui::UIMgr::GetPanel<CommonTipPanel>()) {
        panel->ShowTip(tip);
        return;
    }
    engine::Log::Error("CommonTipPanel未打开，提示未显示: " + tip);
}

CommonMessagePanel* AppUtil::ShowMsg(std::shared_ptr<CommonMessagePanel::Params> param) {
    // While a box is open the new message joins its queue, so the caller gets the shared panel
    // back and not one of its own.
    if (auto* open = ui::UIMgr::GetPanel<CommonMessagePanel>()) {
        open->AddMsg(std::move(param));
        return open;
    }
    return ui::UIMgr::CreatePanel<CommonMessagePanel>(std::move(param));
}

std::function<void()> AppUtil::ShowFlyItem(const FlyItemParams& param) {
    if (auto* panel = ui::UIMgr::GetPanel<CommonFlyItemPanel>()) return panel->FlyItem(param);
    engine::Log::Warning("CommonFlyItemPanel未打开，奖励直接到达");
    // The record's callbacks run before this function returns, so the stop function handed back
    // has nothing left to stop.
    CommonFlyItemPanel::ArriveAtOnce(param);
    return [] {};
}

void AppUtil::ShowReward(std::shared_ptr<CommonRewardPanel::Params> param) {
    auto* panel = ui::UIMgr::GetPanel<CommonRewardPanel>();
    // Created with a null record because the reward follows through AddReward; given here as well,
    // it would be queued a second time by OnCreate.
    if (!panel) panel = ui::UIMgr::CreatePanel<CommonRewardPanel>(nullptr);
    if (panel) panel->AddReward(std::move(param));
    else engine::Log::Error("CommonRewardPanel打开失败");
}

void AppUtil::NoMoneyPop(std::shared_ptr<AdFreeMoneyPanelParams> param) {
    // Read before the record is moved into the opener below. A null record counts as coins.
    const bool gems = param && param->type == static_cast<int>(MoneyType::Diamond);
    ShowTip(Lan(gems ? "common_notEnoughGems" : "common_notEnoughCoins"));
    opener::AdFreeMoneyPanel.Open(std::move(param));
}

void AppUtil::ShowRewardAd(std::function<void()> success, const std::string& adName, std::function<void()> fail) {
    AdMgr::ShowReward(
        [success = std::move(success)] {
            // Which counter rises depends on the panels present when the ad succeeds, not when it
            // was requested. Both are raised before the caller's callback runs.
            if (ui::UIMgr::GetPanelByName("BattlePanel")) SetLvAdRewardTimes(LvAdRewardTimes() + 1);
            if (ui::UIMgr::GetPanelByName("EndPanel")) SetLvEndAdRewardTimes(LvEndAdRewardTimes() + 1);
            if (success) success();
        },
        std::move(fail), AdMgr::TdaMap{{"ad_name", adName}});
}

void AppUtil::ShowInterAd(std::function<void()> success, const std::string&) {
    AdMgr::ShowInter(std::move(success));
}

void AppUtil::EnterBattle(std::function<void()> callback, std::shared_ptr<BattlePanelParams> param) {
    opener::BattlePanel.Open(std::move(param));
    if (callback) callback();
}

std::shared_ptr<const engine::Prefab> AppUtil::Item() {
    auto& held = engine::Context::Current().Get<ItemTemplate>();
    // Loads on first use and blocks until done. If the load gives null, nothing is kept and the
    // next call tries again.
    if (!held.prefab) held.prefab = content::ResMgr::LoadSync<engine::Prefab>(kItemPath, true);
    return held.prefab;
}

void AppUtil::SetItem(std::shared_ptr<const engine::Prefab> item) {
    engine::Context::Current().Get<ItemTemplate>().prefab = std::move(item);
}

std::unique_ptr<ui::UINode> AppUtil::CreateItem(int id, const ui::UIComponent& parent, int num, bool showEffect,
                                                std::function<void()> callback) {
    auto tmpl = Item();
    engine::GameObject* under = parent.gameObject();
    // Callers must be ready for a null node: it means there was no template or no object to hang
    // the item under.
    if (!tmpl || !under) {
        engine::Log::Error("CreateItem: 没有道具模板或父节点");
        return nullptr;
    }
    engine::GameObject& go = tmpl->Instantiate(under);
    auto node = std::make_unique<ui::UINode>(go);
    if (ui::UIBehaviour* b = node->uiBehaviour()) b->Init();
    auto* nodeEffectBack = node->GetUI<ui::UINode>("nodeEffectBack");
    auto* nodeEffectFront = node->GetUI<ui::UINode>("nodeEffectFront");
    auto* btn = node->GetUI<ui::UIButton>("btn");
    auto* imgIcon = node->GetUI<ui::UIImage>("imgIcon");
    auto* txtNum = node->GetUI<ui::UIText>("txtNum");
    node->Pos({0, 0}).Rotation(0, 0, 0);
    if (imgIcon)
        if (auto sprite = LoadItemIcon(id)) imgIcon->SetSprite(std::move(sprite));
    if (txtNum) {
        // -1 hides the number. Other values are printed, zero included: 5 reads "x5" and 0 reads
        // "x0".
        if (num == -1) txtNum->Hide();
        else txtNum->Show(), txtNum->SetText("x" + std::to_string(num));
    }
    if (nodeEffectBack) nodeEffectBack->SetActive(showEffect);
    if (nodeEffectFront) nodeEffectFront->SetActive(showEffect);
    if (btn) {
        // Without a callback the item is only a picture, so its button stops taking presses.
        if (callback) btn->SetOnClick(std::move(callback));
        else btn->SetInteractable(false);
    }
    return node;
}

}  // namespace common
