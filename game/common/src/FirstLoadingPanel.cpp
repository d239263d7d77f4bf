/*
 * Shows a random loading tip and a bar that follows the scene's progress. OnCreate subscribes to
 * frame updates and progress reports before it starts the load; OnProcess turns reports into fill
 * tweens, and a report of -1 fills the bar and closes the panel. OnDestroy unsubscribes,
 * broadcasts SceneMgr's completion and starts the music.
 */
#include "common/FirstLoadingPanel.h"

#include <random>

#include "analytics/LogMgr.h"
#include "audio/SoundMgr.h"
#include "content/CfgMgr.h"
#include "frame/BaseUtil.h"
#include "player/Role.h"

namespace common {

void FirstLoadingPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    imgFill = GetUI<ui::UIImage>("imgFill");
    FX_Bar_Trail = GetUI<ui::UINode>("FX_Bar_Trail");
    txtDes = GetUI<ui::UIText>("txtDes");
    txtName = GetUI<ui::UIText>("txtName");
}

void FirstLoadingPanel::OnCreate() {
    if (content::CfgMgr::HasTables()) {
        const auto& tips = content::CfgMgr::Tables().TbLoadingTips().DataList();
        if (!tips.empty()) {
            // Both bounds are inclusive, hence the minus one; the empty check above keeps it from
            // wrapping round.
            std::uniform_int_distribution<size_t> pick(0, tips.size() - 1);
            const auto& tip = tips[pick(frame::BaseUtil::Random())];
            tipId_ = tip.Id;
            if (txtName) txtName->SetText(tip.Name);
            if (txtDes) txtDes->SetText(tip.VERSE + "\n\n\n");
        }
    }
    if (imgFill) imgFill->Fill(0);
    if (FX_Bar_Trail) FX_Bar_Trail->PosX(0);
    frame::UpdateMgr::AddUpdate({this, &FirstLoadingPanel::OnUpdate});
    SceneMgr::AddProcess({this, &FirstLoadingPanel::OnProcess});
    // The load starts last because its reports may come at once, and the listeners must already be
    // in place.
    if (auto* p = param<Params>(); p && p->loadScene) p->loadScene();
}

void FirstLoadingPanel::OnUpdate(const frame::UpdateMgr::UpdateData&) {
    // Adds up the seconds on screen until they reach one.
    if (maxPgs_ < 1) maxPgs_ += engine::Context::Current().GetClock().DeltaTime();
}

float FirstLoadingPanel::Fill() const {
    return imgFill && imgFill->img() ? imgFill->img()->FillAmount() : 0;
}

void FirstLoadingPanel::OnProcess(const SceneMgr::ProcessData& data) {
    const bool firstScreenUp = data.pgs == -1;
    const float p = firstScreenUp ? 1 : data.pgs;
    if (p < Fill()) return;  // the bar never goes back
    if (firstScreenUp && maxPgs_ < 1) {
        // After 0.3 seconds on screen the last fill takes 0.7.
        FillTo(1, 1 - maxPgs_, true);  // the bar takes about a second at least
    } else {
        FillTo(p, 0.1f, firstScreenUp);
    }
}

void FirstLoadingPanel::FillTo(float target, float seconds, bool last) {
    // The old tween is killed so that two do not drive the same image, nor an outdated one close
    // the panel.
    if (fillTween_) fillTween_->Kill();
    fillTween_ = nullptr;
    if (!imgFill) {
        if (last) Close();
        return;
    }
    fillTween_ = TwnFill(*imgFill, target, seconds);
    fillTween_->OnUpdate([this] {
        if (FX_Bar_Trail) FX_Bar_Trail->PosX(Fill() * kBarWidth);
    });
    if (last) fillTween_->OnComplete([this] { Close(); });
}

void FirstLoadingPanel::OnDestroy() {
    LogMgr::LoadSuccess(Role::Instance().IsFirstLogin);
    frame::UpdateMgr::RemoveUpdate({this, &FirstLoadingPanel::OnUpdate});
    SceneMgr::RemoveProcess({this, &FirstLoadingPanel::OnProcess});
    SceneMgr::OnComplete();
    SoundMgr::PlayBgm("bgm1");
}

}  // namespace common
