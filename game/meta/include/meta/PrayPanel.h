#pragma once
// The prayer screen: six pictures of five pieces each. Each piece is a question of the prayer
// table played on the quiz screen in prayer mode, and unlocks at a level of the main game; the
// fifth piece of a group completes its picture and pays the faith bonus. Everything is rebuilt
// from Role::PrayId, which a pass advances before its animation, so a game closed mid-animation
// keeps the piece and the bonus.
#include <string>

#include "common/screens/PrayPanelParams.h"
#include "ui/UIControls.h"
#include "ui/UIPanel.h"
#include "ui/UIWidgets.h"

namespace meta {

class PrayPanel : public ui::UIPanel {
public:
    using Params = common::PrayPanelParams;
    static constexpr int kPieces = 30;
    static constexpr int kGroup = 5;
    static constexpr int kPictures = kPieces / kGroup;
    static constexpr int kGroupFaith = 1000;
    static constexpr float kFinishedTitleY = 623;

    // The progress of prayer id P, as the screen reads it.
    struct Progress {
        int groupStart = 1;  // id of the first piece of P's group
        int posInGroup = 1;  // 1..5
        int pictures = 0;    // completed pictures, 0..6
    };
    static Progress ProgressOf(int prayId);
    // Pays piece `id`'s reward (ten gems, and the picture's faith on its fifth piece) with the
    // mark that it was paid, in one bag write; nothing when it was paid already.
    static void PayPiece(int id);
    // A progress item's state: 1 locked, 2 playable, 3 passed.
    static int ItemState(int item, int prayId, int curLv);

    std::string PrefabPath() const override { return "Assets/App/Res/Panel/PrayPanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;

    // The quiz screen's answers for the piece in play (public for tests driving the screen).
    void OnPiecePassed();
    void OnPieceFailed();

private:
    struct Item {
        ui::UINode* node = nullptr;
        ui::UIImage* imgBg = nullptr;
        ui::UIText* txtLvNum = nullptr;
        ui::UIText* txtLvName = nullptr;
        ui::UIImage* imgPass = nullptr;
    };
    void BuildView();
    void RefreshPictures();
    void RefreshItem(int i);
    void RefreshItems();
    void RefreshPlayText();
    void OnPlay();
    void PlayPass(int passedId);

    ui::UIButton* btnBack = nullptr;
    ui::UINode* imgTitle = nullptr;
    ui::UINode* nodeCollect = nullptr;
    ui::UINode* nodePicture = nullptr;
    ui::UIImage* imgP[kPictures + 1] = {};
    ui::UINode* imgHL[kPictures + 1] = {};
    ui::UINode* nodeReward = nullptr;
    ui::UIText* txtAdd = nullptr;
    ui::UINode* nodePgs = nullptr;
    Item item[kGroup + 1];
    ui::UIImage* imgPic = nullptr;
    ui::UIText* txtTLv = nullptr;
    ui::UINode* imgArrow = nullptr;
    ui::UIButton* btnPlay = nullptr;
    ui::UIText* txtPlay = nullptr;
    ui::UIImage* imgFull = nullptr;
};

}  // namespace meta
