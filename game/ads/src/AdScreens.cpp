/*
 * Connects the ad code to its screens: one install call registers the free-currency offer's
 * opener, the presenter that draws the ad card as a panel, and the default failure tip.
 */
#include "adscreen/AdScreens.h"

#include "adscreen/AdCardPanel.h"
#include "adscreen/AdFreeMoneyPanel.h"
#include "ads/AdMgr.h"
#include "ads/SimulatedAdNetwork.h"
#include "common/AppUtil.h"
#include "common/Lan.h"
#include "common/Openers.h"
#include "ui/UIMgr.h"

namespace adscreen {
namespace {

// The desktop network's card, drawn as a panel on the top layer.
class AdCardView final : public ads::AdCardPresenter {
public:
    void Open(int seconds, std::function<void()> close) override {
        // A panel already open would make CreatePanel answer null, so an earlier card is shut
        // first.
        if (auto* old = Panel()) old->Shut();
        auto p = std::make_shared<AdCardPanel::Params>();
        p->seconds = seconds;
        p->close = std::move(close);
        ui::UIMgr::CreatePanel<AdCardPanel>(p);
    }
    void Countdown(int secondsLeft) override {
        if (auto* card = Panel()) card->SetCountdown(secondsLeft);
    }
    void Shut() override {
        if (auto* card = Panel()) card->Shut();
    }

private:
    // Looked up afresh on each call, so no pointer outlives the panel; with no open card,
    // Countdown and Shut do nothing.
    static AdCardPanel* Panel() {
        auto* card = ui::UIMgr::GetPanel<AdCardPanel>();
        return card && card->IsOpen() ? card : nullptr;
    }
};

}  // namespace

void InstallAdScreens() {
    common::opener::AdFreeMoneyPanel.Install<AdFreeMoneyPanel>();
    ads::SetAdCardPresenter(std::make_shared<AdCardView>());
    // Lan runs when the callback does, so the tip uses the language current at that moment.
    AdMgr::SetDefaultFailCb([] { common::AppUtil::ShowTip(common::Lan("common_noAd")); });
}

}  // namespace adscreen
