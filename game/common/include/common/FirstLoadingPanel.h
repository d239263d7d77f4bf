#pragma once
// The loading screen of the first start: a Bible verse from the loading tips, and a bar that
// follows the scene's warm-up and completes when the first screen is up, never in under about a
// second. Closing it tells the scene's listeners that loading is complete and starts the music.
#include <functional>
#include <memory>

#include "common/scene/SceneMgr.h"
#include "frame/UpdateMgr.h"
#include "ui/UIPanel.h"
#include "ui/UIWidgets.h"

namespace common {

class FirstLoadingPanel : public ui::UIPanel {
public:
    struct Params : BaseParams {
        std::function<void()> loadScene;
    };
    static constexpr float kBarWidth = 734;  // the glow follows the fill across it

    FirstLoadingPanel() { dontDestroyOnLoad_ = true; }
    std::string PrefabPath() const override { return "Assets/App/Res/Panel/FirstLoadingPanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;
    void OnDestroy() override;

    // Seconds since creation, counted up to 1.
    float maxPgs() const { return maxPgs_; }
    float Fill() const;
    // The loading tip shown (its id in TbLoadingTips), 0 when the table had none.
    int TipId() const { return tipId_; }

private:
    void OnUpdate(const frame::UpdateMgr::UpdateData&);
    void OnProcess(const SceneMgr::ProcessData& data);
    void FillTo(float target, float seconds, bool last);

    ui::UIImage* imgFill = nullptr;
    ui::UINode* FX_Bar_Trail = nullptr;
    ui::UIText* txtDes = nullptr;
    ui::UIText* txtName = nullptr;
    float maxPgs_ = 0;
    int tipId_ = 0;
    TweenOf<float> fillTween_;
};

}  // namespace common
