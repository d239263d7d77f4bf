#pragma once
// Free coins or free gems for one rewarded ad: 100 coins, or 50 gems the first time gems are
// taken and 80 afterwards.
#include <memory>
#include <string>

#include "common/screens/AdFreeMoneyPanelParams.h"
#include "ui/UIControls.h"
#include "ui/UIPanel.h"

namespace adscreen {

class AdFreeMoneyPanel : public ui::UIPanel {
public:
    using Params = common::AdFreeMoneyPanelParams;
    // Present once the first free gems were paid; it selects the later amount.
    static constexpr const char* kDiamondGotKey = "AdFreeDiamindGot";
    static constexpr int kAdFreeGoldNum = 100;
    static constexpr int kAdFreeDiamondFirstNum = 50;
    static constexpr int kAdFreeDiamondNum = 80;

    // What the offer of that money type pays now.
    static int Count(int moneyType);

    std::string PrefabPath() const override { return "Assets/App/Res/Panel/AdFreeMoneyPanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;

private:
    void RequestAd();
    void OnAdSuccess();

    ui::UIButton* btnClose = nullptr;
    ui::UIImage* imgTitle = nullptr;
    ui::UIText* txtTitle = nullptr;
    ui::UIImage* imgMoney = nullptr;
    ui::UIText* txtNum = nullptr;
    ui::UIText* txtDes = nullptr;
    ui::UIButton* btnAd = nullptr;
    ui::UIText* txtBtn = nullptr;
    int type_ = 0;
    int count_ = 0;
    bool paid_ = false;
};

}  // namespace adscreen
