#pragma once
// A queue of reward dialogs, each listing the items received; AppUtil::ShowReward adds to it.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/Lan.h"
#include "player/Bag.h"
#include "ui/UIControls.h"
#include "ui/UIPanel.h"
#include "ui/UIWidgets.h"

namespace common {

struct CommonRewardPanelParams : ui::UIPanel::BaseParams {
    std::vector<Bag::ItemData> rewards;
    bool noAddToBag = false;  // only show the items (the caller has credited them)
    std::string txtTitle = Lan("common_congrats");
    std::string txtOK = Lan("common_continue");
};

class CommonRewardPanel : public ui::UIPanel {
public:
    using Params = CommonRewardPanelParams;
    static constexpr float kItemScale = 0.76f;

    std::string PrefabPath() const override;
    void GetUIAndRes() override;
    void OnCreate() override;

    // Queues a record; the first one of an empty queue shows at once (and is credited then).
    void AddReward(std::shared_ptr<Params> param);
    size_t Queued() const { return rewards_.size(); }
    // The item icons of the record on show.
    const std::vector<std::unique_ptr<ui::UINode>>& Items() const { return items_; }

    ui::UINode* nodeMain = nullptr;
    ui::UIText* txtTitle = nullptr;
    ui::UILayoutGroup* lg = nullptr;
    ui::UIButton* btnOK = nullptr;
    ui::UIText* txtOK = nullptr;

private:
    void Show(const Params& r);
    void OnOK();

    std::deque<std::shared_ptr<Params>> rewards_;
    std::vector<std::unique_ptr<ui::UINode>> items_;
    bool created_ = false;
};

}  // namespace common
