#pragma once
// The tracking notice shown once on phones that ask before apps may track: both buttons close it.
#include <string>

#include "ui/UIControls.h"
#include "ui/UIPanel.h"
#include "ui/UIWidgets.h"

namespace common {

class NoAttPanel : public ui::UIPanel {
public:
    std::string PrefabPath() const override;
    void GetUIAndRes() override;
    void OnCreate() override;

    ui::UIButton* btnSetting = nullptr;
    ui::UIButton* btnClose = nullptr;
    ui::UIText* txtTitle = nullptr;
    ui::UIText* txtMsg = nullptr;
    ui::UIText* txtSetting = nullptr;
};

}  // namespace common
