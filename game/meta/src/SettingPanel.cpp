/*
 * Runs three small dialogs: sound switches with links and quit, a rank worked out from the
 * player's faith, and a star rating. Each binds its widgets in GetUIAndRes and wires them in
 * OnCreate, which therefore has to come second. The links and the feedback address come from the
 * settings store, with built-in defaults.
 */
#include "meta/SettingPanel.h"

#include <cmath>

#include "audio/SoundMgr.h"
#include "engine/platform/SettingsStore.h"
#include "meta/Handoffs.h"
#include "player/Bag.h"
#include "ui/BindingCheck.h"

namespace meta {
namespace {

using Store = engine::SettingsStore;

// The settings' rule for both switches: a volume of (about) 1 goes off, anything else full on.
float Toggled(float volume) { return std::fabs(volume - 1.f) < 1e-3f ? 0.f : 1.f; }
// The tolerance absorbs float rounding: 0.9995 counts as full, 0.9 does not.
bool Full(float volume) { return std::fabs(volume - 1.f) < 1e-3f; }

// An empty stored value counts as not set. The callers read it on the click, so a changed setting
// applies without reopening the panel.
std::string Setting(const char* key, const char* fallback) {
    const std::string v = Store::GetString(key);
    return v.empty() ? fallback : v;
}

}  // namespace

void SettingPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    btnClose = GetUI<ui::UIButton>("btnClose");
    btnMusic = GetUI<ui::UIButton>("btnMusic");
    nodeMMute = GetUI<ui::UINode>("nodeMMute");
    btnSound = GetUI<ui::UIButton>("btnSound");
    nodeSMute = GetUI<ui::UINode>("nodeSMute");
    btnQuit = GetUI<ui::UIButton>("btnQuit");
    btnTS = GetUI<ui::UIButton>("btnTS");
    btnPP = GetUI<ui::UIButton>("btnPP");
}

void SettingPanel::OnCreate() {
    if (btnClose) btnClose->SetOnClick([this] { Close(); }).SetCloseSound();
    if (btnQuit) btnQuit->SetOnClick([] { Handoffs::Quit(); });
    if (btnMusic) btnMusic->SetOnClick([this] {
        SoundMgr::SetBgmVolume(Toggled(SoundMgr::BGMVolume()));
        Refresh();
    });
    if (btnSound) btnSound->SetOnClick([this] {
        SoundMgr::SetSoundVolume(Toggled(SoundMgr::SoundVolume()));
        Refresh();
    });
    if (btnTS) btnTS->SetOnClick([] { Handoffs::OpenURL(Setting(kTermsUrlKey, kDefaultTermsUrl)); });
    if (btnPP) btnPP->SetOnClick([] { Handoffs::OpenURL(Setting(kPrivacyUrlKey, kDefaultPrivacyUrl)); });
    Refresh();
}

// The mute mark shows for any volume below full, not just silence. At 0.5 it is on, and the next
// press brings the volume to 1 and clears it.
void SettingPanel::Refresh() {
    if (nodeMMute) nodeMMute->SetActive(!Full(SoundMgr::BGMVolume()));
    if (nodeSMute) nodeSMute->SetActive(!Full(SoundMgr::SoundVolume()));
}

// Falls in a straight line from 999 at no faith and never goes below 1. Faith 1000 gives 995.6, so
// rank 995; 294644 gives 0, which becomes 1.
int RankOfFaith(int faith) {
    const float rank = std::floor(999.f - 999.f * static_cast<float>(faith) / 294644.f);
    return rank < 1.f ? 1 : static_cast<int>(rank);
}

void RankPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    btnClose = GetUI<ui::UIButton>("btnClose");
    txtRank = GetUI<ui::UIText>("txtRank");
    txtFaith = GetUI<ui::UIText>("txtFaith");
}

void RankPanel::OnCreate() {
    if (btnClose) btnClose->SetOnClick([this] { Close(); }).SetCloseSound();
    // Item 3 is Faith in AppUtil::ItemId.
    const int faith = Bag::Instance().Get(3);
    if (txtFaith) txtFaith->SetText(std::to_string(faith));
    if (txtRank) txtRank->SetText(std::to_string(RankOfFaith(faith)));
}

void RatePanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    btnClose = GetUI<ui::UIButton>("btnClose");
    for (int i = 1; i <= 5; ++i) {
        btnStar[i] = GetUI<ui::UIButton>("btnStar" + std::to_string(i));
        imgStar[i] = GetUI<ui::UINode>("imgStar" + std::to_string(i));
    }
    btnOK = GetUI<ui::UIButton>("btnOK");
}

void RatePanel::OnCreate() {
    // The close button closes without a rating (left unbound it looked like a dead button).
    if (btnClose) btnClose->SetOnClick([this] { Close(); }).SetCloseSound();
    for (int i = 1; i <= 5; ++i)
        if (btnStar[i]) btnStar[i]->SetOnClick([this, i] { SetStars(i); });
    if (btnOK) btnOK->SetOnClick([this] { OnOK(); });
    // Five stars are preset, so pressing OK without touching a star counts as five.
    SetStars(5);
}

// Clamps to 1 to 5 and lights each star up to the chosen one: 3 lights stars 1, 2 and 3.
void RatePanel::SetStars(int k) {
    starCount = k < 1 ? 1 : k > 5 ? 5 : k;
    for (int i = 1; i <= 5; ++i)
        if (imgStar[i]) imgStar[i]->SetActive(i <= starCount);
}

void RatePanel::OnOK() {
    // Copied before Close so that nothing after it depends on the panel's own state.
    const int stars = starCount;
    Close();
    // Five stars go to the store rating; one to four open a feedback mail with the count in its
    // subject.
    if (stars == 5) {
        Handoffs::StoreRate();
        return;
    }
    const std::string to = Setting(kFeedbackMailKey, kDefaultFeedbackMail);
    Handoffs::LowRateSendEmail(to, "Lamplight feedback (" + std::to_string(stars) + " stars)");
}

LAMPLIGHT_CHECK_BINDINGS(SettingPanel);
LAMPLIGHT_CHECK_BINDINGS(RankPanel);
LAMPLIGHT_CHECK_BINDINGS(RatePanel);

}  // namespace meta
