#pragma once
// The level table's row for a level. The table ends (211 rows today, more as content grows)
// while the player can climb on, so every level past the last row plays with the last row's
// settings.
#include "cfg/LevelConfig.h"

namespace quiz {

// Row `lv`, or the last row for a level past the table; null (logged) when the table is empty.
const cfg::LevelConfig* LevelRow(int lv);

}  // namespace quiz
