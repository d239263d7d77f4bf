/*
 * Takes a scene from Init to OnCreate. Init clears the panels, tells the old scene it is ending
 * and loads the new layout, either at once or in a coroutine. WarmUp then loads the assets that
 * BeforeLoad listed and reports progress through SceneMgr, and the last one to arrive creates the
 * scene. SceneMgr must already hold the replaced scene as its old one when Init runs.
 */
#include "common/scene/SceneBase.h"

#include <typeinfo>

#include "common/scene/SceneMgr.h"
#include "engine/Log.h"
#include "engine/prefab/Prefab.h"
#include "frame/BaseUtil.h"
#include "ui/UIMgr.h"

namespace common {

SceneBase::SceneBase() = default;

SceneBase::~SceneBase() {
    // The coroutine works on this object, so it must not outlive it. Without a current context
    // there is nothing to stop it through.
    if (routine_ && engine::Context::HasCurrent()) frame::BaseUtil::StopCoroutine(routine_);
}

void SceneBase::Init(std::shared_ptr<BaseParams> param) {
    // From here on baseParams_ is not null, which the lines below rely on.
    baseParams_ = param ? std::move(param) : std::make_shared<BaseParams>();
    ui::UIMgr::ClearAll();
    SceneBase* old = SceneMgr::OldScene();
    if (old) old->OnDestroy();
    // Temporary assets stay when the same kind of scene comes again.
    const bool releaseTemp = old && typeid(*old) != typeid(*this);
    // The synchronous way shows the scene within this call and skips the resource cleanup.
    if (baseParams_->syncLoadScene) {
        ShowScene(content::ResMgr::LoadSync<engine::Prefab>(ScenePath()));
        WarmUp();
        return;
    }
    routine_ = frame::BaseUtil::StartCoroutine(LoadRoutine(true, releaseTemp));
}

engine::Routine SceneBase::LoadRoutine(bool cleanup, bool releaseTemp) {
    struct Request {
        bool done = false;
        std::shared_ptr<const engine::Prefab> layout;
    };
    // The load callback shares ownership of the request, so it can still write its result if the
    // coroutine has been stopped in the meantime.
    auto request = std::make_shared<Request>();
    content::ResMgr::Load<engine::Prefab>(
        ScenePath(),
        [request](std::shared_ptr<const engine::Prefab> layout) {
            request->layout = std::move(layout);
            request->done = true;
        },
        true);
    // The wait captures only an address (see ResMgr's routines on why).
    co_await engine::WaitUntil{[r = request.get()] { return r->done; }};
    ShowScene(request->layout);
    if (cleanup) co_await content::ResMgr::Cleanup(releaseTemp);
    // Cleared before WarmUp, which may run OnCreate at once; by then the destructor has no
    // coroutine left to stop.
    routine_ = 0;
    WarmUp();
}

void SceneBase::ShowScene(std::shared_ptr<const engine::Prefab> layout) {
    if (!layout) {
        // Nothing to show under the panels; the screens still come.
        engine::Log::Error("scene layout missing: " + ScenePath());
        SceneMgr::ReplaceSceneRoot(nullptr);
        return;
    }
    SceneMgr::ReplaceSceneRoot(&layout->Instantiate(nullptr));
}

void SceneBase::AddPreAsset(AssetType type, std::string name, std::string path) {
    preAssets_.push_back({type, std::move(name), std::move(path)});
}

void SceneBase::AddPreAssets(const std::vector<PreAsset>& list) {
    preAssets_.insert(preAssets_.end(), list.begin(), list.end());
}

void SceneBase::WarmUp() {
    BeforeLoad();
    if (preAssets_.empty()) {
        SceneMgr::OnProcess(1);
        Create();
        return;
    }
    // The token expires with the scene, so a load that ends later returns before it touches the
    // destroyed object.
    std::weak_ptr<int> alive = alive_;
    // Copied: a load served from the cache completes (and may create the scene) at once.
    const std::vector<PreAsset> list = preAssets_;
    for (size_t i = 0; i < list.size(); ++i) {
        const PreAsset& entry = list[i];
        auto done = [this, alive, i](std::type_index type, std::shared_ptr<const void> asset) {
            if (alive.expired()) return;
            OnPreloaded(i, Stored{type, std::move(asset)});
        };
        switch (entry.type) {
            case AssetType::Sprite:
            // Textures are loaded as sprites too, and stored under the sprite type.
            case AssetType::Texture:
                content::ResMgr::Load<engine::Sprite>(
                    entry.path, [done](auto a) { done(typeid(engine::Sprite), std::move(a)); }, true);
                break;
            case AssetType::Prefab:
                content::ResMgr::Load<engine::Prefab>(
                    entry.path, [done](auto a) { done(typeid(engine::Prefab), std::move(a)); }, true);
                break;
            case AssetType::Bytes:
                content::ResMgr::Load<engine::Bytes>(
                    entry.path, [done](auto a) { done(typeid(engine::Bytes), std::move(a)); }, true);
                break;
        }
    }
}

void SceneBase::OnPreloaded(size_t index, Stored stored) {
    const PreAsset& entry = preAssets_[index];
    if (!stored.asset) {
        // Counted all the same: one missing template must not hold the loading screen for ever.
        engine::Log::Error("warm-up asset missing: " + entry.name + " (" + entry.path + ")");
    } else if (!assets_.emplace(entry.name, std::move(stored)).second) {
        engine::Log::Error("warm-up name listed twice: " + entry.name + " (" + entry.path + ")");
    }
    ++preloadCount_;
    // With four assets the reports are 0.25, 0.5 and 0.75, and the fourth creates the scene
    // instead of reporting 1. The bar is finished by the first screen's own report of -1.
    const int total = static_cast<int>(preAssets_.size());
    if (preloadCount_ == total) {
        Create();
    } else if (preloadCount_ < total) {
        SceneMgr::OnProcess(static_cast<float>(preloadCount_) / static_cast<float>(total));
    }
}

void SceneBase::Create() {
    // OnCreate runs once per scene object, however often this is reached.
    if (created_) return;
    created_ = true;
    OnCreate();
}

void SceneBase::LogMissing(const std::string& name) const { engine::Log::Error("未预加载资源 " + name); }

}  // namespace common
