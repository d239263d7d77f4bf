#pragma once
// A panel that only blocks the screen, and closes itself after `time` seconds (30 without a
// record), on scaled time.
#include <string>

#include "ui/UIPanel.h"

namespace common {

class CommonMaskPanel : public ui::UIPanel {
public:
    static constexpr float kDefaultTime = 30;
    struct Params : ui::UIPanel::BaseParams {
        float time = kDefaultTime;
    };

    std::string PrefabPath() const override;
    void OnCreate() override;
};

}  // namespace common
