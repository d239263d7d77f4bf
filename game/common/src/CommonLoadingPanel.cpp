/*
 * Hides a scene change: the mask grows over the screen, the load starts behind it, and a progress
 * value of -1 plays the opening and then closes the panel. OnCreate subscribes to SceneMgr;
 * OnDestroy unsubscribes and then reports completion to it.
 */
#include "common/CommonLoadingPanel.h"

#include "engine/tween/Ease.h"

namespace common {

void CommonLoadingPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    imgLogo = GetUI<ui::UIImage>("imgLogo");
    nodeMask = GetUI<ui::UINode>("nodeMask");
    nodeSubtract = GetUI<ui::UINode>("nodeSubtract");
}

void CommonLoadingPanel::OnCreate() {
    SceneMgr::AddProcess({this, &CommonLoadingPanel::OnProcess});
    auto closing = Sequence();
    if (nodeMask) closing->Join(TwnSize(*nodeMask, {kCover, kCover}, 0.3f));
    if (imgLogo) {
        imgLogo->Scale(engine::Vec3{0, 0, 1});
        auto pop = TwnScale(*imgLogo, 1.f, 0.3f);
        pop->SetEase(engine::tween::Ease::OutBack).SetDelay(0.1f);
        closing->Join(pop);
    }
    // Appended after the joined tweens, so the load begins only once the closing animation has
    // run.
    closing->AppendCallback([this] {
        if (auto* p = param<Params>(); p && p->loadScene) p->loadScene();
    });
}

void CommonLoadingPanel::OnProcess(const SceneMgr::ProcessData& data) {
    // Other progress values are ignored. The flag keeps a repeated -1 from starting a second
    // opening, which would call Close again.
    if (data.pgs != -1 || opening_) return;
    opening_ = true;
    auto opening = Sequence();
    if (nodeSubtract) opening->Join(TwnSize(*nodeSubtract, {kCover, kCover}, 0.3f));
    if (imgLogo) opening->Join(TwnScale(*imgLogo, 0.f, 0.3f));
    // Our renderer cuts no holes: the night and the light fade while the light opens, to the
    // same effect.
    if (nodeMask) opening->Join(TwnFade(*nodeMask, 0.f, 0.3f));
    if (nodeSubtract) opening->Join(TwnFade(*nodeSubtract, 0.f, 0.3f));
    opening->AppendCallback([this] { Close(); });
}

void CommonLoadingPanel::OnDestroy() {
    SceneMgr::RemoveProcess({this, &CommonLoadingPanel::OnProcess});
    SceneMgr::OnComplete();
}

}  // namespace common
