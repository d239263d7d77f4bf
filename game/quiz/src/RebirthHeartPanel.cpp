/*
 * Spends a heart to revive the player, with a short effect before play resumes. Use runs once,
 * locks input and starts two timers: the fade, which ends by calling the rebirth callback, and a
 * later Close.
 */
#include "quiz/RebirthHeartPanel.h"

#include "engine/ui/Canvas.h"
#include "player/Role.h"
#include "ui/BindingCheck.h"

namespace quiz {

void RebirthHeartPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    imgHeart = GetUI<ui::UIImage>("imgHeart");
    btnUse = GetUI<ui::UIButton>("btnUse");
    FX_HeartFly = GetUI<ui::UINode>("FX_HeartFly");
}

void RebirthHeartPanel::OnCreate() {
    if (FX_HeartFly) FX_HeartFly->Hide();
    if (btnUse) btnUse->SetOnClick([this] { Use(); });
}

void RebirthHeartPanel::Use() {
    if (used_) return;
    used_ = true;
    Role::Instance().UseHeart();
    LockInput("RebirthHeartFx");
    if (imgHeart) imgHeart->SetSprite("Common/imgHeart2");
    if (FX_HeartFly) FX_HeartFly->Show();
    auto* group = CheckAndAddComponent<engine::CanvasGroup>();
    auto fade = Tween(engine::Tweens::Current().Fade(*group, 0.001f, 1.f));
    fade->SetDelay(1.f);
    // The panel stays open, nearly transparent, until the five-second timer closes it, so it must
    // stop catching touches before play resumes beneath.
    fade->OnComplete([this, group] {
        UnlockInput("RebirthHeartFx");
        group->blocksRaycasts = false;
        if (auto* p = param<Params>(); p && p->rebirthCallback) p->rebirthCallback();
    });
    After(5.f, [this] { Close(); });
}

LAMPLIGHT_CHECK_BINDINGS(RebirthHeartPanel);

}  // namespace quiz
