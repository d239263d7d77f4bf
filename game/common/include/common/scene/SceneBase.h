#pragma once
// The base of scenes. Loading one closes the old screens, loads the scene's layout (replacing the
// scene that was shown), warms up the assets the scene names, then calls OnCreate, which opens
// its first screen. Warm-up progress goes out as SceneMgr progress: 1/N … (N−1)/N.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "content/ResMgr.h"
#include "engine/Routine.h"

namespace common {

class SceneBase {
public:
    struct BaseParams {
        virtual ~BaseParams() = default;
        bool syncLoadScene = false;  // load the scene's layout at once instead of on a later frame
    };

    // What a warm-up entry loads as.
    enum class AssetType { Prefab, Sprite, Texture, Bytes };
    struct PreAsset {
        AssetType type = AssetType::Prefab;
        std::string name;
        std::string path;
    };

    SceneBase();
    virtual ~SceneBase();
    SceneBase(const SceneBase&) = delete;
    SceneBase& operator=(const SceneBase&) = delete;

    virtual std::string ScenePath() const = 0;
    virtual void BeforeLoad() {}
    virtual void OnCreate() = 0;
    virtual void OnDestroy() {}

    // Stores the record (a new BaseParams when none is given) and starts loading.
    void Init(std::shared_ptr<BaseParams> param);

    void AddPreAsset(AssetType type, std::string name, std::string path);
    void AddPreAssets(const std::vector<PreAsset>& list);

    // The warmed-up asset of that name; none (and the error "未预加载资源 " + name) for a name
    // that was not warmed up, or is of another kind.
    template <class T>
    content::ResMgr::Asset<T> GetAsset(const std::string& name) const;

    const std::vector<PreAsset>& preAssets() const { return preAssets_; }
    int preloadCount() const { return preloadCount_; }
    bool Created() const { return created_; }
    BaseParams* baseParams() const { return baseParams_.get(); }

protected:
    std::shared_ptr<BaseParams> baseParams_;

private:
    friend class SceneMgr;
    struct Stored {
        std::type_index type = std::type_index(typeid(void));
        std::shared_ptr<const void> asset;
    };
    engine::Routine LoadRoutine(bool cleanup, bool releaseTemp);
    void ShowScene(std::shared_ptr<const class engine::Prefab> layout);
    void WarmUp();
    void OnPreloaded(size_t index, Stored stored);
    void Create();
    void LogMissing(const std::string& name) const;

    std::vector<PreAsset> preAssets_;
    std::map<std::string, Stored> assets_;
    int preloadCount_ = 0;
    bool created_ = false;
    engine::RoutineId routine_ = 0;
    // Loads that complete after this scene is gone find the token expired and do nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

template <class T>
content::ResMgr::Asset<T> SceneBase::GetAsset(const std::string& name) const {
    using Element = typename content::ResMgr::Asset<T>::element_type;
    auto it = assets_.find(name);
    if (it == assets_.end() || it->second.type != std::type_index(typeid(T))) {
        LogMissing(name);
        return nullptr;
    }
    return std::const_pointer_cast<Element>(std::static_pointer_cast<const Element>(it->second.asset));
}

}  // namespace common
