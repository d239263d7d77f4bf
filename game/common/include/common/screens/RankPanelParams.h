#pragma once
// What openers of RankPanel fill: the plain record (the opener sets the close callback).
#include "ui/UIPanel.h"

namespace common {

struct RankPanelParams : ui::UIPanel::BaseParams {};

}  // namespace common
