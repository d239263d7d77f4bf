#pragma once
// The transient tip: a line of text on a dark pill that rises and fades. Created once at game
// entry and kept across scene loads; AppUtil::ShowTip goes through it. Several tips can be up at
// once: a new one starts at the tip line and pushes the older ones up.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "frame/BaseUtil.h"
#include "ui/UIPanel.h"
#include "ui/UIWidgets.h"

namespace common {

class CommonTipPanel : public ui::UIPanel {
public:
    static constexpr float kTipSpacing = 136;  // the pill's height and a gap

    CommonTipPanel() { dontDestroyOnLoad_ = true; }
    std::string PrefabPath() const override;
    void GetUIAndRes() override;
    void OnCreate() override;
    void OnDestroy() override;

    void ShowTip(const std::string& text);
    // The tips on screen now, oldest first.
    std::vector<engine::GameObject*> Tips() const;

    // A record could not be written (BaseUtil::SaveFailedData on the global event center): tells
    // the player once per run that progress is not being saved.
    void OnSaveFailed(const frame::BaseUtil::SaveFailedData& data);

    ui::UINode* item = nullptr;

private:
    std::vector<engine::ObjectHandle> tips_;
};

}  // namespace common
