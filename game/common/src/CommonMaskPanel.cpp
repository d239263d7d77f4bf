#include "common/CommonMaskPanel.h"

#include "ui/UIMgr.h"
#include "ui/BindingCheck.h"

namespace common {

std::string CommonMaskPanel::PrefabPath() const {
    return std::string(ui::UIMgr::kPanelFolder) + "Common/CommonMaskPanel.prefab";
}

void CommonMaskPanel::OnCreate() {
    auto* p = param<Params>();
    const float time = p ? p->time : kDefaultTime;
    // Scaled time, once; closing the panel first stops it.
    After(time, [this] { Close(); });
}

LAMPLIGHT_CHECK_BINDINGS(CommonMaskPanel);

}  // namespace common
