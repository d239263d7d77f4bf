#pragma once
// What openers of PrayPanel fill: the plain record (the opener sets the close callback).
#include "ui/UIPanel.h"

namespace common {

struct PrayPanelParams : ui::UIPanel::BaseParams {};

}  // namespace common
