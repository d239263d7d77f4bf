#pragma once
// Flights of small icons from a start to a target (usually a coin or gem bar), on one panel kept
// across scene loads that reuses its icons through a pool per kind. Callers credit the currency in
// the arrival callbacks.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/FlyItemParams.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "ui/UIPanel.h"
#include "ui/UIWidgets.h"

namespace common {

class CommonFlyItemPanel : public ui::UIPanel {
public:
    enum class ItemType : int { Gold = 0, Diamond = 1, Faith = 2, Other = 3 };
    static constexpr int kMaxIcons = 15;
    static constexpr float kIconStagger = 0.02f;
    static constexpr float kFadeIn = 0.15f;
    static constexpr float kArrivalPop = 0.3f;
    static constexpr const char* kLockKey = "itemFly";

    static ItemType TypeOf(int id);
    // forceNum, else min(count, 15); never below 0.
    static int IconCount(const FlyItemParams& p);
    // Runs a flight's callbacks at once, in the order the icons would have arrived: for a flight
    // with nothing to draw, so the reward it carries is never lost.
    static void ArriveAtOnce(const FlyItemParams& p);

    CommonFlyItemPanel() { dontDestroyOnLoad_ = true; }
    std::string PrefabPath() const override;
    void GetUIAndRes() override;
    void OnCreate() override;
    void OnDestroy() override;

    // Starts a flight; the answer ends it early (tweens killed, icons pooled, input released,
    // no further callbacks). A flight without icons runs its callbacks at once.
    std::function<void()> FlyItem(const FlyItemParams& p);

    size_t PoolSize(ItemType type) const { return pools_[static_cast<int>(type)].size(); }
    size_t FlightCount() const { return flights_.size(); }
    // The icons in flight now.
    std::vector<engine::GameObject*> FlyingIcons() const;

    ui::UIImage* imgIcon = nullptr;
    ui::UINode* iconGold = nullptr;
    ui::UINode* iconDiamond = nullptr;
    ui::UINode* iconFaith = nullptr;
    ui::UINode* FX_Arrive = nullptr;  // sparks where a flight's first icon lands

private:
    struct Flight {
        std::shared_ptr<engine::tween::Sequence> master;
        std::vector<std::pair<ItemType, engine::ObjectHandle>> icons;
    };
    engine::GameObject* TakeIcon(ItemType type, int id);
    void PoolIcons(Flight& flight);
    // Ends a flight: kills its tweens, pools its icons, gives back the input lock.
    void EndFlight(int flightId);
    void Sparkle(engine::Vec2 at);
    engine::Vec2 PanelPos(const ui::UIComponent* widget, engine::Vec2 fallback) const;

    std::array<std::vector<engine::ObjectHandle>, 4> pools_;
    std::map<int, Flight> flights_;
    int nextFlight_ = 1;
};

}  // namespace common
