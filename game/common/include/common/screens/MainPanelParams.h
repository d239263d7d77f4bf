#pragma once
// What openers of the main screen fill (MainPanel::Params).
#include "ui/UIPanel.h"

namespace common {

struct MainPanelParams : ui::UIPanel::BaseParams {
    // Opened by the scene at start-up: wait for the scene to finish loading, then play the
    // entrance. False (or no record) when another screen returns home: show at once.
    bool ShowLoading = false;
};

}  // namespace common
