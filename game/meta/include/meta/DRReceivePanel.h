#pragma once
// The reward dialog of a gift box (the daily gift, the level-end box): the box opens, the amount
// shows, and Collect flies the coins or gems into their bar, which credits them. Paid once.
#include <functional>
#include <string>

#include "common/screens/DRReceivePanelParams.h"
#include "ui/UIControls.h"
#include "ui/UIPanel.h"
#include "ui/UIWidgets.h"

namespace common {
class CurrencyBarSubC;
}

namespace meta {

class DRReceivePanel : public ui::UIPanel {
public:
    using Params = common::DRReceivePanelParams;
    static constexpr float kOpenTime = 1.25f;

    std::string PrefabPath() const override { return "Assets/App/Res/Panel/DRReceivePanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;

    void Collect();
    bool Collected() const { return collected_; }

private:
    void OpenBox();

    bool collected_ = false;
    common::CurrencyBarSubC* goldBar = nullptr;
    common::CurrencyBarSubC* diamondBar = nullptr;

    ui::UINode* nodeGoldBar = nullptr;
    ui::UINode* nodeDiamondBar = nullptr;
    ui::UINode* Anim_GiftBox = nullptr;
    ui::UINode* nodeGold = nullptr;
    ui::UIText* txtNum = nullptr;
    ui::UIImage* itemImg = nullptr;
    ui::UIButton* btnCollect = nullptr;
    ui::UIButton* btnAd = nullptr;
    ui::UINode* nodeBtnAd = nullptr;
};

}  // namespace meta
