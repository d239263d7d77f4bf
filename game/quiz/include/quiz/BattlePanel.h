#pragma once
// The level screen: the column of stages, the current-stage marker, the level's box, and Play,
// which hands each question in turn to the quiz screen. Reports the win or the loss to the
// result screen.
#include <memory>
#include <string>

#include "cfg/LevelConfig.h"
#include "common/screens/BattlePanelParams.h"
#include "common/scene/SceneMgr.h"
#include "ui/UIControls.h"
#include "ui/UIPanel.h"

namespace common {
class GoldBarSubC;
class DiamondBarSubC;
}

namespace quiz {

class BattlePanel : public ui::UIPanel {
public:
    using Params = common::BattlePanelParams;
    static constexpr float kStageStep = 152;
    static constexpr float kSideButtonsY = 314;  // above the column's foot, plus the stages' height

    std::string PrefabPath() const override { return "Assets/App/Res/Panel/BattlePanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;
    void OnDestroy() override;

    int QueIdx() const { return queIdx; }
    int QuizNum() const;
    // The box the result screen takes over while it opens.
    ui::UINode* BoxCtrl() const { return boxCtrl; }

    // Runs the win at once (the debug win button, scripts).
    void WinLevel();

private:
    void BuildWidgets();
    void RefreshStages();
    void RefreshPlayText();
    void RefreshPrayRedDot();
    void OnSceneReady();
    void StartLevel();
    void OnPlay();
    void ShowQuestion();
    void OnPass();
    void OnFail(const std::string& lossType);
    void OnWrongOption();
    void OnSceneComplete(const common::SceneMgr::CompleteData&);
    void StopListeningScene();

    const cfg::LevelConfig* lvData = nullptr;
    int queIdx = 1;
    int rebirthTimes = 0;
    bool ended_ = false;            // won, lost or left: nothing more happens here
    bool listeningScene_ = false;
    common::GoldBarSubC* goldBar = nullptr;
    common::DiamondBarSubC* diamondBar = nullptr;

    ui::UIButton* btnBack = nullptr;
    ui::UINode* nodeGoldBar = nullptr;
    ui::UINode* nodeHeart = nullptr;
    ui::UINode* nodeDiamondBar = nullptr;
    ui::UINode* nodeMain = nullptr;
    ui::UINode* imgBg = nullptr;
    ui::UIButton* btnRank = nullptr;
    ui::UIButton* btnFreeDiamond = nullptr;
    ui::UIButton* btnFreeGold = nullptr;
    ui::UILayoutGroup* lgStage = nullptr;
    ui::UINode* itemStage = nullptr;
    ui::UINode* imgCur = nullptr;
    ui::UINode* nodeBox = nullptr;
    ui::UINode* boxCtrl = nullptr;
    ui::UISpine* spBoxDown = nullptr;
    ui::UISpine* spBoxUp = nullptr;
    ui::UINode* nodePd = nullptr;
    ui::UIText* txtLv = nullptr;
    ui::UIButton* btnPlay = nullptr;
    ui::UIText* txtPlay = nullptr;
    ui::UIButton* btnDebugSuccess = nullptr;
    ui::UIButton* btnPray = nullptr;
    ui::UINode* nodePrayLock = nullptr;
    ui::UINode* nodePrayRp = nullptr;
    ui::UINode* nodeTheWay = nullptr;
    ui::UIButton* btnTheWay = nullptr;
    ui::UIImage* imgWayPgs = nullptr;
    ui::UIText* txtWayPgs = nullptr;
};

}  // namespace quiz
