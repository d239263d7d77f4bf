/*
 * Shows the owned amount of one bag item and counts it up when some is added. The number is read
 * from Bag at creation, on a bag change naming the item, and in RefreshNum. ShowAddAnim plays the
 * "+N" label and starts a delayed count; count_, countTarget_ and countCallback_ belong to that
 * one running count. A later add or refresh finishes it early and runs its callback, while
 * destroying the bar drops the callback unrun.
 */
#include "common/CurrencyBarSubC.h"

#include "engine/Log.h"
#include "engine/ui/Animation.h"
#include "ui/UIFeedback.h"
#include "ui/UIMgr.h"
#include "ui/BindingCheck.h"

namespace common {

CurrencyBarSubC::CurrencyBarSubC(int itemId, std::string addSound, std::string layoutName)
    : itemId_(itemId), addSound_(std::move(addSound)), layoutName_(std::move(layoutName)) {}

CurrencyBarSubC::~CurrencyBarSubC() {
    // Whatever the way out, references from other records answer null from here on.
    *anchor_ = nullptr;
}

std::string CurrencyBarSubC::PrefabPath() const {
    return std::string(ui::UIMgr::kPanelFolder) + "Common/" + layoutName_ + ".prefab";
}

void CurrencyBarSubC::GetUIAndRes() {
    UISubC::GetUIAndRes();
    btn = GetUI<ui::UIButton>("btn");
    imgIcon = GetUI<ui::UIImage>("imgIcon");
    imgAdd = GetUI<ui::UIImage>("imgAdd");
    txtNum = GetUI<ui::UIText>("txtNum");
    txtAdd = GetUI<ui::UIText>("txtAdd");
}

void CurrencyBarSubC::OnCreate() {
    curNum = Bag::Instance().Get(itemId_);
    ShowNum(curNum);
    if (imgAdd) imgAdd->Hide();
    if (btn) btn->SetInteractable(false);
    if (txtNum) txtNum->PosX(24).SizeX(200);
    // The "+N" text waits hidden for its tween.
    if (txtAdd) txtAdd->Hide();
    Bag::Instance().eventCenter.AddListener<Bag::BagChangeData>({this, &CurrencyBarSubC::OnBagChange});
    listening_ = true;
}

void CurrencyBarSubC::OnDestroy() {
    // The flag limits the removal to a listener that OnCreate really added.
    if (listening_) {
        Bag::Instance().eventCenter.RemoveListener<Bag::BagChangeData>({this, &CurrencyBarSubC::OnBagChange});
        listening_ = false;
    }
    // The panel is going: its number is no longer seen, and the callback's owner may be gone.
    FinishCount(false);
    *anchor_ = nullptr;
    UISubC::OnDestroy();
}

void CurrencyBarSubC::OnBagChange(const Bag::BagChangeData& data) {
    auto* p = param<Params>();
    if ((p && p->noListen) || pauseCount_ > 0) return;
    for (int id : data.Ids) {
        if (id == itemId_) {
            RefreshNum();
            return;
        }
    }
}

// Pauses nest: after two calls, bag changes stay ignored until two calls of ResumeListen.
void CurrencyBarSubC::PauseListen() { ++pauseCount_; }

void CurrencyBarSubC::ResumeListen() {
    if (pauseCount_ > 0) --pauseCount_;
}

void CurrencyBarSubC::RefreshNum() {
    // A running count must end first, or its next step would write over the number read from Bag.
    FinishCount(true);
    curNum = Bag::Instance().Get(itemId_);
    ShowNum(curNum);
}

void CurrencyBarSubC::ShowNum(int value) {
    if (txtNum) txtNum->SetText(value);
}

void CurrencyBarSubC::FinishCount(bool runCallback) {
    if (!count_) return;
    // count_ is emptied before the callback runs, so a callback that calls RefreshNum finds no
    // running count and does not finish this one twice.
    auto running = std::move(count_);
    count_.reset();
    running->Kill();
    curNum = countTarget_;
    ShowNum(curNum);
    auto callback = std::move(countCallback_);
    countCallback_ = nullptr;
    if (runCallback && callback) callback();
}

void CurrencyBarSubC::ShowAddAnim(int num, bool isAddToBag, std::function<void()> callback) {
    if (isAddToBag) {
        // The pause keeps a change event raised inside this call from refreshing the number. With
        // 100 shown and 5 added, a refresh would give 105 and the count would then run on to 110.
        PauseListen();
        Bag::Instance().Change(itemId_, num);
        ResumeListen();
    }
    ui::UIFeedback::PlaySound(addSound_);
    if (txtAdd) {
        txtAdd->SetText("+" + std::to_string(num));
        txtAdd->Show();
        if (auto* label = txtAdd->txt()) label->SetAlpha(1);
        if (auto* anim = txtAdd->GetComponent<engine::TweenAnimation>()) {
            anim->Kill("add");
            anim->Play("add");
        }
    }
    // Ending the earlier count puts curNum on its target: during a count from 100 to 110, a
    // further 5 counts from 110 to 115.
    FinishCount(true);
    if (!gameObject()) {
        // No layout (it failed to load): the amount and the callback still arrive.
        curNum += num;
        if (callback) callback();
        return;
    }
    const int from = curNum;
    countTarget_ = from + num;
    countCallback_ = std::move(callback);
    auto seq = Sequence();
    seq->AppendInterval(kCountDelay);
    auto counter = TwnValue(from, countTarget_, kCountDuration, [this](int v) {
        curNum = v;
        ShowNum(v);
    });
    counter->SetEase(engine::tween::Ease::Linear);
    seq->Append(counter);
    seq->OnComplete([this] {
        count_.reset();
        curNum = countTarget_;
        ShowNum(curNum);
        // The callback is moved out first, so it may store a new one through ShowAddAnim without
        // losing it here.
        auto done = std::move(countCallback_);
        countCallback_ = nullptr;
        if (done) done();
    });
    count_ = seq;
}

LAMPLIGHT_CHECK_BINDINGS(GoldBarSubC);
LAMPLIGHT_CHECK_BINDINGS(DiamondBarSubC);

}  // namespace common
