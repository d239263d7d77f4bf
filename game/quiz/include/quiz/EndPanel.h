#pragma once
// The result screen of a level. After a win: the level's box flies in and opens, four cards
// hide a coin-and-faith multiplier (from level 7 a second card offers x8 for an ad), then the
// summary credits the faith, fills the ten-level bar and offers Next or Home. After a loss: the
// summary alone.
#include <memory>
#include <string>
#include <vector>

#include "cfg/LevelConfig.h"
#include "common/screens/EndPanelParams.h"
#include "frame/Timer.h"
#include "ui/UIControls.h"
#include "ui/UIPanel.h"

namespace common {
class GoldBarSubC;
class DiamondBarSubC;
}

namespace quiz {

class EndPanel : public ui::UIPanel {
public:
    using Params = common::EndPanelParams;

    std::string PrefabPath() const override { return "Assets/App/Res/Panel/EndPanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;
    void OnDestroy() override;
    std::function<void()> OnMaskClick() override;

    // A multiplier drawn from the weights: each CardMulti[j] counted CardRate[j] times. x1 (logged)
    // for an empty or mismatched table; `roll` picks the entry (0 <= roll < total weight).
    static int DrawMultiplier(const std::vector<int>& multi, const std::vector<int>& rate, int roll);
    static int TotalWeight(const std::vector<int>& multi, const std::vector<int>& rate);

    // What scripts and tests read.
    int Multiplier() const { return claimedMult_; }
    bool Claimed() const { return claimed_; }

private:
    struct Card {
        std::unique_ptr<ui::UINode> node;
        std::unique_ptr<ui::UIButton> btnCard;
        std::unique_ptr<ui::UIImage> imgMult;
        std::unique_ptr<ui::UINode> imgClaim;
        std::unique_ptr<ui::UINode> imgAd;
    };
    int BoxGold() const;
    void BoxStage();
    void CardStage();
    void PickCard(int k);
    void FlipCard(int i, const std::function<void()>& atEdge, engine::tween::Sequence& seq, bool join);
    void OfferEight(int r);
    void Claim(int m);
    void Summary(int faith);
    void SummaryWin(int faith, int before);
    void OpenTenLevelGift();
    // Fades the ten-level progress frame (nodePgs) with everything on it.
    void FadeProgressFrame(float alpha);
    void Next(ui::UIButton* pressed);
    void Home(bool applyTag);
    void SetProgress(int done);
    // Centres the flame and the faith count in their pill for the count shown last.
    void LayOutFaithCounter(int last);

    const cfg::LevelConfig* lvData = nullptr;
    int showInterLv = 5;
    int showMult5CardLv = 7;
    int claimedMult_ = 0;
    bool claimed_ = false;
    bool leaving_ = false;
    common::GoldBarSubC* goldBar = nullptr;
    common::DiamondBarSubC* diamondBar = nullptr;
    std::shared_ptr<frame::Timer> showCCHandTimer;
    int handCard_ = 0;
    int eightCard_ = 0;

    ui::UIButton* btnBack = nullptr;
    ui::UINode* nodeGoldBar = nullptr;
    ui::UINode* nodeDiamondBar = nullptr;
    ui::UINode* nodeTitleSuccess = nullptr;
    ui::UINode* nodeTitleFail = nullptr;
    ui::UINode* nodeOpenBox = nullptr;
    ui::UINode* nodeBox = nullptr;
    ui::UIButton* btnCollect = nullptr;
    ui::UINode* nodeChooseCard = nullptr;
    ui::UIText* txtGold = nullptr;
    ui::UIImage* imgGold = nullptr;
    ui::UIText* txtFaithCard = nullptr;
    ui::UINode* nodeCards = nullptr;
    ui::UINode* txtCardTip = nullptr;
    ui::UINode* imgHand = nullptr;
    Card cards_[5];

    ui::UINode* nodeEnd = nullptr;
    ui::UINode* nodeFaith = nullptr;
    std::unique_ptr<ui::UIText> txtFaith;
    ui::UINode* nodeFaithFly = nullptr;
    ui::UINode* nodeFaithFlyItem = nullptr;
    ui::UINode* nodePgs = nullptr;
    ui::UINode* imgFailth = nullptr;
    ui::UIImage* imgPgs = nullptr;
    ui::UIText* txtPgs = nullptr;
    ui::UINode* imgBox = nullptr;
    ui::UINode* nodeBtnSuccess = nullptr;
    ui::UINode* nodeBtnFail = nullptr;
    ui::UINode* nodeTheWay = nullptr;
    std::unique_ptr<ui::UIButton> btnAd, btnNextWin, btnNextFail, btnEnd;
    std::unique_ptr<ui::UIText> txtQuizPriceWin, txtQuizPriceFail, txtGoldNum;
    std::unique_ptr<ui::UINode> nodeNextAnim;
    std::unique_ptr<ui::UINode> boxCtrl_;  // the level screen's box, moved here
    std::vector<std::unique_ptr<ui::UINode>> flyIcons_;
};

}  // namespace quiz
