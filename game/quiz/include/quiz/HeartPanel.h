#pragma once
// Explains the regenerating heart and counts down to its return.
#include <memory>
#include <string>

#include "frame/Timer.h"
#include "player/Role.h"
#include "ui/UIControls.h"
#include "ui/UIPanel.h"

namespace quiz {

class HeartPanel : public ui::UIPanel {
public:
    std::string PrefabPath() const override { return "Assets/App/Res/Panel/HeartPanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;
    void OnDestroy() override;

    // "02 : 59 : 59" for 10799 s; a negative span shows zeros.
    static std::string FormatRemain(long long seconds);

private:
    void ShowState();
    void ShowTime();
    void StopCountdown();
    void OnHeartChange(const Role::HeartChangeData&);

    ui::UIButton* btnClose = nullptr;
    ui::UIImage* imgHeart = nullptr;
    ui::UINode* nodeCD = nullptr;
    ui::UIText* txtTime = nullptr;
    ui::UINode* txtHeartDes = nullptr;
    std::shared_ptr<frame::Timer> cdTimer;
    bool listening_ = false;
};

}  // namespace quiz
