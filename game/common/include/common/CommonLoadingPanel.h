#pragma once
// The loading screen between scene loads: night closes in as a growing circle with the logo,
// the next scene loads behind it, and when its first screen is up a circle of lamp light opens
// the view again and the screen closes. Closing tells the scene's listeners loading is complete.
#include <functional>

#include "common/scene/SceneMgr.h"
#include "ui/UIPanel.h"
#include "ui/UIWidgets.h"

namespace common {

class CommonLoadingPanel : public ui::UIPanel {
public:
    struct Params : BaseParams {
        std::function<void()> loadScene;
    };
    static constexpr float kCover = 4500;  // the circle's size that covers the screen

    CommonLoadingPanel() { dontDestroyOnLoad_ = true; }
    std::string PrefabPath() const override { return "Assets/App/Res/Panel/Common/CommonLoadingPanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnProcess(const SceneMgr::ProcessData& data);

    ui::UIImage* imgLogo = nullptr;
    ui::UINode* nodeMask = nullptr;
    ui::UINode* nodeSubtract = nullptr;
    bool opening_ = false;
};

}  // namespace common
