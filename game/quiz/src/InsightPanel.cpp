/*
 * Shows the explanation of the question on the open QuizPanel, and logs how long it stayed open.
 * The question is found through UIMgr on creation, not passed in. On closing, the window shrinks
 * towards the quiz screen's insight button, which is looked up again at that moment.
 */
#include "quiz/InsightPanel.h"

#include <algorithm>

#include "analytics/LogMgr.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/scene/Tweens.h"
#include "player/AppUtil.h"
#include "quiz/QuizPanel.h"
#include "ui/BindingCheck.h"
#include "ui/UIMgr.h"
#include "ui/UIUtil.h"

namespace quiz {
namespace {

double NowSeconds() {
    auto now = engine::Context::Current().GetClock().Now();
    return std::chrono::duration<double>(now.time_since_epoch()).count();
}

}  // namespace

void InsightPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    nodeMain = GetUI<ui::UINode>("nodeMain");
    txtQuestion = GetUI<ui::UIText>("txtQuestion");
    txtInsight = GetUI<ui::UIText>("txtInsight");
    btnContinue = GetUI<ui::UIButton>("btnContinue");
}

void InsightPanel::OnCreate() {
    openTime_ = NowSeconds();
    if (nodeMain && nodeMain->gameObject()) {
        nodeMain->Scale(engine::Vec3{0.5f, 0.5f, 1});
        TwnScale(*nodeMain, 1.f, 0.3f)->SetEase(engine::tween::Ease::OutBack);
    }
    // The explanation belongs to the question on the open quiz screen; opened without one (a
    // debug path) the panel shows nothing and says so.
    auto* quiz = ui::UIMgr::GetPanel<QuizPanel>();
    const cfg::QuestionConfig* row = nullptr;
    // Prayer questions come from another table, so their ids must not be looked up here; only the
    // Normal type has a row with a Describe text.
    if (quiz && quiz->QuestionType() == common::QuizPanelParams::QuizType::Normal)
        row = AppUtil::GetQuestionConfig(quiz->QuestionId());
    if (!row) engine::Log::Error("InsightPanel: no open level question to explain");
    if (txtQuestion) txtQuestion->SetText(row ? row->Question : std::string());
    if (txtInsight) txtInsight->SetText(row ? row->Describe : std::string());
    if (btnContinue) btnContinue->SetOnClick([this] {
        auto* go = nodeMain ? nodeMain->gameObject() : nullptr;
        auto* quizPanel = ui::UIMgr::GetPanel<QuizPanel>();
        // With no button to fly to, the panel closes at once without the animation.
        if (!go || !quizPanel || !quizPanel->InsightButton()) {
            Close();
            return;
        }
        // The lock stops a second press from starting another closing sequence; the final callback
        // releases it just before Close.
        LockInput("InsightClose");
        auto seq = Sequence();
        seq->Append(TwnScale(*nodeMain, 0.f, 0.3f));
        seq->Join(Tween(engine::Tweens::Current().MoveWorld(*go, quizPanel->InsightButton()->GetWorldPos(), 0.3f)));
        seq->AppendCallback([this] {
            UnlockInput("InsightClose");
            Close();
        });
    });
}

void InsightPanel::OnDestroy() {
    // The clock may have been set back while the panel was open, so a negative span is logged as
    // zero.
    LogMgr::InsightTime(static_cast<float>(std::max(0.0, NowSeconds() - openTime_)));
}

LAMPLIGHT_CHECK_BINDINGS(InsightPanel);

}  // namespace quiz
