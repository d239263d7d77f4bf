#pragma once
// The one-step guide: dims the screen, lifts one button above the dimming, points a hand at it
// and rings it; the player's press runs the button's own action, then puts the button back and
// closes the guide.
//
// The hand's finger rests on the button's centre, unless the button's own layout carries a
// child named nodeGuideAim: then the finger rests there, the hand turned by that child's
// rotation, so that it never hides the button's label (a caption under a round button, a
// pill's text). handOffset moves it on from there.
#include <string>

#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "ui/UIControls.h"
#include "ui/UIPanel.h"
#include "ui/UIWidgets.h"

namespace common {

class CommonGuidePanel : public ui::UIPanel {
public:
    struct Params : ui::UIPanel::BaseParams {
        ui::UIButton* targetBtn = nullptr;  // read once, at creation
        engine::Vec2 handOffset{};
        engine::Vec2 circleOffset{};
    };

    std::string PrefabPath() const override;
    void GetUIAndRes() override;
    void OnCreate() override;
    void OnDestroy() override;

    ui::UINode* nodeTargetBtn = nullptr;
    ui::UIImage* imgMaskCircle = nullptr;
    ui::UINode* nodeHand = nullptr;

    static constexpr const char* kAimName = "nodeGuideAim";

private:
    void OnTargetPressed();
    // Puts the button back where it was (parent, sibling place, world position).
    void ReturnButton();

    engine::ObjectHandle button_;
    engine::ObjectHandle oldParent_;
    int oldSibling_ = 0;
    engine::Vec3 oldWorldPos_{};
    engine::Event<>::Id listener_ = 0;
};

}  // namespace common
