#pragma once
// The screens that this folder and the level screens open but do not own. Each higher folder
// installs the openers of its screens at game entry (see ScreenOpener.h):
//     common::opener::MainPanel.Install<MainPanel>();
#include "common/ScreenOpener.h"
#include "common/screens/AdFreeMoneyPanelParams.h"
#include "common/screens/BattlePanelParams.h"
#include "common/screens/DRReceivePanelParams.h"
#include "common/screens/MainPanelParams.h"
#include "common/screens/PrayPanelParams.h"
#include "common/screens/RankPanelParams.h"
#include "common/screens/TheWayPanelParams.h"

namespace common::opener {

// The level screen: AppUtil::EnterBattle, the scene on the very first run.
inline constexpr ScreenOpener<BattlePanelParams> BattlePanel{"BattlePanel"};
// The main screen: the scene, the level and result screens going home.
inline constexpr ScreenOpener<MainPanelParams> MainPanel{"MainPanel"};
inline constexpr ScreenOpener<PrayPanelParams> PrayPanel{"PrayPanel"};
inline constexpr ScreenOpener<TheWayPanelParams> TheWayPanel{"TheWayPanel"};
inline constexpr ScreenOpener<RankPanelParams> RankPanel{"RankPanel"};
inline constexpr ScreenOpener<DRReceivePanelParams> DRReceivePanel{"DRReceivePanel"};
// The rating prompt, offered by the result screen.
inline constexpr ScreenOpener<ui::UIPanel::BaseParams> RatePanel{"RatePanel"};
// The free-currency offer: AppUtil::NoMoneyPop.
inline constexpr ScreenOpener<AdFreeMoneyPanelParams> AdFreeMoneyPanel{"AdFreeMoneyPanel"};

}  // namespace common::opener
