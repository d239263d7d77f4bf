/*
 * Shows one reward as a gift box that opens, then pays it when the player taps Collect. Control
 * runs from OnCreate, through an optional fly-in of the box, to OpenBox, which reveals the button,
 * and on to Collect, which sends icons flying to the matching currency bar. The credit happens
 * when the first icon arrives, and the dialog closes after the flight. A payCb in the parameters
 * replaces the plain bag change, so a caller can settle its own record in the same step.
 */
#include "meta/DRReceivePanel.h"

#include "analytics/LogMgr.h"
#include "audio/SoundMgr.h"
#include "common/AppUtil.h"
#include "common/CurrencyBarSubC.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FrameEffect.h"
#include "player/Bag.h"
#include "ui/BindingCheck.h"

namespace meta {

void DRReceivePanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    nodeGoldBar = GetUI<ui::UINode>("nodeGoldBar");
    nodeDiamondBar = GetUI<ui::UINode>("nodeDiamondBar");
    Anim_GiftBox = GetUI<ui::UINode>("Anim_GiftBox");
    nodeGold = GetUI<ui::UINode>("nodeGold");
    txtNum = GetUI<ui::UIText>("txtNum");
    itemImg = GetUI<ui::UIImage>("itemImg");
    btnCollect = GetUI<ui::UIButton>("btnCollect");
    btnAd = GetUI<ui::UIButton>("btnAd");
    nodeBtnAd = GetUI<ui::UINode>("nodeBtnAd");
}

void DRReceivePanel::OnCreate() {
    auto* p = param<common::DRReceivePanelParams>();
    const int type = p ? p->rewardType : 1;
    const int num = p ? p->GoldNum : 0;
    if (itemImg) itemImg->SetSprite(type == 1 ? "Common/imgGold" : "Common/imgDiamond");
    auto barParams = [] {
        auto bp = std::make_shared<common::CurrencyBarSubC::Params>();
        bp->noListen = true;  // the amounts move only through the add animation
        return bp;
    };
    if (nodeGoldBar) goldBar = AddSubC<common::GoldBarSubC>(*nodeGoldBar, barParams());
    if (nodeDiamondBar) diamondBar = AddSubC<common::DiamondBarSubC>(*nodeDiamondBar, barParams());
    if (txtNum) txtNum->SetText("+ " + std::to_string(num));
    if (btnCollect) btnCollect->SetOnClick([this] { Collect(); });

    // Input stays locked under this key until the timer in OpenBox releases it. Both ways out of
    // this method lead to OpenBox; a new early return here would leave the dialog locked.
    LockInput("BoxOpenAnim");
    // The ad button has no action in this game: it stays hidden.
    if (btnAd) btnAd->Hide();
    if (nodeBtnAd) nodeBtnAd->Hide();
    if (btnCollect) btnCollect->Hide();

    if (!p || !p->showBoxFlyAnim || !Anim_GiftBox) {
        OpenBox();
        return;
    }
    Anim_GiftBox->Scale(engine::Vec3(p->boxStartScale, p->boxStartScale, 1));
    Anim_GiftBox->Pos(p->boxStartPos);
    auto seq = Sequence();
    auto grow = TwnScale(*Anim_GiftBox, 1.f, 0.5f);
    grow->SetEase(engine::tween::Ease::OutBack);
    seq->Append(grow);
    seq->Join(TwnMoveX(*Anim_GiftBox, 0, 0.4f));
    // The box reaches Y 0 at 0.3 s and sinks to -245 by about 0.4 s, while the growth it is joined
    // to runs to 0.5 s, so OpenBox starts on a box at rest.
    auto down = TwnMoveY(*Anim_GiftBox, 0, 0.3f);
    down->OnComplete([this] {
        auto drop = TwnMoveY(*Anim_GiftBox, -245, 0.1f);
        drop->SetEase(engine::tween::Ease::InQuad);
    });
    seq->Join(down);
    seq->AppendCallback([this] { OpenBox(); });
}

void DRReceivePanel::OpenBox() {
    SoundMgr::PlaySound("boxopen");
    if (Anim_GiftBox)
        if (auto* fx = Anim_GiftBox->GetComponent<engine::FrameEffect>()) fx->Play();
    After(kOpenTime, [this] {
        UnlockInput("BoxOpenAnim");
        if (btnCollect) {
            btnCollect->Show();
            btnCollect->SetAlpha(0);
            TwnFade(*btnCollect, 1.f, 0.3f);
        }
    });
}

void DRReceivePanel::Collect() {
    // One payment: further taps (and the button's own repeat) do nothing.
    if (collected_) return;
    collected_ = true;
    if (btnCollect) btnCollect->SetInteractable(false);
    auto* p = param<common::DRReceivePanelParams>();
    const int type = p ? p->rewardType : 1;
    const int count = p ? p->GoldNum : 0;
    // The balances are read now, before the reward is paid.
    LogMgr::PopClick(LogTypes::kClickCollectGift);

    common::CurrencyBarSubC* bar = type == 1 ? goldBar : diamondBar;
    const int itemId = type == 1 ? 1 : 2;
    std::function<void()> payOwn = p ? p->payCb : nullptr;
    // Everything is captured by value because this runs after Collect has returned. With a payCb
    // the bar gets false as its second argument; with neither a payCb nor a bar the bag is changed
    // here, so a diamond reward of 50 becomes Change(2, 50).
    auto pay = [bar, itemId, count, payOwn] {
        if (payOwn) payOwn();
        if (bar) bar->ShowAddAnim(count, !payOwn);
        else if (!payOwn) Bag::Instance().Change(itemId, count);
    };
    common::FlyItemParams fly;
    fly.speed = 2500;
    fly.id = type;
    fly.count = count;
    fly.forceNum = 10;
    if (bar && bar->imgIcon) {
        fly.startSize = bar->imgIcon->GetSize();
        fly.toUI = bar->imgIcon;
    }
    fly.fromUI = nodeGold;
    auto alive = AliveToken();
    // The bars die with the dialog: a first arrival after the close credits the bag directly.
    fly.firstArriveCb = [this, alive, pay, itemId, count, payOwn] {
        // The token is tested before IsOpen, since the panel may already be destroyed and calling
        // IsOpen on it would touch freed memory.
        if (!alive.expired() && IsOpen()) return pay();
        if (payOwn) payOwn();
        else Bag::Instance().Change(itemId, count);
    };
    fly.endCb = [this, alive] {
        if (!alive.expired() && IsOpen()) Close();
    };
    common::AppUtil::ShowFlyItem(fly);
}

LAMPLIGHT_CHECK_BINDINGS(DRReceivePanel);

}  // namespace meta
