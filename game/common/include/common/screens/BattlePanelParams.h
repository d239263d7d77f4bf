#pragma once
// What openers of the level screen fill (BattlePanel::Params).
#include "ui/UIPanel.h"

namespace common {

struct BattlePanelParams : ui::UIPanel::BaseParams {
    // Opened by the scene at start-up: wait for the scene to finish loading.
    bool ShowLoading = false;
};

}  // namespace common
