#pragma once
// A screen or dialog: a class derived from UIPanel with a layout (PrefabPath), opened through
// UIMgr::CreatePanel<T>. Its overridable operations run in this order over its life:
// GetUIAndRes, OnCreate (then the record's afterOnCrateCb and the open sound, both skipped when
// the panel closed itself on the way), and at the end the record's closeCb, then OnDestroy.
// Tweens, sequences, timers, routines and input locks made through the UIOwnedWork helpers end
// when the panel closes, right after OnDestroy (see ui/UIOwnedWork.h).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/ui/Canvas.h"
#include "ui/LayerType.h"
#include "ui/UIComponent.h"
#include "ui/UIOwnedWork.h"
#include "ui/UISubC.h"

namespace ui {

class UIMask;
class UIMgr;

class UIPanel : public UIComponent, public UIOwnedWork {
public:
    // The parameter record. A panel that needs parameters derives its own Params from it.
    struct BaseParams {
        virtual ~BaseParams() = default;
        std::function<void(UIPanel*)> afterOnCrateCb;
        std::function<void(UIPanel*)> closeCb;
        bool noMaskAnim = false;
    };

    UIPanel();
    ~UIPanel() override;

    virtual bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    virtual const std::string& openSound() const { return openSound_; }
    virtual void SetOpenSound(const std::string& id) { openSound_ = id; }
    virtual std::string PrefabPath() const = 0;
    virtual bool MaskClose() const { return false; }
    virtual std::function<void()> OnMaskClick() { return nullptr; }
    virtual void OnCreate() = 0;
    virtual void GetUIAndRes() {}

    // The record as the panel's own Params type (or any other type it derives from), cast once
    // per type; null without a record or when the record is not of that type.
    template <class P>
    P* param() const {
        auto [it, fresh] = paramCache_.try_emplace(std::type_index(typeid(P)), nullptr);
        if (fresh) it->second = dynamic_cast<P*>(baseParams_.get());
        return static_cast<P*>(it->second);
    }
    BaseParams* baseParams() const { return baseParams_.get(); }

    LayerType layerType() const { return layerType_; }
    int order() const { return order_; }
    UIMask* uiMask() const { return uiMask_.get(); }
    engine::Canvas* canvas() const { return canvas_.Get(); }
    const std::map<engine::ObjectId, int>* oriCanvasDic() const { return oriCanvasDic_.get(); }
    const std::vector<std::unique_ptr<UISubC>>& subCList() const { return subCList_; }
    // The panel's class name ("MainPanel").
    std::string ClassName() const;
    // In a layer list: created and not closed.
    bool IsOpen() const;

    void SetLayer(LayerType value);
    void SetOrder(int value);

    // Makes a sub-component under `parent`. It joins subCList once its Init is done; null when
    // its layout failed to load or it closed itself while being created.
    template <class T>
    T* AddSubC(const UIComponent& parent, std::shared_ptr<typename T::BaseParams> param = nullptr) {
        auto subC = std::make_unique<T>();
        T* raw = subC.get();
        return AddSubCObject(std::move(subC), parent, std::move(param)) ? raw : nullptr;
    }
    UIPanel& RemoveSubC(UISubC* subC);

    void Close();

protected:
    bool dontDestroyOnLoad_ = false;

private:
    friend class UIMgr;
    friend class UISubC;
    void Init(std::shared_ptr<BaseParams> param);
    void OnLayoutLoaded(const std::string& path, std::shared_ptr<const class engine::Prefab> prefab);
    void CreateMask(engine::Color color, bool noMaskAnim);
    void OnMaskTapped();
    void Delete();
    bool AddSubCObject(std::unique_ptr<UISubC> subC, const UIComponent& parent, std::shared_ptr<UISubCParams> param);
    void DropFailedSubC(UISubC* subC);
    engine::GameObject* OwnedRoot() const override { return gameObject(); }

    std::shared_ptr<BaseParams> baseParams_;
    mutable std::unordered_map<std::type_index, void*> paramCache_;
    LayerType layerType_ = LayerType::RootLayer;
    int order_ = 0;
    std::unique_ptr<UIMask> uiMask_;
    std::vector<std::unique_ptr<UISubC>> subCList_;
    std::string openSound_;
    engine::ComponentRef<engine::Canvas> canvas_;
    std::unique_ptr<std::map<engine::ObjectId, int>> oriCanvasDic_;
    bool loading_ = false;
    bool deleted_ = false;
};

}  // namespace ui
