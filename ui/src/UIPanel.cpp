/*
 * Runs the life of a panel and of the smaller UISubC pieces it owns. Init locks input and asks
 * UIMgr for the layout; when that arrives, maybe within the same call, the object tree is built
 * and handed to GetUIAndRes and OnCreate. Closing goes through the owner, UIMgr for a panel and
 * the panel for a piece; Delete then runs the hooks, stops owned work and destroys the object. The
 * C++ objects are only retired at that point, so code on the stack may finish.
 */
#include "ui/UIPanel.h"

#include "engine/Log.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/World.h"
#include "ui/ClassName.h"
#include "ui/UIControls.h"
#include "ui/UIFeedback.h"
#include "ui/UIMask.h"
#include "ui/UIMgr.h"
#include "ui/UIUtil.h"

namespace ui {

UIPanel::UIPanel() = default;
UIPanel::~UIPanel() = default;

std::string UIPanel::ClassName() const { return ClassNameOf(typeid(*this)); }

// False while the layout is loading, because SetLayer puts the panel on its list only afterwards.
bool UIPanel::IsOpen() const {
    if (deleted_) return false;
    for (UIPanel* p : UIMgr::PanelList(layerType_))
        if (p == this) return true;
    return false;
}

void UIPanel::Init(std::shared_ptr<BaseParams> param) {
    baseParams_ = std::move(param);
    std::string path = PrefabPath();
    UIUtil::DisableES("LoadPanel:" + path);
    // Set before the request: the callback may run inside LoadLayout, and it clears the flag.
    loading_ = true;
    // A load that completes after the panel was closed and freed only gives back its lock.
    UIMgr::LoadLayout(path, [this, alive = AliveToken(), path](std::shared_ptr<const engine::Prefab> prefab) {
        // No member may be touched before this test; path is a captured copy because the panel may
        // be gone.
        if (!alive.lock()) return UIUtil::EnableES("LoadPanel:" + path, false);
        OnLayoutLoaded(path, std::move(prefab));
    });
}

void UIPanel::OnLayoutLoaded(const std::string& path, std::shared_ptr<const engine::Prefab> prefab) {
    loading_ = false;
    UIUtil::EnableES("LoadPanel:" + path, false);
    if (deleted_) return;
    if (!prefab) {
        engine::Log::Error("界面加载失败！" + path);
        // OnCreate never ran, so the panel is marked and retired without going through Delete and
        // its hooks.
        deleted_ = true;
        UIMgr::Retire(this);
        return;
    }
    engine::GameObject& go = prefab->Instantiate(nullptr);
    Bind(go);
    UIBehaviour* behaviour = uiBehaviour();
    if (behaviour) behaviour->Init();

    // The authored orders must be read before SetOrder overwrites them.
    std::vector<engine::Canvas*> canvases;
    go.GetComponentsInChildren(canvases, true);
    if (!canvases.empty()) {
        oriCanvasDic_ = std::make_unique<std::map<engine::ObjectId, int>>();
        for (auto* c : canvases) oriCanvasDic_->emplace(c->gameObject().Id(), c->sortingOrder);
    }

    engine::UIBehaviourData* data = behaviour ? behaviour->Data() : nullptr;
    SetLayer(data ? static_cast<LayerType>(data->layerType) : LayerType::RootLayer);

    engine::Canvas& own = go.GetOrAddComponent<engine::Canvas>();
    own.overrideSorting = true;
    canvas_ = &own;

    // Needs layerType_ and canvas_, hence after SetLayer and the canvas set-up.
    SetOrder(UIMgr::GetOrder(layerType_));
    UIUtil::SetSafeArea(go);

    if (data && data->haveMask) CreateMask(data->maskColor, baseParams_ ? baseParams_->noMaskAnim : false);

    if (openSound().empty() && layerType_ == LayerType::PopupLayer) SetOpenSound("PopPanel");

    GetUIAndRes();
    OnCreate();
    // A panel that closed itself in OnCreate is done: no after-create callback, no sound.
    if (deleted_) return;
    if (baseParams_ && baseParams_->afterOnCrateCb) baseParams_->afterOnCrateCb(this);
    if (deleted_) return;
    if (!openSound().empty()) UIFeedback::PlaySound(openSound());
}

void UIPanel::SetLayer(LayerType value) {
    // Leaving first keeps the panel in one list at most and puts it at the end of the new one,
    // even when the layer is the same.
    UIMgr::LeaveLayer(this);
    layerType_ = value;
    UIMgr::JoinLayer(this, value);
    if (auto* go = gameObject())
        if (UINode* node = UIMgr::Layer(value)) go->SetParent(node->gameObject(), false);
}

void UIPanel::SetOrder(int value) {
    order_ = value;
    if (auto* c = canvas_.Get()) c->sortingOrder = value;
    if (!oriCanvasDic_ || !gameObject()) return;
    engine::World& world = gameObject()->GetWorld();
    // Starts from the authored order each time, so offsets don't add up: a child authored at 5
    // gets 205 at panel order 200 and 305 at 300. Ids are looked up anew since a child may be
    // gone.
    for (auto& [id, authored] : *oriCanvasDic_)
        if (auto* o = world.Find(id))
            if (auto* c = o->GetComponent<engine::Canvas>()) c->sortingOrder = value + authored;
}

void UIPanel::CreateMask(engine::Color color, bool noMaskAnim) {
    uiMask_ = std::make_unique<UIMask>(*gameObject(), color, noMaskAnim, [this] { OnMaskTapped(); });
}

void UIPanel::OnMaskTapped() {
    // MaskClose wins; OnMaskClick is asked only when a tap doesn't close the panel, and an empty
    // action does nothing.
    if (MaskClose()) {
        UIFeedback::PlaySound(kDefaultCloseSound);
        Close();
    } else if (auto action = OnMaskClick()) {
        action();
    }
}

void UIPanel::Close() { UIMgr::ClosePanel(this, false); }

void UIPanel::Delete() {
    if (deleted_) return;
    // Set before the callbacks, so a Close from inside them returns at once.
    deleted_ = true;
    if (baseParams_ && baseParams_->closeCb) {
        // A copy, since the callback may replace or clear closeCb while it runs.
        auto cb = baseParams_->closeCb;
        cb(this);
    }
    OnDestroy();
    // After OnDestroy, so work started there is stopped too, and before the object goes, as the
    // kill walks the tree under OwnedRoot.
    KillOwnedWork();
    if (uiMask_) uiMask_->OnDestroy();
    while (!subCList_.empty()) {
        std::unique_ptr<UISubC> subC = std::move(subCList_.back());
        // Out of the list before Delete, whose hooks may call back into RemoveSubC; the last added
        // goes first.
        subCList_.pop_back();
        subC->Delete();
        UIMgr::RetireSubC(std::move(subC));
    }
    if (auto* go = gameObject()) go->GetWorld().Destroy(*go);
    UIMgr::Retire(this);
}

bool UIPanel::AddSubCObject(std::unique_ptr<UISubC> subC, const UIComponent& parent, std::shared_ptr<UISubCParams> param) {
    UISubC* raw = subC.get();
    raw->Init(*this, parent, std::move(param));
    // Init may have finished the load already: a layout that failed, or a piece that closed
    // itself in OnCreate, never joins the list (it is freed at the end of the frame).
    if (raw->failed_ || raw->deleted_ || deleted_) {
        if (raw->failed_) raw->deleted_ = true;  // never created: nothing to tear down
        else if (!raw->deleted_) raw->Delete();
        UIMgr::RetireSubC(std::move(subC));
        return false;
    }
    // From here on a failed load removes the piece itself through DropFailedSubC; up to now
    // failed_ was left for the test above.
    raw->inList_ = true;
    subCList_.push_back(std::move(subC));
    return true;
}

void UIPanel::DropFailedSubC(UISubC* subC) {
    for (auto it = subCList_.begin(); it != subCList_.end(); ++it) {
        if (it->get() != subC) continue;
        std::unique_ptr<UISubC> owned = std::move(*it);
        subCList_.erase(it);
        owned->inList_ = false;
        // No Delete here, as OnCreate never ran. The loop must end after the erase because the
        // iterator is no longer valid.
        owned->deleted_ = true;
        UIMgr::RetireSubC(std::move(owned));
        return;
    }
}

UIPanel& UIPanel::RemoveSubC(UISubC* subC) {
    if (!subC) return *this;
    for (auto it = subCList_.begin(); it != subCList_.end(); ++it) {
        if (it->get() != subC) continue;
        std::unique_ptr<UISubC> owned = std::move(*it);
        subCList_.erase(it);
        owned->inList_ = false;
        owned->Delete();
        UIMgr::RetireSubC(std::move(owned));
        return *this;
    }
    // Not in the list yet: it is closing itself while AddSubC creates it.
    if (subC->parentPanel_ == this) subC->Delete();
    return *this;
}

// ---- UISubC

void UISubC::Init(UIPanel& parentPanel, const UIComponent& parent, std::shared_ptr<BaseParams> param) {
    parentPanel_ = &parentPanel;
    baseParams_ = std::move(param);
    std::string path = PrefabPath();
    UIUtil::DisableES("LoadSubC:" + path);
    // A handle, since the parent may be destroyed while the layout loads.
    engine::ObjectHandle parentHandle = parent.Handle();
    UIMgr::LoadLayout(path, [this, alive = AliveToken(), path, parentHandle](std::shared_ptr<const engine::Prefab> prefab) {
        // The lock is given back whatever the outcome, before any member is read.
        UIUtil::EnableES("LoadSubC:" + path, false);
        if (!alive.lock() || deleted_) return;
        if (!prefab) {
            engine::Log::Error("子界面加载失败！" + path);
            failed_ = true;
            // A load that completes later finds the piece in the list already.
            if (inList_ && parentPanel_) parentPanel_->DropFailedSubC(this);
            return;
        }
        engine::GameObject* under = parentHandle.Get();
        engine::GameObject& go = prefab->Instantiate(under);
        Bind(go);
        if (UIBehaviour* b = uiBehaviour()) b->Init();
        GetUIAndRes();
        OnCreate();
    });
}

void UISubC::Close() {
    // The panel owns the piece, so the panel must take it off its list and retire it.
    if (parentPanel_) parentPanel_->RemoveSubC(this);
}

void UISubC::Delete() {
    // Leaves the memory alone: the panel passes the piece to RetireSubC.
    if (deleted_) return;
    deleted_ = true;
    OnDestroy();
    KillOwnedWork();
    if (auto* go = gameObject()) go->GetWorld().Destroy(*go);
}

}  // namespace ui
