#pragma once
// What openers of the gift-reward dialog fill (DRReceivePanel::Params).
#include <functional>
#include <string>

#include "engine/scene/Math.h"
#include "ui/UIPanel.h"

namespace common {

struct DRReceivePanelParams : ui::UIPanel::BaseParams {
    int GoldNum = 0;               // amount to pay
    int rewardType = 1;            // item id: 1 coins; any other value is shown and paid as gems
    bool showBoxFlyAnim = false;   // the gift box flies in
    engine::Vec2 boxStartPos{};    // its start position for the fly-in
    float boxStartScale = 1;       // its start scale for the fly-in
    std::string tdaName;           // the opener's reward label; the dialog does not read it
    // Pays the reward itself, with the clearing of what it owes in the same bag write, so a game
    // killed after the payment never pays it again; the bar then only shows the amount arriving.
    // Null: the bar credits it.
    std::function<void()> payCb;
};

}  // namespace common
