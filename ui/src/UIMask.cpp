#include "ui/UIMask.h"

#include <cmath>

#include "engine/ui/Image.h"
#include "ui/UIControls.h"
#include "ui/UITweens.h"

namespace ui {

UIMask::UIMask(engine::GameObject& panelObject, engine::Color color, bool noMaskAnim, std::function<void()> onTap) {
    engine::GameObject& go = panelObject.GetWorld().Create("_mask", &panelObject);
    go.SetLayer(panelObject.Layer());
    go.SetAsFirstSibling();
    go.Rect().SetAnchors({0, 0}, {1, 1});
    go.Rect().SetOffsetMin({0, 0});
    go.Rect().SetOffsetMax({0, 0});
    go.AddComponent<engine::Image>();
    go.AddComponent<engine::Button>();
    Bind(go);

    uiBtn_ = std::make_unique<UIButton>(go);
    uiBtn_->SetColor(color, 0.f).SetSoundId("").SetVibType(HapticType::None);
    uiBtn_->SetTransition(engine::Selectable::Transition::None);
    uiBtn_->SetOnClick(std::move(onTap));

    engine::Image* img = uiBtn_->uiImg()->img();
    float target = color.a;
    if (!noMaskAnim && std::fabs(target) > 1e-4f) {
        engine::ComponentRef<engine::Image> ref(img);
        fadeTwn_ = UITweens().To(
            [ref] {
                auto* i = ref.Get();
                return i ? i->Alpha() : 0.f;
            },
            [ref](float a) {
                if (auto* i = ref.Get()) i->SetAlpha(a);
            },
            target, kFadeTime);
        fadeTwn_->SetTarget(go.Id());
    } else {
        img->SetAlpha(target);
    }
}

UIMask::~UIMask() = default;

void UIMask::OnDestroy() {
    if (uiBtn_) uiBtn_->OnDestroy();
    if (fadeTwn_) fadeTwn_->Kill();
    fadeTwn_.reset();
}

}  // namespace ui
