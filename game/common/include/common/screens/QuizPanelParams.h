#pragma once
// What the level screen and the prayer screen fill to ask one question (QuizPanel::Params).
#include <functional>
#include <string>

#include "ui/UIPanel.h"

namespace common {

struct QuizPanelParams : ui::UIPanel::BaseParams {
    // Which table `id` refers to.
    enum class QuizType : int { Normal = 0, Pray = 1 };

    QuizType type = QuizType::Normal;
    int id = 0;          // question id in that table
    int queIdx = 0;      // 1-based position in the level or prayer group
    std::function<void(int timeLeft)> successCb;          // once, on a right answer
    std::function<void(const std::string& lossType)> failCb;  // once, when a revive is declined
    std::function<void()> rebirthCb;                      // each applied revive; may be null
    std::function<void()> wrongOptionCb;                  // each wrong answer; may be null
    int boxImgIdx = 0;   // box quality on a level's last question, else 0
    // A prayer piece's reward, paid by the opener (with the mark of its pass, in one write) when
    // the gems arrive; the bar then only shows them arriving. Null: the bar credits them.
    std::function<void()> payCb;
};

}  // namespace common
