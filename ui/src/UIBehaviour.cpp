/*
 * Binds the widgets and resources listed in a layout's UIBehaviourData to names that screen code
 * can look up. Init runs once, on the first lookup or when called directly, and fills two maps:
 * one owns a wrapper per widget, keyed by object name, the other holds the resource items. A
 * failed lookup is logged, passed to ReportBindingProblem for a running binding check, and
 * answered with null. Teardown tells the wrappers first and then empties both maps.
 */
#include "ui/UIBehaviour.h"

#include "content/ResMgr.h"
#include "engine/Context.h"
#include "ui/UIControls.h"
#include "ui/UIMgr.h"

namespace ui {

// Gives the existing component, or adds one when the object carries layout data. Null means the
// object has no such data and cannot be bound.
UIBehaviour* UIBehaviour::Of(engine::GameObject& go) {
    if (auto* b = go.GetComponent<UIBehaviour>()) return b;
    if (!go.GetComponent<engine::UIBehaviourData>()) return nullptr;
    return &go.AddComponent<UIBehaviour>();
}

engine::UIBehaviourData* UIBehaviour::Data() const { return gameObject().GetComponent<engine::UIBehaviourData>(); }

// Ends in null for a number outside the enum, which can happen because Init casts the type from
// layout data. A new control type needs a case here, or its widgets stay unbound.
std::unique_ptr<UIComponent> UIBehaviour::MakeWrapper(UIControlType type, engine::GameObject& go) {
    switch (type) {
        case UIControlType::Node: return std::make_unique<UINode>(go);
        case UIControlType::Text: return std::make_unique<UIText>(go);
        case UIControlType::Image: return std::make_unique<UIImage>(go);
        case UIControlType::Button: return std::make_unique<UIButton>(go);
        case UIControlType::InputField: return std::make_unique<UIInputField>(go);
        case UIControlType::Slider: return std::make_unique<UISlider>(go);
        case UIControlType::Dropdown: return std::make_unique<UIDropdown>(go);
        case UIControlType::Toggle: return std::make_unique<UIToggle>(go);
        case UIControlType::ToggleGroup: return std::make_unique<UIToggleGroup>(go);
        case UIControlType::LayoutGroup: return std::make_unique<UILayoutGroup>(go);
        case UIControlType::ScrollRect: return std::make_unique<UIScrollRect>(go);
        case UIControlType::ScrollRectLoop: return std::make_unique<UIScrollRectLoop>(go);
        case UIControlType::Spine: return std::make_unique<UISpine>(go);
        case UIControlType::VideoDisplay: return std::make_unique<UIVideoDisplay>(go);
        case UIControlType::EventTrigger: return std::make_unique<UIEventTrigger>(go);
        case UIControlType::RawImg: return std::make_unique<UIRawImg>(go);
    }
    return nullptr;
}

void UIBehaviour::Init() {
    if (initialized_) return;
    // Set before the work, so an object without data is not tried again. Entries added to the data
    // after this point are not picked up.
    initialized_ = true;
    engine::UIBehaviourData* data = Data();
    if (!data) return;
    for (const auto& item : data->uiControls) {
        engine::GameObject* target = item.target.Get();
        if (!target) {
            engine::Log::Error("UI控件对象不存在！" + gameObject().Name());
            continue;
        }
        // The key is the object's name at this moment; renaming the object later does not change
        // the name it is found by.
        if (uiCtrlDic_.count(target->Name())) {
            // The map refuses a second widget of the same name; the first one stays bound.
            engine::Log::Error("UI控件重名！" + target->Name());
            continue;
        }
        auto wrapper = MakeWrapper(static_cast<UIControlType>(item.type), *target);
        // A type with no wrapper is left out without a message here; looking it up later reports
        // the widget as missing.
        if (wrapper) uiCtrlDic_.emplace(target->Name(), std::move(wrapper));
    }
    for (const auto& res : data->uiResItems) {
        UIResItem item;
        item.type = static_cast<UIResType>(res.type);
        item.name = res.name;
        item.obj = res.obj;
        item.curve = res.curve;
        // As with widgets, the first resource of a name stays and a later one is logged and
        // dropped, since emplace does not overwrite.
        if (!uiResDic_.emplace(res.name, std::move(item)).second) engine::Log::Error("Res重名！" + res.name);
    }
}

// The type name serves just the messages; this finds by name and does not check the wrapper's
// class. The map keeps ownership, so the pointer is good until RemoveUI or OnDestroy.
UIComponent* UIBehaviour::FindUI(const std::string& uiName, const std::string& typeName) {
    Init();
    auto it = uiCtrlDic_.find(uiName);
    if (it == uiCtrlDic_.end()) {
        engine::Log::Error("不存在这个UI控件！" + typeName + ":" + uiName);
        ReportBindingProblem({BindingProblem::Kind::MissingWidget, uiName, typeName, {}});
        return nullptr;
    }
    return it->second.get();
}

void UIBehaviour::WrongKind(const std::string& uiName, const std::string& asked, const UIComponent& found) {
    engine::Log::Error("UI控件类型不符！" + asked + ":" + uiName);
    // Reports the class the wrapper really has, taken from its runtime type, beside the one asked
    // for.
    ReportBindingProblem({BindingProblem::Kind::WrongKind, uiName, asked, ClassNameOf(typeid(found))});
}

UIResItem* UIBehaviour::FindRes(const std::string& resName, const std::string& typeName) {
    Init();
    auto it = uiResDic_.find(resName);
    if (it == uiResDic_.end()) {
        engine::Log::Error("不存在这个Res！" + typeName + ":" + resName);
        ReportBindingProblem({BindingProblem::Kind::MissingResource, resName, typeName, {}});
        return nullptr;
    }
    return &it->second;
}

// Looks up by name alone, without testing the item's type. The pointer leads into the map and must
// not be kept past OnDestroy.
const engine::AnimationCurve* UIBehaviour::GetResCurve(const std::string& resName) {
    Init();
    auto it = uiResDic_.find(resName);
    if (it == uiResDic_.end()) {
        engine::Log::Error("不存在这个曲线资源！" + resName);
        ReportBindingProblem({BindingProblem::Kind::MissingCurve, resName, "AnimationCurve", {}});
        return nullptr;
    }
    return &it->second.curve;
}

// The result has lost its type, so the caller must cast back to the one loaded here:
// engine::Sprite for both Sprite and Texture, engine::Prefab for Prefab. Curves give null because
// they are stored in the item itself and come from GetResCurve.
std::shared_ptr<const void> UIBehaviour::LoadAsset(UIResItem& item) {
    switch (item.type) {
        case UIResType::Sprite:
        case UIResType::Texture: return content::ResMgr::LoadSync<engine::Sprite>(item.obj);
        case UIResType::Prefab: return content::ResMgr::LoadSync<engine::Prefab>(item.obj);
        case UIResType::Material: {
            // A preset's name, or the path of a material asset with its colours.
            return engine::Material::FromName(item.obj);
        }
        case UIResType::AnimationCurve: return nullptr;
    }
    return nullptr;
}

void UIBehaviour::RemoveUI(const std::string& key) {
    auto it = uiCtrlDic_.find(key);
    if (it == uiCtrlDic_.end()) return;
    // Must come before the erase, which frees the wrapper. An unknown key does nothing.
    it->second->OnDestroy();
    uiCtrlDic_.erase(it);
}

void UIBehaviour::OnDestroy() {
    if (tornDown_) return;
    // Set first, so a second call returns at once, even one made from a wrapper's OnDestroy.
    // Wrappers must not call RemoveUI from there, as erasing would break the loop below.
    tornDown_ = true;
    for (auto& [name, wrapper] : uiCtrlDic_) wrapper->OnDestroy();
    uiCtrlDic_.clear();
    // Init does not run again after this, so later lookups find empty maps and report the name as
    // missing.
    uiResDic_.clear();
}

}  // namespace ui
