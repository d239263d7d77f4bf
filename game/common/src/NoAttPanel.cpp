/*
 * Binds the notice's widgets, fills its three texts through Lan and lets either button close the
 * panel. GetUIAndRes has to run before OnCreate, which uses the pointers it stores.
 */
#include "common/NoAttPanel.h"

#include "common/Lan.h"
#include "ui/UIMgr.h"
#include "ui/BindingCheck.h"

namespace common {

std::string NoAttPanel::PrefabPath() const { return std::string(ui::UIMgr::kPanelFolder) + "NoAttPanel.prefab"; }

void NoAttPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    btnSetting = GetUI<ui::UIButton>("btnSetting");
    btnClose = GetUI<ui::UIButton>("btnClose");
    txtTitle = GetUI<ui::UIText>("txtTitle");
    txtMsg = GetUI<ui::UIText>("txtMsg");
    txtSetting = GetUI<ui::UIText>("txtSetting");
}

void NoAttPanel::OnCreate() {
    // Null checks let the notice open with a widget absent from its layout; the others are still
    // filled in.
    if (txtTitle) txtTitle->SetText(Lan("common_attTitle"));
    if (txtMsg) txtMsg->SetText(Lan("common_attMsg"));
    if (txtSetting) txtSetting->SetText(Lan("common_attSetting"));
    // The desktop has no tracking switch to send the player to: both buttons close the notice.
    if (btnSetting) btnSetting->SetOnClick([this] { Close(); });
    if (btnClose) btnClose->SetOnClick([this] { Close(); }).SetCloseSound();
}

LAMPLIGHT_CHECK_BINDINGS(NoAttPanel);

}  // namespace common
