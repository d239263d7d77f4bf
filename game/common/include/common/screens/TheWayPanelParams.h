#pragma once
// What openers of TheWayPanel fill: the plain record (the opener sets the close callback).
#include "ui/UIPanel.h"

namespace common {

struct TheWayPanelParams : ui::UIPanel::BaseParams {};

}  // namespace common
