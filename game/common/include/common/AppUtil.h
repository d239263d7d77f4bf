#pragma once
// The shared flows that open panels, over the rules of player/AppUtil.h. common::AppUtil is the
// rules class plus the flows, so one name reaches both (common::AppUtil::QuizPrice works too);
// code in other namespaces writes `using AppUtil = common::AppUtil;`.
#include <functional>
#include <memory>

#include "common/screens/BattlePanelParams.h"
#include "player/AppUtil.h"

namespace common {

class AppUtil : public ::AppUtil {
public:
    // Opens the level screen with param (through opener::BattlePanel), then runs callback
    // (callers pass their own close).
    static void EnterBattle(std::function<void()> callback = nullptr,
                            std::shared_ptr<BattlePanelParams> param = nullptr);
};

}  // namespace common
