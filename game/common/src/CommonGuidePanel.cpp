/*
 * Points the player at one button by moving the real button out of its screen into the guide, with
 * a hand and a circle placed over it. OnCreate notes the button's parent, sibling index and world
 * position, and ReturnButton puts it back from these. Both the press and OnDestroy go through
 * ReturnButton, and whichever comes first does the work.
 */
#include "common/CommonGuidePanel.h"

#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "ui/UIMgr.h"
#include "ui/UIUtil.h"
#include "ui/BindingCheck.h"

namespace common {

std::string CommonGuidePanel::PrefabPath() const {
    return std::string(ui::UIMgr::kPanelFolder) + "Common/CommonGuidePanel.prefab";
}

void CommonGuidePanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    nodeTargetBtn = GetUI<ui::UINode>("nodeTargetBtn");
    imgMaskCircle = GetUI<ui::UIImage>("imgMaskCircle");
    nodeHand = GetUI<ui::UINode>("nodeHand");
}

void CommonGuidePanel::OnCreate() {
    auto* p = param<Params>();
    engine::GameObject* btnGo = p && p->targetBtn ? p->targetBtn->gameObject() : nullptr;
    engine::Button* engineBtn = btnGo ? btnGo->GetComponent<engine::Button>() : nullptr;
    // Nothing has been moved yet, so button_ stays empty and OnDestroy has nothing to return. Past
    // this test p cannot be null, since the button was found through it.
    if (!engineBtn || !nodeTargetBtn || !nodeTargetBtn->gameObject()) {
        engine::Log::Error("CommonGuidePanel: 没有可指向的按钮");
        if (nodeHand) nodeHand->Hide();
        if (imgMaskCircle) imgMaskCircle->Hide();
        return;
    }
    button_ = engine::ObjectHandle(btnGo);
    oldParent_ = engine::ObjectHandle(btnGo->Parent());
    oldSibling_ = btnGo->SiblingIndex();
    oldWorldPos_ = btnGo->Rect().WorldPosition();
    btnGo->SetParent(nodeTargetBtn->gameObject(), true);
    // Set explicitly so the button stays on the same spot under its new parent.
    btnGo->Rect().SetWorldPosition(oldWorldPos_);
    // After the button's own action: its listeners run in the order they were added.
    listener_ = engineBtn->onClick.Add([this] { OnTargetPressed(); });

    const engine::Vec2 at = ui::UIUtil::GetUIRefLocalPos(ui::UINode(*btnGo), *nodeTargetBtn);
    // A descendant with this name sets the finger's position and tilt; without one the finger goes
    // to the button's own position. The circle follows the button in both cases.
    engine::GameObject* aim = btnGo->FindDescendant(kAimName);
    const engine::Vec2 finger = aim ? ui::UIUtil::GetUIRefLocalPos(ui::UINode(*aim), *nodeTargetBtn) : at;
    if (nodeHand && nodeHand->gameObject()) {
        nodeHand->LocalPos({finger.x + p->handOffset.x, finger.y + p->handOffset.y, 0});
        if (aim) nodeHand->gameObject()->Rect().SetLocalEulerAngles({0, 0, aim->Rect().LocalEulerAngles().z});
        auto& group = nodeHand->gameObject()->GetOrAddComponent<engine::CanvasGroup>();
        group.alpha = 0;
        TwnFade(*nodeHand, 1, 0.3f)->SetEase(engine::tween::Ease::Linear);
    }
    if (imgMaskCircle) imgMaskCircle->LocalPos({at.x + p->circleOffset.x, at.y + p->circleOffset.y, 0});
}

void CommonGuidePanel::OnTargetPressed() {
    // Returned before closing, so the button is no longer a child of the guide when the guide is
    // destroyed.
    ReturnButton();
    Close();
}

void CommonGuidePanel::ReturnButton() {
    engine::GameObject* btnGo = button_.Get();
    // Cleared at once, so the second call, from OnDestroy after a press, stops at the null check.
    button_ = {};
    if (!btnGo) return;
    // The listener captures this guide; left in place, a later press would call into a destroyed
    // object.
    if (auto* engineBtn = btnGo->GetComponent<engine::Button>(); engineBtn && listener_) engineBtn->onClick.Remove(listener_);
    listener_ = 0;
    engine::GameObject* parent = oldParent_.Get();
    if (!parent || parent->IsDestroying()) return;  // its screen is gone; the button goes with the guide
    btnGo->SetParent(parent, true);
    btnGo->SetSiblingIndex(oldSibling_);
    btnGo->Rect().SetWorldPosition(oldWorldPos_);
}

void CommonGuidePanel::OnDestroy() {
    // Closed without the press (a scene load, the opener's own close): the button still belongs
    // to its screen and must not be destroyed with the guide.
    ReturnButton();
    UIPanel::OnDestroy();
}

LAMPLIGHT_CHECK_BINDINGS(CommonGuidePanel);

}  // namespace common
