/*
 * Lists the templates to load before the main scene starts, then opens the first screen: the
 * battle on a first login, the main panel otherwise. The screens are reached through openers that
 * have to be installed beforehand. Where that screen cannot be opened, the loading screen is still
 * told to finish.
 */
#include "common/scene/MainScene.h"

#include "common/AppUtil.h"
#include "common/Openers.h"
#include "common/scene/SceneMgr.h"
#include "engine/Log.h"
#include "player/Role.h"

namespace common {
namespace {

// Template("GMPanel", "Panel/Common") gives "Assets/App/Res/Panel/Common/GMPanel.prefab".
SceneBase::PreAsset Template(const char* name, const char* folder) {
    return {SceneBase::AssetType::Prefab, name, std::string("Assets/App/Res/") + folder + "/" + name + ".prefab"};
}

// No screen to hand over to: the loading screen is completed all the same, so the game is not
// left waiting behind a full bar.
void NoFirstScreen(const char* screen) {
    engine::Log::Error(std::string("first screen not available: ") + screen + " (no opener installed)");
    // FirstLoadingPanel takes -1 as the first screen being up: it fills its bar and closes.
    SceneMgr::OnProcess(-1);
}

}  // namespace

const std::vector<SceneBase::PreAsset>& MainScene::WarmUpList() {
    // Built on the first call and kept, so the returned reference stays valid. Names must differ,
    // since SceneBase stores the loaded assets by name and keeps just the first of a pair.
    static const std::vector<PreAsset> list{
        Template("CommonGuidePanel", "Panel/Common"),
        Template("CommonFlyItemPanel", "Panel/Common"),
        Template("CommonMaskPanel", "Panel/Common"),
        Template("CommonMessagePanel", "Panel/Common"),
        Template("CommonTipPanel", "Panel/Common"),
        Template("DiamondBarSubC", "Panel/Common"),
        Template("GoldBarSubC", "Panel/Common"),
        Template("GMPanel", "Panel/Common"),
        Template("FirstLoadingPanel", "Panel"),
        Template("SettingPanel", "Panel"),
        Template("MainPanel", "Panel"),
        Template("HeartSubC", "Panel/Common"),
        Template("AdFreeMoneyPanel", "Panel"),
        Template("BattlePanel", "Panel"),
        Template("DailyRewardPanel", "Panel"),
        Template("DRReceivePanel", "Panel"),
        Template("EndPanel", "Panel"),
        Template("HeartPanel", "Panel"),
        Template("MainBgPanel", "Panel"),
        Template("QuizPanel", "Panel"),
        Template("RankPanel", "Panel"),
        Template("RebirthDiamondPanel", "Panel"),
        Template("RebirthHeartPanel", "Panel"),
    };
    return list;
}

void MainScene::BeforeLoad() { AddPreAssets(WarmUpList()); }

void MainScene::OnCreate() {
    if (Role::Instance().IsFirstLogin) {
        if (!opener::BattlePanel.Installed()) return NoFirstScreen(opener::BattlePanel.Screen());
        auto p = std::make_shared<BattlePanelParams>();
        p->ShowLoading = true;
        AppUtil::EnterBattle(nullptr, p);
        return;
    }
    if (!opener::MainPanel.Installed()) return NoFirstScreen(opener::MainPanel.Screen());
    auto p = std::make_shared<MainPanelParams>();
    p->ShowLoading = true;
    // An installed opener can still fail to open its panel, which needs the same way out.
    if (!opener::MainPanel.Open(p)) NoFirstScreen(opener::MainPanel.Screen());
}

void MainScene::OnDestroy() { engine::Log::Info("MainScene OnDestroy, 场景卸载"); }

MainScene::Params* MainScene::param() {
    // Init puts a plain BaseParams in place of a null record, so the cast can fail even with
    // baseParams_ set. The default record is then made once and reused, and changes made through
    // the pointer last.
    if (auto* p = dynamic_cast<Params*>(baseParams_.get())) return p;
    if (!ownParam_) ownParam_ = std::make_shared<Params>();
    return ownParam_.get();
}

}  // namespace common
