#include "common/AppUtil.h"

#include "common/Openers.h"

namespace common {

void AppUtil::EnterBattle(std::function<void()> callback, std::shared_ptr<BattlePanelParams> param) {
    opener::BattlePanel.Open(std::move(param));
    if (callback) callback();
}

}  // namespace common
