#pragma once
// The explanation of the open question (its Describe text with the verse it rests on).
#include <string>

#include "frame/RecordValue.h"
#include "ui/UIControls.h"
#include "ui/UIPanel.h"

namespace quiz {

class InsightPanel : public ui::UIPanel {
public:
    std::string PrefabPath() const override { return "Assets/App/Res/Panel/InsightPanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;
    void OnDestroy() override;

private:
    ui::UINode* nodeMain = nullptr;
    ui::UIText* txtQuestion = nullptr;
    ui::UIText* txtInsight = nullptr;
    ui::UIButton* btnContinue = nullptr;
    double openTime_ = 0;  // real seconds of the clock at opening
};

}  // namespace quiz
