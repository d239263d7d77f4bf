#include "common/CommonMaskPanel.h"

#include "frame/Timer.h"
#include "ui/UIMgr.h"

namespace common {

std::string CommonMaskPanel::PrefabPath() const {
    return std::string(ui::UIMgr::kPanelFolder) + "Common/CommonMaskPanel.prefab";
}

void CommonMaskPanel::OnCreate() {
    auto* p = param<Params>();
    const float time = p ? p->time : kDefaultTime;
    timer_ = frame::Timer::Create(time, [this] {
        timer_.reset();
        Close();
    });
}

void CommonMaskPanel::OnDestroy() {
    if (timer_) timer_->Stop();
    timer_.reset();
    UIPanel::OnDestroy();
}

}  // namespace common
