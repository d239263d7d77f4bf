#pragma once
// The heart indicator placed on the level, quiz and main screens: the full or broken heart, and
// a tap that opens the heart panel. Follows the profile's heart changes.
#include <string>

#include "player/Role.h"
#include "ui/UIControls.h"
#include "ui/UISubC.h"

namespace quiz {

class HeratSubC : public ui::UISubC {
public:
    struct Params : ui::UISubCParams {
        bool noClick = false;  // the indicator does not react to taps
    };

    std::string PrefabPath() const override { return "Assets/App/Res/Panel/Common/HeartSubC.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowState();
    void OnHeartChange(const Role::HeartChangeData&);

    ui::UIButton* btnHeart = nullptr;
    ui::UIImage* imgHeart = nullptr;
    bool listening_ = false;
};

}  // namespace quiz
