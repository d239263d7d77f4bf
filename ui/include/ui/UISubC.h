#pragma once
// A reusable piece inside a panel (the coin bar, the heart indicator): a class derived from
// UISubC with a layout, made by UIPanel::AddSubC<T>. It has no layer, canvas, order, mask or
// open sound of its own. Like a panel it owns the tweens, timers, routines and input locks it
// makes through the UIOwnedWork helpers; they end when it is removed or its panel closes.
#include <memory>
#include <string>

#include "ui/UIComponent.h"
#include "ui/UIOwnedWork.h"

namespace ui {

class UIPanel;

// The sub-component parameter record; a sub-component derives its own Params from it.
struct UISubCParams {
    virtual ~UISubCParams() = default;
};

class UISubC : public UIComponent, public UIOwnedWork {
public:
    using BaseParams = UISubCParams;

    virtual std::string PrefabPath() const = 0;
    virtual void OnCreate() = 0;
    virtual void GetUIAndRes() {}

    UIPanel* parentPanel() const { return parentPanel_; }
    BaseParams* baseParams() const { return baseParams_.get(); }
    template <class P>
    P* param() const {
        return dynamic_cast<P*>(baseParams_.get());
    }
    // = parentPanel()->RemoveSubC(this).
    void Close();

private:
    friend class UIPanel;
    void Init(UIPanel& parentPanel, const UIComponent& parent, std::shared_ptr<BaseParams> param);
    void Delete();
    engine::GameObject* OwnedRoot() const override { return gameObject(); }

    UIPanel* parentPanel_ = nullptr;
    std::shared_ptr<BaseParams> baseParams_;
    bool deleted_ = false;
    bool failed_ = false;   // its layout could not be loaded
    bool inList_ = false;   // in the panel's subCList
};

}  // namespace ui
