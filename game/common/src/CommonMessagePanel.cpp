/*
 * Shows messages one after another in a single box. Records wait in queue_; ShowNext moves the
 * front one to current_ and fills the widgets from it. A press brings up the next message or
 * closes the box, and then runs the chosen action. Messages may be added before the layout has
 * loaded, and created_ holds them back until OnCreate.
 */
#include "common/CommonMessagePanel.h"

#include "engine/ui/Animation.h"
#include "ui/UIMgr.h"
#include "ui/UIUtil.h"
#include "ui/BindingCheck.h"

namespace common {

std::string CommonMessagePanel::PrefabPath() const {
    return std::string(ui::UIMgr::kPanelFolder) + "Common/CommonMessagePanel.prefab";
}

void CommonMessagePanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    nodeBg = GetUI<ui::UINode>("nodeBg");
    txtTitle = GetUI<ui::UIText>("txtTitle");
    txtMsg = GetUI<ui::UIText>("txtMsg");
    btns = GetUI<ui::UINode>("btns");
    btnL = GetUI<ui::UIButton>("btnL");
    txtL = GetUI<ui::UIText>("txtL");
    btnR = GetUI<ui::UIButton>("btnR");
    txtR = GetUI<ui::UIText>("txtR");
}

void CommonMessagePanel::OnCreate() {
    created_ = true;
    if (btnL) btnL->SetOnClick([this] { Press(true); });
    if (btnR) btnR->SetOnClick([this] { Press(false); });
    // Its own record goes to the end of the queue, behind any added before the layout arrived.
    if (auto* p = param<Params>()) queue_.push_back(std::make_shared<Params>(*p));
    ShowNext();
}

void CommonMessagePanel::AddMsg(std::shared_ptr<Params> param) {
    if (!param) return;
    queue_.push_back(std::move(param));
    // A box that has no message on show (its layout was still loading) shows this one now.
    if (created_ && !current_) ShowNext();
}

void CommonMessagePanel::ShowNext() {
    if (queue_.empty()) return;
    if (nodeBg)
        if (auto* anim = nodeBg->GetComponent<engine::TweenAnimation>()) anim->Play("in");
    current_ = std::move(queue_.front());
    queue_.pop_front();
    if (txtTitle) txtTitle->SetText(current_->title);
    if (txtMsg) txtMsg->SetText(current_->msg);
    // A button without an action is hidden, so a record with only actionL gives a one-button box.
    // The layout refresh below then places what is left.
    if (btnL) btnL->SetActive(static_cast<bool>(current_->actionL));
    if (txtL) txtL->SetText(current_->txtL);
    if (btnR) btnR->SetActive(static_cast<bool>(current_->actionR));
    if (txtR) txtR->SetText(current_->txtR);
    if (btns) ui::UIUtil::RefreshLayoutImmediately(*btns);
}

void CommonMessagePanel::Press(bool left) {
    // Empty once the last message has been answered, so another press while the box closes does
    // nothing.
    if (!current_) return;
    // Copied out because both branches below let go of the current record. The action runs last,
    // when the box has already moved on or been told to close.
    std::function<void()> action = left ? current_->actionL : current_->actionR;
    if (queue_.empty()) {
        current_.reset();
        Close();
    } else {
        ShowNext();
    }
    if (action) action();
}

LAMPLIGHT_CHECK_BINDINGS(CommonMessagePanel);

}  // namespace common
