#pragma once
// The paid revive: the level's stages with the current one marked, and Continue for 60 gems or
// give up.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/UIControls.h"
#include "ui/UIPanel.h"

namespace common {
class DiamondBarSubC;
}

namespace quiz {

class RebirthDiamondPanel : public ui::UIPanel {
public:
    struct Params : BaseParams {
        int curIdx = 1;                         // 1-based index of the current question
        std::function<void()> rebirthCallback;  // run after the gems are paid
        std::function<void()> btnCloseCb;       // run when the player gives up
    };

    std::string PrefabPath() const override { return "Assets/App/Res/Panel/RebirthDiamondPanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;

private:
    void BuildStages(int n, int c);
    void FitStages();
    void Continue();

    ui::UIButton* btnClose = nullptr;
    ui::UINode* nodeDiamondBar = nullptr;
    ui::UINode* lgStage = nullptr;
    ui::UINode* stageFirst = nullptr;
    ui::UINode* stageItem = nullptr;
    ui::UINode* stageLast = nullptr;
    ui::UIButton* btnContinue = nullptr;
    ui::UIText* txtPrice = nullptr;
    common::DiamondBarSubC* diamondBar = nullptr;
    std::vector<std::unique_ptr<ui::UIComponent>> clones_;  // wrappers of the stages' children
    bool done_ = false;  // paid or given up: the panel is finished
};

}  // namespace quiz
