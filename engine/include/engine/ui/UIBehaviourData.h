#pragma once
// The values a layout author sets on a panel's or sub-component's root (read by the UI
// framework's binding): layer, dimming mask and its colour, the controls to bind (by object
// and kind) and the named resources (asset path or curve).
#include <string>
#include <vector>

#include "engine/scene/AnimationCurve.h"
#include "engine/scene/GameObject.h"

namespace engine {

class UIBehaviourData : public ComponentOf<UIBehaviourData> {
public:
    struct ControlItem {
        int type = 0;          // the UI framework's control kind (0 Node, 1 Text, 2 Image, …)
        ObjectHandle target;   // the object that carries the control
    };
    struct ResItem {
        int type = 1;          // 0 Material, 1 Sprite, 2 Texture, 3 object template, 4 curve
        std::string name;
        std::string obj;       // asset path (or material preset name)
        AnimationCurve curve;
    };
    const char* TypeName() const override { return "UIBehaviour"; }
    int layerType = 1;
    bool haveMask = false;
    Color maskColor{0, 0, 0, 0.8f};
    std::vector<ControlItem> uiControls;
    std::vector<ResItem> uiResItems;
    void Remap(const CloneMap& m) override {
        for (auto& c : uiControls) c.target.Remap(m);
    }
};

}  // namespace engine
