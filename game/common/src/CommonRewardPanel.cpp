/*
 * Shows queued rewards one at a time and pays each into the bag as it comes on show. The front of
 * rewards_ is the reward on screen and stays there until OK removes it, which is how AddReward can
 * tell whether the panel is busy. When OK empties the queue, the panel closes.
 */
#include "common/CommonRewardPanel.h"

#include <algorithm>

#include "common/AppUtil.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Layout.h"
#include "ui/UIMgr.h"
#include "ui/UIUtil.h"
#include "ui/BindingCheck.h"

namespace common {

std::string CommonRewardPanel::PrefabPath() const {
    return std::string(ui::UIMgr::kPanelFolder) + "Common/CommonRewardPanel.prefab";
}

void CommonRewardPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    nodeMain = GetUI<ui::UINode>("nodeMain");
    txtTitle = GetUI<ui::UIText>("txtTitle");
    lg = GetUI<ui::UILayoutGroup>("lg");
    btnOK = GetUI<ui::UIButton>("btnOK");
    txtOK = GetUI<ui::UIText>("txtOK");
}

void CommonRewardPanel::OnCreate() {
    created_ = true;
    if (btnOK) btnOK->SetOnClick([this] { OnOK(); });
    if (auto* p = param<Params>()) rewards_.push_back(std::make_shared<Params>(*p));
    if (!rewards_.empty()) Show(*rewards_.front());
}

void CommonRewardPanel::AddReward(std::shared_ptr<Params> param) {
    if (!param) return;
    rewards_.push_back(std::move(param));
    // Size 1 means nothing else was on show. Before OnCreate has run the reward only waits, and
    // OnCreate then shows the front one.
    if (rewards_.size() == 1 && created_) Show(*rewards_.front());
}

void CommonRewardPanel::Show(const Params& r) {
    if (nodeMain)
        if (auto* anim = nodeMain->GetComponent<engine::TweenAnimation>()) anim->Play("in");
    if (txtTitle) txtTitle->SetText(r.txtTitle);
    // Paid on showing, not on OK, so calling Show twice for one record would pay it twice. With
    // noAddToBag set the items are only displayed.
    if (!r.noAddToBag && !r.rewards.empty()) Bag::Instance().Change(r.rewards);
    // The node wrappers go before the objects they refer to are removed from the layout.
    items_.clear();
    if (lg) {
        lg->RemoveAllChildren();
        // Up to three a row, four as two by two; a short row stays centred.
        const int n = static_cast<int>(r.rewards.size());
        // Columns by count: 1, 2 and 3 give as many, 4 gives 2, and 5 or more give 3. An empty
        // reward still gets 1.
        if (lg->isGrid()) lg->SetConstraintCount(n == 4 ? 2 : std::clamp(n, 1, 3));
        for (const Bag::ItemData& item : r.rewards) {
            auto node = AppUtil::CreateItem(item.Id, *lg, item.Count, true, nullptr);
            if (!node) continue;
            node->Scale(engine::Vec2{kItemScale, kItemScale});
            items_.push_back(std::move(node));
        }
        ui::UIUtil::RefreshLayoutImmediately(*lg);
    }
    if (txtOK) txtOK->SetText(r.txtOK);
}

void CommonRewardPanel::OnOK() {
    if (!rewards_.empty()) rewards_.pop_front();
    if (rewards_.empty()) {
        Close();
        return;
    }
    Show(*rewards_.front());
}

LAMPLIGHT_CHECK_BINDINGS(CommonRewardPanel);

}  // namespace common
