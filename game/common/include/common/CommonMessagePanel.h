#pragma once
// The message box with a queue: a title, a message and up to two buttons. A box opened while
// one is up waits in its queue (AppUtil::ShowMsg); a button takes its message's action, shows
// the next message or closes, then runs the action.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "common/Lan.h"
#include "ui/UIControls.h"
#include "ui/UIPanel.h"
#include "ui/UIWidgets.h"

namespace common {

struct CommonMessagePanelParams : ui::UIPanel::BaseParams {
    std::string title = Lan("common_tip");
    std::string msg;
    std::function<void()> actionL;  // no action: no left button
    std::string txtL = Lan("common_confirm");
    std::function<void()> actionR;  // no action: no right button
    std::string txtR = Lan("common_cancel");
};

class CommonMessagePanel : public ui::UIPanel {
public:
    using Params = CommonMessagePanelParams;

    std::string PrefabPath() const override;
    void GetUIAndRes() override;
    void OnCreate() override;

    void AddMsg(std::shared_ptr<Params> param);
    // The message on show (null before the first), and those waiting.
    const Params* Current() const { return current_.get(); }
    size_t Waiting() const { return queue_.size(); }

    ui::UINode* nodeBg = nullptr;
    ui::UIText* txtTitle = nullptr;
    ui::UIText* txtMsg = nullptr;
    ui::UINode* btns = nullptr;
    ui::UIButton* btnL = nullptr;
    ui::UIText* txtL = nullptr;
    ui::UIButton* btnR = nullptr;
    ui::UIText* txtR = nullptr;

private:
    void ShowNext();
    void Press(bool left);

    std::deque<std::shared_ptr<Params>> queue_;
    std::shared_ptr<Params> current_;
    bool created_ = false;
};

}  // namespace common
