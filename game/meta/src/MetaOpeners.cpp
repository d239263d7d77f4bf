#include "meta/MetaOpeners.h"

#include "common/AppUtil.h"
#include "common/Lan.h"
#include "common/Openers.h"
#include "frame/BaseUtil.h"
#include "meta/DRReceivePanel.h"
#include "meta/MainPanel.h"
#include "meta/PrayPanel.h"
#include "meta/SettingPanel.h"
#include "meta/TheWayPanel.h"
#include "ui/UIMgr.h"

namespace meta {

void InstallMetaScreens() {
    // The background goes first so it lies under the main screen; it stays across scene loads.
    common::opener::MainPanel.Install([](std::shared_ptr<common::MainPanelParams> p) -> ui::UIPanel* {
        if (!ui::UIMgr::GetPanel<MainBgPanel>()) ui::UIMgr::CreatePanel<MainBgPanel>();
        return ui::UIMgr::CreatePanel<MainPanel>(std::move(p));
    });
    common::opener::RankPanel.Install<RankPanel>();
    common::opener::DRReceivePanel.Install<DRReceivePanel>();
    common::opener::RatePanel.Install<RatePanel>();
    common::opener::PrayPanel.Install<PrayPanel>();
    common::opener::TheWayPanel.Install<TheWayPanel>();
    // A shared station goes to the clipboard on the desktop: the player is told where it went.
    frame::BaseUtil::SetShareTipHook(
        [](const std::string&, const std::string&) { common::AppUtil::ShowTip(common::Lan("theway_shareCopied")); });
}

}  // namespace meta
