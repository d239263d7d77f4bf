#pragma once
// The level flow's own screens, opened by name so each can be built and tested alone: the level
// screen opens the result screen through this opener, which the result screen's folder installs
// at game entry (InstallQuizScreens installs the ones this library owns).
#include "common/ScreenOpener.h"
#include "common/screens/EndPanelParams.h"

#include <string>

namespace quiz::opener {

inline constexpr common::ScreenOpener<common::EndPanelParams> EndPanel{"EndPanel"};

}  // namespace quiz::opener

namespace quiz {

// Installs the openers of the screens of this folder (the level screen for AppUtil::EnterBattle).
void InstallQuizScreens();

}  // namespace quiz

namespace quiz {

// For input scripts ("answer right|wrong"): the path of a shown option of the open quiz screen
// whose text is (right) or is not (wrong) its answer; empty with the reason when there is none.
std::string AnswerTarget(bool right, std::string& error);

}  // namespace quiz
