/*
 * Registers the battle and end panels with their openers, and finds the path of a right or wrong
 * option button on the open quiz screen.
 */
#include "quiz/QuizOpeners.h"

#include "common/Openers.h"
#include "quiz/BattlePanel.h"
#include "quiz/EndPanel.h"
#include "quiz/QuizPanel.h"
#include "ui/UIMgr.h"

namespace quiz {

void InstallQuizScreens() {
    common::opener::BattlePanel.Install<BattlePanel>();
    opener::EndPanel.Install<EndPanel>();
}

}  // namespace quiz

namespace quiz {

std::string AnswerTarget(bool right, std::string& error) {
    auto* quiz = ui::UIMgr::GetPanel<QuizPanel>();
    if (!quiz || !quiz->IsOpen()) {
        error = "no question screen is open";
        return {};
    }
    for (int i = 1; i <= 4; ++i) {
        if (!quiz->OptionVisible(i)) continue;
        // A right index of 0 makes every option count as right, so asking for a wrong one then
        // ends in the error below.
        const bool isRight = quiz->RightIdx() == 0 || quiz->RightIdx() == i;
        if (isRight == right) return "QuizPanel/btnOption" + std::to_string(i);
    }
    error = right ? "no right option is shown" : "no wrong option is shown";
    return {};
}

}  // namespace quiz
