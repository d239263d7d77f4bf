/*
 * Offers a rebirth for diamonds and shows how far the player has got through the level as a row of
 * stage pictures. OnCreate reads the level's quiz count and the current index, and BuildStages
 * turns them into the first stage, cloned middle ones and the last, which FitStages then scales to
 * the panel. Closing and paying share done_, so whichever comes first shuts out the other. Payment
 * takes the diamonds at once, but the rebirth callback waits until the flying diamonds have
 * landed.
 */
#include "quiz/RebirthDiamondPanel.h"

#include <algorithm>

#include "analytics/LogMgr.h"
#include "audio/SoundMgr.h"
#include "common/AppUtil.h"
#include "common/CurrencyBarSubC.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "quiz/LevelRow.h"
#include "ui/UIUtil.h"
#include "ui/BindingCheck.h"

namespace quiz {
namespace {

using AppUtil = common::AppUtil;

// A wrapper of a stage's child, kept with the panel's other stage wrappers.
template <class W>
W* Child(const ui::UIComponent& stage, const std::string& name, std::vector<std::unique_ptr<ui::UIComponent>>& keep) {
    // Returns null when the stage has no object or no such child, so callers test each result. The
    // raw pointer stays valid only while keep holds the wrapper.
    auto* go = stage.gameObject();
    engine::GameObject* found = go ? go->Find(name) : nullptr;
    if (!found) return nullptr;
    auto w = std::make_unique<W>(*found);
    W* raw = w.get();
    keep.push_back(std::move(w));
    return raw;
}

}  // namespace

void RebirthDiamondPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    btnClose = GetUI<ui::UIButton>("btnClose");
    nodeDiamondBar = GetUI<ui::UINode>("nodeDiamondBar");
    lgStage = GetUI<ui::UINode>("lgStage");
    stageFirst = GetUI<ui::UINode>("stageFirst");
    stageItem = GetUI<ui::UINode>("stageItem");
    stageLast = GetUI<ui::UINode>("stageLast");
    btnContinue = GetUI<ui::UIButton>("btnContinue");
    txtPrice = GetUI<ui::UIText>("txtPrice");
}

void RebirthDiamondPanel::OnCreate() {
    auto* p = param<Params>();
    if (nodeDiamondBar) diamondBar = AddSubC<common::DiamondBarSubC>(*nodeDiamondBar);
    if (btnClose) btnClose->SetOnClick([this] {
        if (done_) return;
        done_ = true;
        // The callback is copied out before Close, so running it afterwards does not depend on the
        // panel's parameters still being there.
        auto cb = param<Params>() ? param<Params>()->btnCloseCb : nullptr;
        Close();
        if (cb) cb();
    }).SetCloseSound();
    if (txtPrice) txtPrice->SetText(AppUtil::RebirthDiamondPrice);
    const cfg::LevelConfig* lv = LevelRow(Role::Instance().CurLv());
    // At least one stage is assumed even without a level row, which also keeps the clamp below
    // valid, since its upper bound must not be under 1.
    const int n = lv ? std::max(1, lv->QuizNum) : 1;
    BuildStages(n, p ? std::clamp(p->curIdx, 1, n) : 1);
    if (btnContinue) btnContinue->SetOnClick([this] { Continue(); });
}

void RebirthDiamondPanel::BuildStages(int n, int c) {
    // One stage: its picture by state (1 waiting, 2 current, 3 passed) and its marks.
    auto setStage = [this](ui::UIComponent& stage, const std::string& prefix, int state, int index, bool middle) {
        auto& keep = clones_;
        if (auto* bg = Child<ui::UIImage>(stage, "imgBg", keep)) bg->SetSprite(prefix + std::to_string(state));
        auto* idx = Child<ui::UIText>(stage, "txtStageIdx", keep);
        auto* cur = Child<ui::UINode>(stage, "imgCur", keep);
        auto* pass = Child<ui::UINode>(stage, "imgPass", keep);
        if (cur) cur->SetActive(state == 2);
        if (pass) pass->SetActive(state == 3);
        // The first and last stages show their index text only while current, and keep its
        // authored text and colour; the numbering and tinting below are for middle stages.
        if (!middle) {
            if (idx) idx->SetActive(state == 2);
            return;
        }
        auto* floor = Child<ui::UIText>(stage, "txtFloor", keep);
        if (idx) {
            idx->SetActive(state != 3);
            idx->SetText(index);
        }
        if (state != 3) {
            const char* colour = state == 1 ? "#8ca0ff" : "#ffffff";
            if (idx) idx->SetColor(colour);
            if (floor) floor->SetColor(colour);
        }
    };
    if (stageFirst) setStage(*stageFirst, "Battle/imgStage1_", c == 1 ? 2 : 3, 1, false);
    if (stageItem && lgStage) {
        stageItem->Hide();
        // Only stages 2 to n - 1 are cloned, so a level of one or two quizzes gets none. With n =
        // 5 and c = 3, stage 2 is passed (3), stage 3 current (2) and stage 4 waiting (1).
        for (int i = 2; i <= n - 1; ++i) {
            auto clone = ui::UIUtil::Clone<ui::UINode>(*stageItem, *lgStage);
            if (!clone) continue;
            clone->Show();
            setStage(*clone, "Battle/imgStage2_", i == c ? 2 : (i < c ? 3 : 1), i, true);
            clones_.push_back(std::move(clone));
        }
    }
    if (stageLast) {
        // The clones were added to the row after this stage, so it has to move behind them to end
        // the row.
        stageLast->SetAsLastSibling();
        if (n == 1) {
            stageLast->Hide();
        } else {
            setStage(*stageLast, "Battle/imgStage3_", c == n ? 2 : 1, n, false);
            if (auto* box = Child<ui::UIImage>(*stageLast, "imgBox", clones_))
                box->SetSprite("Battle/box" + std::to_string(std::clamp(Role::Instance().GetCurBoxQuality(), 1, 3)));
        }
    }
    if (lgStage) {
        // The layout must be settled first, because FitStages measures the children's positions
        // and sizes.
        ui::UIUtil::RefreshLayoutImmediately(*lgStage);
        FitStages();
    }
}

void RebirthDiamondPanel::FitStages() {
    // A long level's row (six stages are 850 wide) would reach past the panel's frame at the
    // authored scale: it shrinks to keep 40 clear of each side. (The row's own box is wider
    // than any row, so the group always centres it.)
    engine::GameObject* row = lgStage ? lgStage->gameObject() : nullptr;
    engine::GameObject* panel = row ? row->Parent() : nullptr;
    if (!row || !panel) return;
    float left = 0, right = 0;
    bool any = false;
    for (auto& child : row->Children()) {
        if (!child->ActiveSelf()) continue;
        const engine::RectTransform& r = child->Rect();
        // The anchored position is taken as the child's middle, so the extent is right only for
        // children with a centred pivot.
        const float x = r.AnchoredPosition().x, half = r.Size().x / 2;
        left = any ? std::min(left, x - half) : x - half;
        right = any ? std::max(right, x + half) : x + half;
        any = true;
    }
    const float width = right - left, room = panel->Rect().Size().x - 2 * 40;
    const engine::Vec3 scale = lgStage->GetScale();
    // Only ever shrinks: a row that fits at its present scale is left alone. For a row 850 wide in
    // a panel 750 wide, room is 670 and the scale becomes about 0.79.
    if (!any || width <= 0 || room <= 0 || width * scale.x <= room) return;
    const float fit = room / width;
    lgStage->Scale(engine::Vec3{fit, fit, scale.z});
}

void RebirthDiamondPanel::Continue() {
    if (done_) return;
    // Too few diamonds leads to the offer and returns before done_ is set, so the player can still
    // continue or close afterwards.
    if (!Bag::Instance().IsEnough(2, AppUtil::RebirthDiamondPrice)) {
        auto offer = std::make_shared<common::AdFreeMoneyPanelParams>();
        offer->type = static_cast<int>(AppUtil::MoneyType::Diamond);
        if (diamondBar) offer->itemBar = diamondBar->Ref();
        AppUtil::NoMoneyPop(offer);
        return;
    }
    // Set before the charge, so a second tap during the flight cannot pay twice.
    done_ = true;
    LogMgr::Insight();
    Bag::Instance().Change(2, -AppUtil::RebirthDiamondPrice);
    SoundMgr::PlaySound("CurrencyConsume");
    LockInput("RebirthDiamondPay");
    common::FlyItemParams fly;
    fly.id = 2;
    fly.count = AppUtil::HintPrice;
    if (diamondBar && diamondBar->imgIcon) {
        fly.startSize = diamondBar->imgIcon->GetSize();
        fly.fromUI = diamondBar->imgIcon;
    }
    fly.toUI = btnContinue;
    // The flight may outlast the panel, so the token is tested before any member is touched
    // through this.
    fly.lastArriveCb = [this, alive = AliveToken()] {
        if (alive.expired() || !IsOpen()) return;
        UnlockInput("RebirthDiamondPay");
        auto cb = param<Params>() ? param<Params>()->rebirthCallback : nullptr;
        Close();
        if (cb) cb();
    };
    AppUtil::ShowFlyItem(fly);
}

LAMPLIGHT_CHECK_BINDINGS(RebirthDiamondPanel);

}  // namespace quiz
