#pragma once
// The full-screen card of the desktop ad network: it says it stands for an ad, counts down to
// the reward, then offers its close button. It sits on the top layer over everything and stays
// across scene loads; however it goes, the network hears that the ad was closed.
#include <functional>
#include <string>

#include "ui/UIControls.h"
#include "ui/UIPanel.h"

namespace adscreen {

class AdCardPanel : public ui::UIPanel {
public:
    struct Params : BaseParams {
        int seconds = 5;
        std::function<void()> close;  // the ad is closed (the player's tap, or the card went away)
    };

    AdCardPanel() { dontDestroyOnLoad_ = true; }
    std::string PrefabPath() const override { return "Assets/App/Res/Panel/AdCardPanel.prefab"; }
    void GetUIAndRes() override;
    void OnCreate() override;
    void OnDestroy() override;

    // Seconds left; at 0 the reward is earned and the close button shows.
    void SetCountdown(int secondsLeft);
    // The network ended the ad itself: the card goes without reporting a close.
    void Shut();

private:
    void OnCloseTap();

    ui::UIText* txtTitle = nullptr;
    ui::UIText* txtDes = nullptr;
    ui::UIText* txtCountdown = nullptr;
    ui::UIButton* btnClose = nullptr;
    std::function<void()> close_;
};

}  // namespace adscreen
