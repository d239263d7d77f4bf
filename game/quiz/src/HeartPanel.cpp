/*
 * Shows whether the player has a heart and, when there is none, a countdown to the next one.
 * ShowState chooses between the two views from Role; it runs once on creation and again on each
 * heart change event. A one-second timer redraws the time while the heart is missing. The event
 * listener and the timer both point at this panel, so OnDestroy has to take both away.
 */
#include "quiz/HeartPanel.h"


#include "frame/BaseUtil.h"
#include "ui/BindingCheck.h"

namespace quiz {

// Negative times are shown as zero. Each colon gets a space on both sides, so "01:02:03" becomes
// "01 : 02 : 03".
std::string HeartPanel::FormatRemain(long long seconds) {
    std::string hms = frame::BaseUtil::GetRemainTime(seconds < 0 ? 0 : seconds, "HMS", false);
    std::string out;
    for (char c : hms) {
        if (c == ':') out += " : ";
        else out += c;
    }
    return out;
}

void HeartPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    btnClose = GetUI<ui::UIButton>("btnClose");
    imgHeart = GetUI<ui::UIImage>("imgHeart");
    nodeCD = GetUI<ui::UINode>("nodeCD");
    txtTime = GetUI<ui::UIText>("txtTime");
    txtHeartDes = GetUI<ui::UINode>("txtHeartDes");
}

void HeartPanel::OnCreate() {
    if (btnClose) btnClose->SetOnClick([this] { Close(); }).SetCloseSound();
    ShowState();
    Role::Instance().eventCenter.AddListener<Role::HeartChangeData>({this, &HeartPanel::OnHeartChange});
    listening_ = true;
}

void HeartPanel::OnDestroy() {
    StopCountdown();
    // The flag keeps this from removing a listener that OnCreate never added.
    if (listening_) Role::Instance().eventCenter.RemoveListener<Role::HeartChangeData>({this, &HeartPanel::OnHeartChange});
    listening_ = false;
}

void HeartPanel::ShowState() {
    const bool have = Role::Instance().HaveHeart();
    if (imgHeart) {
        imgHeart->SetSprite(have ? "Common/imgHeartB1" : "Common/imgHeartB2");
        imgHeart->PosY(have ? 21.f : 57.f);
    }
    if (nodeCD) nodeCD->SetActive(!have);
    if (txtHeartDes) txtHeartDes->SetActive(have);
    // Stopping first means repeated heart events can't leave two timers running, and the
    // full-heart view keeps none.
    StopCountdown();
    if (have) return;
    ShowTime();
    // The remaining time is read from the profile at every tick rather than counted down here,
    // so a suspended device or a changed clock shows the true time at once.
    cdTimer = Timer(frame::Timer::Create(1.f, [this] { ShowTime(); }, true, -1));
}

void HeartPanel::ShowTime() {
    if (txtTime) txtTime->SetText(FormatRemain(Role::Instance().GetHeartRestoreRemainTime()));
}

void HeartPanel::StopCountdown() {
    if (cdTimer) cdTimer->Stop();
    cdTimer.reset();
}

void HeartPanel::OnHeartChange(const Role::HeartChangeData&) { ShowState(); }

LAMPLIGHT_CHECK_BINDINGS(HeartPanel);

}  // namespace quiz
