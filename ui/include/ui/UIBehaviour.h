#pragma once
// The layout-side half of a panel: binds the controls the layout lists to wrappers (by their
// object's name) and the named resources, and tears the wrappers down when the object goes.
// It sits beside the layout's values (engine::UIBehaviourData) on the same object.
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/assets/AssetStore.h"
#include "engine/Log.h"
#include "engine/prefab/Prefab.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviourData.h"
#include "ui/BindingProblem.h"
#include "ui/ClassName.h"

namespace ui {

class UIComponent;

enum class UIControlType : int {
    Node = 0, Text, Image, Button, InputField, Slider, Dropdown, Toggle, ToggleGroup, LayoutGroup,
    ScrollRect, ScrollRectLoop, Spine, VideoDisplay, EventTrigger, RawImg,
};

enum class UIResType : int { Material = 0, Sprite = 1, Texture = 2, Prefab = 3, AnimationCurve = 4 };

struct UIResItem {
    UIResType type = UIResType::Sprite;
    std::string name;
    std::string obj;  // asset path, or a material preset's name
    engine::AnimationCurve curve;
    std::shared_ptr<const void> loaded;  // the asset once asked for, released with the object
};

class UIBehaviour : public engine::Component {
public:
    const char* TypeName() const override { return "UIBehaviourBinding"; }
    // A copied object binds afresh.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<UIBehaviour>(); }
    void OnDestroy() override;

    // The binding of an object with layout values; null when the object has none.
    static UIBehaviour* Of(engine::GameObject& go);

    engine::UIBehaviourData* Data() const;
    bool initialized() const { return initialized_; }

    // Binds every listed control and resource (once).
    void Init();
    template <class T>
    T* GetUI(const std::string& uiName);
    template <class T>
    std::shared_ptr<const T> GetRes(const std::string& resName);
    const engine::AnimationCurve* GetResCurve(const std::string& resName);
    void RemoveUI(const std::string& key);

    const std::map<std::string, std::unique_ptr<UIComponent>>& uiCtrlDic() const { return uiCtrlDic_; }
    const std::map<std::string, UIResItem>& uiResDic() const { return uiResDic_; }

    // The wrapper of a control kind for an object.
    static std::unique_ptr<UIComponent> MakeWrapper(UIControlType type, engine::GameObject& go);

private:
    UIComponent* FindUI(const std::string& uiName, const std::string& typeName);
    static void WrongKind(const std::string& uiName, const std::string& asked, const UIComponent& found);
    UIResItem* FindRes(const std::string& resName, const std::string& typeName);
    std::shared_ptr<const void> LoadAsset(UIResItem& item);

    std::map<std::string, std::unique_ptr<UIComponent>> uiCtrlDic_;
    std::map<std::string, UIResItem> uiResDic_;
    bool initialized_ = false;
    bool tornDown_ = false;
};

template <class T>
T* UIBehaviour::GetUI(const std::string& uiName) {
    UIComponent* c = FindUI(uiName, ClassName<T>());
    if (!c) return nullptr;
    T* t = dynamic_cast<T*>(c);
    if (!t) WrongKind(uiName, ClassName<T>(), *c);
    return t;
}

template <class T>
std::shared_ptr<const T> UIBehaviour::GetRes(const std::string& resName) {
    if constexpr (std::is_same_v<T, engine::AnimationCurve>) {
        engine::Log::Error("请使用GetResCurve获取曲线资源！");
        return nullptr;
    } else {
        UIResItem* item = FindRes(resName, ClassName<T>());
        if (!item || item->obj.empty()) return nullptr;
        if (!item->loaded) item->loaded = LoadAsset(*item);
        if constexpr (std::is_same_v<T, engine::Sprite>) {
            if (item->type != UIResType::Sprite && item->type != UIResType::Texture) return nullptr;
        } else if constexpr (std::is_same_v<T, engine::Prefab>) {
            if (item->type != UIResType::Prefab) return nullptr;
        } else if constexpr (std::is_same_v<T, engine::Material>) {
            if (item->type != UIResType::Material) return nullptr;
        } else {
            static_assert(sizeof(T) == 0, "GetRes: a Sprite, Prefab or Material");
        }
        return std::static_pointer_cast<const T>(item->loaded);
    }
}

}  // namespace ui
