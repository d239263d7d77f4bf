/*
 * Keeps the UI's shared state in one MgrState per engine context: the root object, a node and a
 * panel list for each layer, and the panels themselves. Initialize should run first, as the layer
 * nodes come from it. A panel enters through Adopt, joins a layer list once its layout is loaded,
 * and draws at the order GetOrder hands out. ClosePanel takes it off its layer and has it delete
 * itself, which ends in Retire; the memory goes at the end of the frame in Sweep.
 */
#include "ui/UIMgr.h"

#include <algorithm>

#include "content/ResMgr.h"
#include "engine/App.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/Tweens.h"
#include "ui/LayoutComponents.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "ui/UITweens.h"

namespace ui {
namespace {

struct MgrState {
    static constexpr engine::Teardown kTeardown = engine::Teardown::First;  // panels go with the world
    MgrState() {
        // The world must outlive the panels that point into it.
        engine::Context::Current().Get<engine::World>();
        endOfFrame = engine::Context::Current().Frame().Add(engine::FramePhase::EndOfFrame, [this] { Sweep(); }, 100);
    }
    ~MgrState() {
        if (engine::Context::HasCurrent()) engine::Context::Current().Frame().Remove(endOfFrame);
    }
    // Panels and sub-components closed during the frame are freed at its end, after the
    // world has destroyed their objects, so no callback on the stack runs on freed memory.
    void Sweep() {
        // Both lists are emptied before anything is destroyed, so a destructor that retires
        // something adds to a fresh list. The locals die in reverse order: sub-components first,
        // then the panels they point to.
        auto panels = std::move(retired);
        auto subCs = std::move(retiredSubC);
    }

    bool initialized = false;
    engine::ObjectHandle root, camera, eventSystem;
    std::map<LayerType, std::unique_ptr<UINode>> layerDic;
    // Pointers only, in the order the panels joined; owned or retired holds the objects.
    std::array<std::vector<UIPanel*>, kLayerCount> panelDic;
    std::vector<std::unique_ptr<UIPanel>> owned;
    std::vector<std::unique_ptr<UIPanel>> retired;
    std::vector<std::unique_ptr<UISubC>> retiredSubC;
    UIMgr::ScalerSettings scaler;
    LayoutLoader loader;
    engine::FrameDriver::HandlerId endOfFrame = 0;
};

MgrState& State() { return engine::Context::Current().Get<MgrState>(); }

const std::vector<UIPanel*> kNoPanels;

void StretchFull(engine::GameObject& go) {
    go.Rect().SetAnchors({0, 0}, {1, 1});
    go.Rect().SetOffsetMin({0, 0});
    go.Rect().SetOffsetMax({0, 0});
}

}  // namespace

engine::tween::TweenManager& UITweens() { return engine::Tweens::Current().Manager(); }

// Runs once per context; later calls return at the flag, which is set last. Objects already in the
// world under these names are reused, the others created.
void UIMgr::Initialize() {
    auto& s = State();
    if (s.initialized) return;
    RegisterLayoutComponents();
    auto& ctx = engine::Context::Current();
    engine::World& world = ctx.Get<engine::World>();
    engine::Tweens::Current();  // layout-defined tweens play from here on

    engine::GameObject* root = world.FindByPath("UIRoot");
    if (!root) {
        root = &world.Create("UIRoot");
        StretchFull(*root);
        root->AddComponent<engine::Canvas>();
    }
    s.root = engine::ObjectHandle(root);
    engine::GameObject* camera = root->Find("UICamera");
    if (!camera) camera = &root->CreateChild("UICamera");
    engine::GameObject* es = root->Find("EventSystem");
    if (!es) es = &root->CreateChild("EventSystem");
    s.camera = engine::ObjectHandle(camera);
    s.eventSystem = engine::ObjectHandle(es);

    for (LayerType layer : AllLayers()) {
        auto node = std::make_unique<UINode>(*root, std::string(LayerTypeName(layer)));
        StretchFull(*node->gameObject());
        s.layerDic[layer] = std::move(node);
        s.panelDic[static_cast<int>(layer)].clear();
    }

    // The screen: the window's size when there is one; the safe rectangle is the whole of it
    // on the desktop.
    ScreenInfo screen = UIUtil::Screen();
    if (auto* app = ctx.Find<engine::App>(); app && app->HasDisplay()) {
        screen.width = static_cast<float>(app->GetDisplay().Width());
        screen.height = static_cast<float>(app->GetDisplay().Height());
        screen.safe = {0, 0, screen.width, screen.height};
        UIUtil::SetScreen(screen);
    }
    bool landscape = UIUtil::IsLandScape();
    bool pad = UIUtil::IsPad();
    // The reference size turns with the screen, and so does the second value: a pad gets 1 in
    // portrait and 0 in landscape, other screens the reverse.
    if (!landscape)
        s.scaler = {{1080, 1920}, pad ? 1.f : 0.f};
    else
        s.scaler = {{1920, 1080}, pad ? 0.f : 1.f};

    UIUtil::SetSafeAreaInsets(UIUtil::ComputeSafeArea(UIUtil::Screen(), root->Rect().Size(), landscape));
    s.initialized = true;
}

bool UIMgr::IsInitialized() { return State().initialized; }

int UIMgr::GetOrder(LayerType layerType) {
    int order = SortingBase(layerType);
    for (UIPanel* p : PanelList(layerType)) order = std::max(order, p->order());
    return order + OrderInterval;
}

// The panel leaves its layer before Delete runs the close callback, so that callback no longer
// finds it in the lists. clearCloseCb empties the callback in the shared parameter object.
void UIMgr::ClosePanel(UIPanel* panel, bool clearCloseCb) {
    if (!panel || panel->deleted_) return;
    if (clearCloseCb && panel->baseParams_) panel->baseParams_->closeCb = nullptr;
    LeaveLayer(panel);
    panel->Delete();
}

void UIMgr::ClearLayer(LayerType layerType, bool clearCloseCb) {
    // From the top down; a close callback may change the list, so walk a copy.
    std::vector<UIPanel*> list = PanelList(layerType);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        UIPanel* p = *it;
        // The callback of an earlier panel may have closed this one; the pointer can still be read
        // because retired panels live until Sweep.
        if (p->deleted_ || p->dontDestroyOnLoad()) continue;
        ClosePanel(p, clearCloseCb);
    }
}

void UIMgr::ClearAll() {
    for (LayerType layer : AllLayers()) ClearLayer(layer, true);
}

void UIMgr::SetPanelLayer(UIPanel* panel, LayerType layerType) {
    if (!panel) return;
    panel->SetLayer(layerType);
    // Its old order must not count: a panel moved down from a higher layer would otherwise
    // keep drawing above that layer.
    int order = SortingBase(layerType);
    for (UIPanel* p : PanelList(layerType))
        if (p != panel) order = std::max(order, p->order());
    panel->SetOrder(order + OrderInterval);
}

void UIMgr::PutPanelTop(UIPanel* panel) {
    // A panel in its layer's list is counted by GetOrder too, so each call lifts it by at least
    // one interval, even when it is already on top.
    if (panel) panel->SetOrder(GetOrder(panel->layerType()));
}

// The first match wins, by layer and then by joining order. A panel still loading is not found,
// since it joins a list only in OnLayoutLoaded.
UIPanel* UIMgr::GetPanelByName(const std::string& className) {
    for (LayerType layer : AllLayers())
        for (UIPanel* p : PanelList(layer))
            if (p->ClassName() == className) return p;
    return nullptr;
}

std::vector<UIPanel*> UIMgr::OpenPanels() {
    std::vector<UIPanel*> out;
    for (LayerType layer : AllLayers())
        for (UIPanel* p : PanelList(layer)) out.push_back(p);
    return out;
}

engine::GameObject* UIMgr::UIRoot() { return State().root.Get(); }
engine::RectTransform* UIMgr::UIRootRT() {
    auto* r = UIRoot();
    return r ? &r->Rect() : nullptr;
}
engine::GameObject* UIMgr::UICamera() { return State().camera.Get(); }
engine::GameObject* UIMgr::EventSystem() { return State().eventSystem.Get(); }

UINode* UIMgr::Layer(LayerType layerType) {
    auto& d = State().layerDic;
    auto it = d.find(layerType);
    return it == d.end() ? nullptr : it->second.get();
}

// The reference is to the live list: closing or moving a panel changes it, so a loop that may do
// either needs a copy, as in ClearLayer.
const std::vector<UIPanel*>& UIMgr::PanelList(LayerType layerType) {
    int i = static_cast<int>(layerType);
    if (i < 0 || i >= kLayerCount) return kNoPanels;
    return State().panelDic[i];
}

UIMgr::ScalerSettings UIMgr::CanvasScaler() { return State().scaler; }

void UIMgr::SetLayoutLoader(LayoutLoader loader) { State().loader = std::move(loader); }

// done may run before this returns, so callers must have their own state set up first.
void UIMgr::LoadLayout(const std::string& path, LayoutDone done) {
    auto& s = State();
    if (s.loader) {
        s.loader(path, std::move(done));
        return;
    }
    content::ResMgr::Load<engine::Prefab>(path, std::move(done), false);
}

UIPanel* UIMgr::Adopt(std::unique_ptr<UIPanel> panel) {
    UIPanel* raw = panel.get();
    State().owned.push_back(std::move(panel));
    return raw;
}

// Moves ownership from owned to retired, so the panel stays readable until Sweep. A panel not in
// owned, such as one retired before, is left alone.
void UIMgr::Retire(UIPanel* panel) {
    auto& s = State();
    auto it = std::find_if(s.owned.begin(), s.owned.end(), [panel](auto& p) { return p.get() == panel; });
    if (it == s.owned.end()) return;
    s.retired.push_back(std::move(*it));
    s.owned.erase(it);
}

void UIMgr::RetireSubC(std::unique_ptr<UISubC> subC) { State().retiredSubC.push_back(std::move(subC)); }

void UIMgr::JoinLayer(UIPanel* panel, LayerType layer) {
    // Adds without looking for a duplicate; SetLayer calls LeaveLayer first to keep a panel in one
    // list.
    int i = static_cast<int>(layer);
    if (i < 0 || i >= kLayerCount) return;
    State().panelDic[i].push_back(panel);
}

void UIMgr::LeaveLayer(UIPanel* panel) {
    for (auto& list : State().panelDic) std::erase(list, panel);
}

}  // namespace ui
