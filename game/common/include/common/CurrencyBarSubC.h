#pragma once
// The coin and gem bars that sit on many screens: the bag's amount of one item, following bag
// changes, and an add animation that shows "+N" and counts the number up.
#include <functional>
#include <memory>
#include <string>

#include "common/BarRef.h"
#include "engine/tween/Tween.h"
#include "frame/EventCenter.h"
#include "player/Bag.h"
#include "ui/UIControls.h"
#include "ui/UISubC.h"
#include "ui/UIWidgets.h"

namespace common {

class CurrencyBarSubC : public ui::UISubC {
public:
    struct Params : ui::UISubC::BaseParams {
        bool noListen = false;  // do not follow bag changes (the add animation updates the number)
    };
    static constexpr float kCountDelay = 0.3f;
    static constexpr float kCountDuration = 0.5f;

    ~CurrencyBarSubC() override;

    std::string PrefabPath() const override;
    void GetUIAndRes() override;
    void OnCreate() override;
    void OnDestroy() override;

    // Credits the bag by num first when isAddToBag (without refreshing from that change), plays
    // the add sound and "+num", then counts the shown number up by num and runs callback. A count
    // still running is finished first: its amount is shown and its callback runs.
    void ShowAddAnim(int num, bool isAddToBag, std::function<void()> callback = nullptr);
    // Listening is paused while more pauses than resumes were asked.
    void PauseListen();
    void ResumeListen();
    // Shows the bag's amount now (finishing a running count first).
    void RefreshNum();

    int ItemId() const { return itemId_; }
    bool IsCounting() const { return static_cast<bool>(count_); }
    // A checked reference for records that other panels keep.
    BarRef Ref() const { return BarRef(anchor_); }

    ui::UIButton* btn = nullptr;
    ui::UIImage* imgIcon = nullptr;  // the fly target
    ui::UIImage* imgAdd = nullptr;
    ui::UIText* txtNum = nullptr;
    ui::UIText* txtAdd = nullptr;
    int curNum = 0;  // the shown amount

protected:
    CurrencyBarSubC(int itemId, std::string addSound, std::string layoutName);

private:
    void OnBagChange(const Bag::BagChangeData& data);
    void ShowNum(int value);
    // Ends a running count at its final amount; its callback runs when runCallback.
    void FinishCount(bool runCallback);

    int itemId_;
    std::string addSound_;
    std::string layoutName_;
    int pauseCount_ = 0;
    bool listening_ = false;
    // The running count: the sequence, its final amount and its callback.
    std::shared_ptr<engine::tween::Tween> count_;
    int countTarget_ = 0;
    std::function<void()> countCallback_;
    std::shared_ptr<CurrencyBarSubC*> anchor_ = std::make_shared<CurrencyBarSubC*>(this);
};

// Coins (item 1).
class GoldBarSubC : public CurrencyBarSubC {
public:
    GoldBarSubC() : CurrencyBarSubC(1, "GetGold", "GoldBarSubC") {}
};

// Gems (item 2), with the same behaviour and sound.
class DiamondBarSubC : public CurrencyBarSubC {
public:
    DiamondBarSubC() : CurrencyBarSubC(2, "GetGold", "DiamondBarSubC") {}
};

}  // namespace common
