/*
 * Shows short texts that stack upwards and vanish when their animation ends. ShowTip clones the
 * hidden item, moves the older tips up and keeps a handle to the clone in tips_; handles of
 * vanished tips are swept out on the next call. The panel also listens for failed saves and
 * reports the first one as a tip.
 */
#include "common/CommonTipPanel.h"

#include "common/Lan.h"
#include "engine/Context.h"
#include "engine/scene/World.h"
#include "engine/ui/Animation.h"
#include "ui/UIMgr.h"
#include "ui/UIUtil.h"
#include "ui/BindingCheck.h"

namespace common {
namespace {
// Kept in the engine context and not in the panel, so a reopened panel does not repeat the save
// warning.
struct TipRunState {
    bool saveFailedShown = false;
};
}  // namespace

std::string CommonTipPanel::PrefabPath() const {
    return std::string(ui::UIMgr::kPanelFolder) + "Common/CommonTipPanel.prefab";
}

void CommonTipPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    item = GetUI<ui::UINode>("item");
}

void CommonTipPanel::OnCreate() {
    if (item) item->Hide();
    frame::BaseUtil::EventCenter().AddListener<frame::BaseUtil::SaveFailedData>({this, &CommonTipPanel::OnSaveFailed});
}

void CommonTipPanel::OnDestroy() {
    // The listener is bound to this object, so it has to be removed before the panel goes.
    frame::BaseUtil::EventCenter().RemoveListener<frame::BaseUtil::SaveFailedData>({this, &CommonTipPanel::OnSaveFailed});
    tips_.clear();
    UIPanel::OnDestroy();
}

std::vector<engine::GameObject*> CommonTipPanel::Tips() const {
    std::vector<engine::GameObject*> live;
    for (const auto& h : tips_)
        if (auto* o = h.Get(); o && !o->IsDestroying()) live.push_back(o);
    return live;
}

void CommonTipPanel::ShowTip(const std::string& text) {
    if (!item || !gameObject()) return;
    // Has to come before the loop below, which dereferences each handle without checking it.
    std::erase_if(tips_, [](const engine::ObjectHandle& h) { return !h.Get() || h.Get()->IsDestroying(); });
    // Older tips make room above the new one.
    for (const auto& h : tips_) {
        ui::UINode old(*h.Get());
        TwnMoveY(old, old.GetPos().y + kTipSpacing, 0.15f)->SetEase(engine::tween::Ease::OutQuad);
    }
    engine::GameObject* clone = ui::UIUtil::CloneObject(*item, gameObject());
    if (!clone) return;
    clone->SetActive(true);
    if (engine::GameObject* label = clone->FindDescendant("txtTip")) ui::UIText(*label).SetText(text);
    tips_.push_back(engine::ObjectHandle(clone));
    engine::ObjectHandle handle(clone);
    // Captures a handle and not the pointer, because the clone may already be gone when the
    // animation ends, for example with its panel.
    auto destroy = [handle] {
        if (engine::GameObject* o = handle.Get(); o && !o->IsDestroying()) o->GetWorld().Destroy(*o);
    };
    auto* anim = clone->GetComponent<engine::TweenAnimation>();
    // If there is no animation or "show" does not start, nothing would ever call destroy, so the
    // tip is removed at once.
    if (!anim || !anim->Play("show", destroy)) destroy();
}

void CommonTipPanel::OnSaveFailed(const frame::BaseUtil::SaveFailedData& data) {
    auto& state = engine::Context::Current().Get<TipRunState>();
    // Only the first failure is reported, even if a later one has a different cause.
    if (state.saveFailedShown) return;
    state.saveFailedShown = true;
    // "The disk is full" only when it is; an unwritable folder gets the plain sentence.
    ShowTip(Lan(data.diskFull ? "common_saveFailed" : "common_saveFailedOther"));
}

LAMPLIGHT_CHECK_BINDINGS(CommonTipPanel);

}  // namespace common
