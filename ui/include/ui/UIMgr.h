#pragma once
// The panel manager: the UI root with its eight layer nodes, the open panels of each layer in
// the order they joined it, their sorting orders, and opening and closing panels. Process state
// lives in the Context, so each test starts with none.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/LayerType.h"
#include "ui/UIPanel.h"
#include "ui/UIUtil.h"
#include "ui/UIWidgets.h"

namespace engine {
class Prefab;
}

namespace ui {

// How layouts are fetched: by default through the resource manager, which completes before
// Load returns on the phone platforms. Tests install their own. `done` may run before Load
// returns or later; it gets null when the layout cannot be had.
using LayoutDone = std::function<void(std::shared_ptr<const engine::Prefab>)>;
using LayoutLoader = std::function<void(const std::string& path, LayoutDone done)>;

class UIMgr {
public:
    static constexpr int OrderInterval = 20;
    static constexpr const char* kPanelFolder = "Assets/App/Res/Panel/";

    // Builds (or finds) "UIRoot" with "UICamera" and "EventSystem", the layer nodes, the
    // canvas scaler values and the safe-area insets.
    static void Initialize();
    static bool IsInitialized();

    template <class T>
    static T* CreatePanel(std::shared_ptr<UIPanel::BaseParams> param = nullptr);
    template <class T>
    static T* GetPanel();
    template <class T>
    static void ClosePanel() {
        if (T* p = GetPanel<T>()) ClosePanel(p, false);
    }
    static void ClosePanel(UIPanel* panel, bool clearCloseCb);
    static int GetOrder(LayerType layerType);
    static void ClearLayer(LayerType layerType, bool clearCloseCb);
    static void ClearAll();
    static void SetPanelLayer(UIPanel* panel, LayerType layerType);
    static void PutPanelTop(UIPanel* panel);

    // The open panel of that class name ("MainPanel"), for scripts and tools.
    static UIPanel* GetPanelByName(const std::string& className);
    // Every open panel, layer by layer.
    static std::vector<UIPanel*> OpenPanels();

    static engine::GameObject* UIRoot();
    static engine::RectTransform* UIRootRT();
    static engine::GameObject* UICamera();
    static engine::GameObject* EventSystem();
    static UINode* Layer(LayerType layerType);
    static const std::vector<UIPanel*>& PanelList(LayerType layerType);

    // The canvas scaler's values as Initialize chose them.
    struct ScalerSettings {
        engine::Vec2 referenceResolution{1080, 1920};
        float matchWidthOrHeight = 0;
    };
    static ScalerSettings CanvasScaler();

    static void SetLayoutLoader(LayoutLoader loader);
    static void LoadLayout(const std::string& path, LayoutDone done);

private:
    friend class UIPanel;
    static UIPanel* Adopt(std::unique_ptr<UIPanel> panel);
    static void Retire(UIPanel* panel);
    static void RetireSubC(std::unique_ptr<UISubC> subC);
    static void JoinLayer(UIPanel* panel, LayerType layer);
    static void LeaveLayer(UIPanel* panel);
    template <class T>
    static bool IsExactly(const UIPanel* p) {
        return typeid(*p) == typeid(T);
    }
};

template <class T>
T* UIMgr::GetPanel() {
    for (LayerType layer : AllLayers())
        for (UIPanel* p : PanelList(layer))
            if (IsExactly<T>(p)) return static_cast<T*>(p);
    return nullptr;
}

template <class T>
T* UIMgr::CreatePanel(std::shared_ptr<UIPanel::BaseParams> param) {
    if (GetPanel<T>()) {
        engine::Log::Error("界面已存在！" + ClassName<T>());
        return nullptr;
    }
    auto owned = std::make_unique<T>();
    T* panel = owned.get();
    Adopt(std::move(owned));
    panel->Init(std::move(param));
    // A layout that failed to load at once leaves no panel behind.
    if (!panel->loading_ && !panel->IsOpen()) return nullptr;
    return panel;
}

}  // namespace ui
