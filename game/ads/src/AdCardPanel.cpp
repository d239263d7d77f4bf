/*
 * Shows a full-screen ad card whose close button stays hidden until the countdown reaches zero.
 * The card keeps no clock of its own: the seconds left come in through SetCountdown. The owner's
 * callback waits in close_, and each way out empties that field before calling or dropping it, so
 * a close is reported at most once.
 */
#include "adscreen/AdCardPanel.h"

#include "common/Lan.h"
#include "ui/BindingCheck.h"

namespace adscreen {
namespace {

std::string CountdownText(int left) {
    if (left <= 0) return common::Lan("ad_cardDone");
    std::string text = common::Lan("ad_cardCountdown");
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(left));
    return text;
}

}  // namespace

void AdCardPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    txtTitle = GetUI<ui::UIText>("txtTitle");
    txtDes = GetUI<ui::UIText>("txtDes");
    txtCountdown = GetUI<ui::UIText>("txtCountdown");
    btnClose = GetUI<ui::UIButton>("btnClose");
}

void AdCardPanel::OnCreate() {
    auto* p = param<Params>();
    close_ = p ? p->close : nullptr;
    if (txtTitle) txtTitle->SetText(common::Lan("ad_cardTitle"));
    if (txtDes) txtDes->SetText(common::Lan("ad_cardDes"));
    // Without params the card starts at 0, so it can be closed at once.
    SetCountdown(p ? p->seconds : 0);
    if (btnClose) btnClose->SetOnClick([this] { OnCloseTap(); }).SetCloseSound();
}

void AdCardPanel::SetCountdown(int secondsLeft) {
    if (txtCountdown) txtCountdown->SetText(CountdownText(secondsLeft));
    if (btnClose) btnClose->SetActive(secondsLeft <= 0);
}

void AdCardPanel::OnCloseTap() {
    // Emptied before Close() so that OnDestroy has nothing left to report; the local copy stays
    // valid even if Close() destroys the panel.
    auto close = std::move(close_);
    close_ = nullptr;
    Close();
    if (close) close();
}

void AdCardPanel::Shut() {
    close_ = nullptr;
    Close();
}

void AdCardPanel::OnDestroy() {
    // Closed by something else (a cleared layer): the ad is over all the same.
    auto close = std::move(close_);
    close_ = nullptr;
    if (close) close();
}

LAMPLIGHT_CHECK_BINDINGS(AdCardPanel);

}  // namespace adscreen
