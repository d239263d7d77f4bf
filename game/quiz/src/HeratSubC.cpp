/*
 * A small heart icon for use inside other screens, switching between two sprites according to
 * Role::HaveHeart. It draws once on creation and redraws on heart change events until it is
 * destroyed. Unless its parameters forbid clicks, pressing it opens HeartPanel.
 */
#include "quiz/HeratSubC.h"

#include "quiz/HeartPanel.h"
#include "ui/BindingCheck.h"
#include "ui/UIMgr.h"

namespace quiz {

void HeratSubC::GetUIAndRes() {
    btnHeart = GetUI<ui::UIButton>("btnHeart");
    imgHeart = GetUI<ui::UIImage>("imgHeart");
}

void HeratSubC::OnCreate() {
    auto* p = param<Params>();
    if (btnHeart) {
        // Without parameters the button stays clickable; only an explicit noClick removes both the
        // press effect and the handler.
        if (p && p->noClick) {
            btnHeart->SetTransition(engine::Selectable::Transition::None);
            btnHeart->RemoveOnClick();
        } else {
            btnHeart->SetOnClick([] { ui::UIMgr::CreatePanel<HeartPanel>(); });
        }
    }
    ShowState();
    Role::Instance().eventCenter.AddListener<Role::HeartChangeData>({this, &HeratSubC::OnHeartChange});
    listening_ = true;
}

void HeratSubC::OnDestroy() {
    if (listening_) Role::Instance().eventCenter.RemoveListener<Role::HeartChangeData>({this, &HeratSubC::OnHeartChange});
    listening_ = false;
}

void HeratSubC::ShowState() {
    if (imgHeart) imgHeart->SetSprite(Role::Instance().HaveHeart() ? "Common/imgHeart1" : "Common/imgHeart2");
}

void HeratSubC::OnHeartChange(const Role::HeartChangeData&) { ShowState(); }

LAMPLIGHT_CHECK_BINDINGS(HeratSubC);

}  // namespace quiz
