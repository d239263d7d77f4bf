#pragma once
// The debug aids of the level and quiz screens (the level screen's win button, the quiz screen's
// right-answer marker). The debug panel switches them; the screens read the switch when they
// open. Off unless a debug build turns it on; kept in the Context, so each test starts with off.
#include "engine/Context.h"
#include "frame/BaseUtil.h"

namespace quiz {

class QuizDebug {
public:
    static bool ShowAnswer() { return frame::BaseUtil::IsDebug() && State().show; }
    static void SetShowAnswer(bool on) { State().show = on; }

private:
    struct Flag {
        bool show = false;
    };
    static Flag& State() { return engine::Context::Current().Get<Flag>(); }
};

}  // namespace quiz
