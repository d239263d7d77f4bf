#pragma once
// The home screen: the bars, the book and the logo, Play (free once a day from the second day,
// else the level price), Prayer and Settings. Opened by the scene it waits for the loading screen,
// plays its entrance and runs the once-a-day pop-up chain; opened from another screen it shows at
// once and runs the chain.
#include <functional>
#include <string>

#include "common/scene/SceneMgr.h"
#include "common/screens/MainPanelParams.h"
#include "ui/UIControls.h"
#include "ui/UIPanel.h"
#include "ui/UIWidgets.h"

namespace common {
class GoldBarSubC;
}

namespace meta {

// The picture behind the main screen: no widgets, kept across scene loads.
class MainBgPanel : public ui::UIPanel {
public:
    MainBgPanel() { dontDestroyOnLoad_ = true; }
    std::string PrefabPath() const override { return "Assets/App/Res/Panel/MainBgPanel.prefab"; }
    void OnCreate() override {}
};

class MainPanel : public ui::UIPanel {
public:
    using Params = common::MainPanelParams;
    static constexpr float kBookStartY = 1582;
    static constexpr float kBookY = 268;

    std::string PrefabPath() const override { return "Assets/App/Res/Panel/MainPanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;
    void OnDestroy() override;

    // Today's key ("yyyyMMdd") of the clock every once-a-day rule reads.
    static std::string Today();
    // The level of the first prayer; prayer is locked below it.
    static int PrayUnlockLv();
    // Play is free now: the day's free entry is unused and today is not the install day.
    static bool FreeEntryToday();

    common::GoldBarSubC* goldBarSubC = nullptr;

private:
    void OnSceneComplete(const common::SceneMgr::CompleteData&);
    void StopListeningScene();
    void OnSceneReady();
    void PlayEntrance(const std::shared_ptr<engine::tween::Sequence>& seq);
    void RunPopChain();
    void ChainDailyReward(std::function<void()> next);
    void ChainTracking(std::function<void()> next);
    void ChainPrayGuide();
    void OnPlay();
    void EnterLevel();
    void OnPray();
    void OnSetting();

    bool listeningScene_ = false;
    bool entering_ = false;  // a Play has been taken: later taps do nothing

    ui::UINode* safe = nullptr;
    ui::UIButton* btnSetting = nullptr;
    ui::UINode* nodeGoldBar = nullptr;
    ui::UINode* nodeDiamondBar = nullptr;
    ui::UINode* nodeHeart = nullptr;
    ui::UINode* imgBook = nullptr;
    ui::UINode* imgLogo = nullptr;
    ui::UIButton* btnPlay = nullptr;
    ui::UIButton* btnPray = nullptr;
    ui::UINode* nodePrayLock = nullptr;
};

}  // namespace meta
