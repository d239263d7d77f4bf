#pragma once
// The free revive: spends the regenerating heart and lets the player answer again. It cannot be
// declined; its only button spends the heart.
#include <functional>
#include <string>

#include "ui/UIControls.h"
#include "ui/UIPanel.h"

namespace quiz {

class RebirthHeartPanel : public ui::UIPanel {
public:
    struct Params : BaseParams {
        std::function<void()> rebirthCallback;  // run when the revive is applied
    };

    std::string PrefabPath() const override { return "Assets/App/Res/Panel/RebirthHeartPanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;

private:
    void Use();

    ui::UIImage* imgHeart = nullptr;
    ui::UIButton* btnUse = nullptr;
    ui::UINode* FX_HeartFly = nullptr;
    bool used_ = false;
};

}  // namespace quiz
