#pragma once
// What openers of the free-currency offer fill (AdFreeMoneyPanel::Params); AppUtil::NoMoneyPop
// passes the same record on.
#include "common/BarRef.h"
#include "ui/UIPanel.h"

namespace common {

struct AdFreeMoneyPanelParams : ui::UIPanel::BaseParams {
    int type = 0;     // money type: 0 coins (item 1), 1 gems (item 2)
    BarRef itemBar;   // the bar that receives the flight and the credit; may be gone by then
};

}  // namespace common
