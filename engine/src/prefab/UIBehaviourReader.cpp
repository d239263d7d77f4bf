// Reader of the panel binding data: layer, mask, bound controls and named resources.
#include "LayoutBuild.h"
#include "engine/ui/UIBehaviourData.h"

namespace engine {

namespace {

// Keys left out keep the defaults of the component just added.
void ReadUIBehaviour(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<UIBehaviourData>();
    f.Enum("layerType", c.layerType,
           {"MainLayer", "RootLayer", "PopupLayer", "InfoLayer", "GuideLayer", "MsgBoxLayer", "LoadingLayer", "TopLayer"});
    f.Bool("haveMask", c.haveMask);
    f.Colour("maskColor", c.maskColor);
    UIBehaviourData* ub = &c;
    f.List("uiControls", [ub](LayoutFields& cf, size_t) {
        int type = 0;
        // The type is stored as a number taken from this list, so inserting a name in the middle
        // would renumber those after it.
        cf.EnumIndex("type", type, {"Node", "Text", "Image", "Button", "InputField", "Slider", "Dropdown", "Toggle", "ToggleGroup",
                                    "LayoutGroup", "ScrollRect", "ScrollRectLoop", "Spine", "VideoDisplay", "EventTrigger", "RawImg"});
        ub->uiControls.push_back({type, {}});
        size_t index = ub->uiControls.size() - 1;
        if (!cf.Has("target")) cf.Fail(cf.Pointer(), "a control needs \"target\"");
        // The setter captures the index, not a reference to the element, because controls added
        // later can make the vector move its elements.
        cf.Object("target", [ub, index](GameObject* g) { ub->uiControls[index].target = ObjectHandle(g); });
    });
    f.List("uiResItems", [ub](LayoutFields& rf, size_t) {
        UIBehaviourData::ResItem r;
        rf.EnumIndex("type", r.type, {"Material", "Sprite", "Texture", "Prefab", "AnimationCurve"});
        rf.String("name", r.name);
        if (r.name.empty()) rf.FailAt("name", "a resource needs a name");
        rf.String("obj", r.obj);
        rf.Curve("curve", r.curve);
        ub->uiResItems.push_back(r);
    });
}

}  // namespace

// Must run before a layout with a "UIBehaviour" component is read, or ReadComponent rejects the
// type as unknown.
void RegisterUIBehaviourReader() { ComponentRegistry::Register("UIBehaviour", ReadUIBehaviour); }

}  // namespace engine
