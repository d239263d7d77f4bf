#pragma once
// The dimming mask behind a modal panel: an object "_mask" stretched over the panel as its
// first child, covered by a silent button that swallows every tap.
#include <memory>

#include "engine/scene/Math.h"
#include "ui/UIComponent.h"

namespace engine::tween {
class Tween;
}

namespace ui {

class UIButton;

class UIMask : public UIComponent {
public:
    static constexpr float kFadeTime = 0.2f;
    // Builds the mask under the panel's object.
    UIMask(engine::GameObject& panelObject, engine::Color color, bool noMaskAnim, std::function<void()> onTap);
    ~UIMask() override;
    UIButton* uiBtn() const { return uiBtn_.get(); }
    engine::tween::Tween* fadeTwn() const { return fadeTwn_.get(); }
    void OnDestroy() override;

private:
    std::unique_ptr<UIButton> uiBtn_;
    std::shared_ptr<engine::tween::Tween> fadeTwn_;
};

}  // namespace ui
