#pragma once
// What the level screen fills when a level ends (EndPanel::Params).
#include "ui/UIPanel.h"

namespace common {

struct EndPanelParams : ui::UIPanel::BaseParams {
    bool isSuccess = false;
    int lv = 0;         // the level just played (before a win raised Role.CurLv)
    int faithNum = 0;   // faith earned before the card multiplier
    int boxImgIdx = 0;  // box quality 1 to 3
};

}  // namespace common
