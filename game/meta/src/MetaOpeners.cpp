#include "meta/MetaOpeners.h"

#include "common/Openers.h"
#include "meta/DRReceivePanel.h"
#include "meta/MainPanel.h"
#include "meta/SettingPanel.h"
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
}

}  // namespace meta
