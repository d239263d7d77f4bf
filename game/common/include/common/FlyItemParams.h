#pragma once
// One flight of reward icons (CommonFlyItemPanel::FlyItem, AppUtil::ShowFlyItem).
#include <functional>

#include "engine/scene/Math.h"

namespace ui {
class UIComponent;
}

namespace common {

struct FlyItemParams {
    int id = 0;        // item id: 1, 2, 3 fly the coin, gem and faith icons, others the item's icon
    int count = 0;     // amount; min(count, 15) icons fly
    int forceNum = 0;  // when not 0, exactly this many icons
    engine::Vec2 startSize{};  // (0, 0): the picture's own size
    engine::Vec2 endSize{};    // (0, 0): no size change
    engine::Vec2 fromPos{}, toPos{};  // in the fly panel's space, when fromUI / toUI are null
    // Read when the flight starts; not kept.
    const ui::UIComponent* fromUI = nullptr;
    const ui::UIComponent* toUI = nullptr;
    std::function<void()> firstArriveCb, everyArriveCb, lastArriveCb, endCb;
    float speed = 2500;  // units per second
};

}  // namespace common
