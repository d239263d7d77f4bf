#pragma once
// The game's only way to assets. Over the engine's asset store it adds the package
// "DefaultPackage" and its start-up, a two-level cache of handles by path (common assets kept for
// the process, the others released by Cleanup) and the rule that decides which assets are common.
//
//   content::ResMgr::Load<engine::Sprite>(path, [](auto sprite) { ... }, /*async=*/true);
//   auto layout = content::ResMgr::LoadSync<engine::Prefab>(path);
//
// A kind of asset is anything with an AssetType<T> (below); a higher layer may add its own.
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "content/AssetPackage.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/assets/AssetStore.h"
#include "frame/BaseUtil.h"

namespace engine {
class Prefab;
}

namespace content {

// How one kind of asset loads: Ptr is the handle the caller gets, Load reads it now, LoadAsync
// hands it over on a later frame.
template <class T>
struct AssetType;

template <>
struct AssetType<engine::Bytes> {  // raw and text assets (table files, settings, layouts' text)
    using Ptr = std::shared_ptr<const engine::Bytes>;
    static Ptr Load(const std::string& path);
    static void LoadAsync(const std::string& path, std::function<void(Ptr)> done);
};

template <>
struct AssetType<engine::Sprite> {
    using Ptr = std::shared_ptr<engine::Sprite>;
    static Ptr Load(const std::string& path);
    static void LoadAsync(const std::string& path, std::function<void(Ptr)> done);
};

template <>
struct AssetType<engine::Prefab> {  // panel and sub-component layouts
    using Ptr = std::shared_ptr<const engine::Prefab>;
    static Ptr Load(const std::string& path);
    static void LoadAsync(const std::string& path, std::function<void(Ptr)> done);
};

class ResMgr {
public:
    static constexpr const char* kPackageName = "DefaultPackage";
    // The table files are packaged together in the package file that holds this one.
    static constexpr const char* kLubanProbe = "Assets/App/Script/LubanGen/Data/tbsound";
    static constexpr int kTimeoutSeconds = 60;

    template <class T>
    using Asset = typename AssetType<T>::Ptr;
    template <class T>
    using Callback = std::function<void(Asset<T>)>;

    // A load handle: keeps its asset alive while cached. `asset` is null for a failed load.
    struct Handle {
        std::type_index type = std::type_index(typeid(void));
        std::shared_ptr<const void> asset;
    };
    using HandleDic = std::map<std::string, Handle>;

    // Where the packages of the two play modes are found; by default beside the program.
    struct Locations {
        std::string sourceRoot;    // the folder holding Assets/ (play mode 0)
        std::string tablesFolder;  // the compiled table files (play mode 0)
        std::string builtPackage;  // the built DefaultPackage folder (play mode 1)
    };
    static void SetLocations(Locations locations);
    static const Locations& GetLocations();
    // Makes the package for a play mode; by default SimulatedPackage for 0 and BuiltPackage with
    // FileAesDecryption for 1, at the Locations.
    using PackageFactory = std::function<std::shared_ptr<AssetPackage>(const std::string& name, int playMode)>;
    static void SetPackageFactory(PackageFactory factory);

    // Starts the initialisation routine; `onInitializeComplete` runs once the package is open and
    // its manifest updated, never when it fails to open (the failure is logged).
    static void Initialize(std::function<void()> onInitializeComplete);
    // The same, and `onInitializeFailed` gets the reason when the package does not open (the
    // start-up chain tells the player instead of waiting for ever).
    static void Initialize(std::function<void()> onInitializeComplete,
                           std::function<void(const std::string& reason)> onInitializeFailed);
    // Makes the package and starts opening it on a worker, so the start-up step that
    // initialises it finds the work done. Call once the play mode is settled.
    static void OpenAhead();
    // Starts opening the built package of the default place, and setting up its decipherer, on
    // workers before anything else of the game exists (the program's first lines, while the
    // display opens); OpenAhead or the initialisation then takes that opening over.
    static void OpenEarly(BuiltPackage::WhenRead whenRead = nullptr);
    // The package file that holds kLubanProbe as an open reader holds it, with its assets' places:
    // a quick copy (none when the file is not held), for LubanConfigsIn on another thread.
    struct LubanFile {
        std::string bytes;
        std::vector<PackageAssetInfo> assets;
    };
    static std::optional<LubanFile> LubanFileIn(const PackageReader& reader);
    // Its table files by name as GetLubanConfig names them (every asset of the file, each checked
    // against its CRC); none when an asset fails its check.
    static std::optional<std::map<std::string, engine::Bytes>> LubanConfigsIn(const LubanFile& file);
    static bool IsInitialized();
    static AssetPackage* Package();

    static void AddCommonResPath(std::string_view path);
    static bool CheckResIsCommon(std::string_view path);
    static const std::vector<std::string>& CommonResTbl();

    static bool HasAsset(std::string_view path);

    template <class T>
    static void Load(const std::string& path, Callback<T> callback, bool async, bool isCommon = false);
    template <class T>
    static void LoadAsync(const std::string& path, Callback<T> callback, bool isCommon = false);
    template <class T>
    static engine::Routine DoLoadAsync(std::string path, Callback<T> callback, bool isCommon);
    template <class T>
    static Asset<T> LoadSync(const std::string& path, bool isCommon = false);
    // Starts reading a layout on the layout workers for a load to come (any of the above): that
    // load takes the read, waiting for it if it has not finished, so the main thread builds none.
    static void PrefetchLayout(const std::string& path);

    // Routines; start them with BaseUtil::StartCoroutine.
    static engine::Routine Cleanup(bool clearTempDic);
    static engine::Routine LoadAllLubanConfig(std::function<void()> callback);
    // The fetched table file of that name ("tbsound"), or null.
    static std::shared_ptr<const engine::Bytes> GetLubanConfig(const std::string& name);

    static const HandleDic& CommonDic();
    static const HandleDic& TempDic();
    static size_t BatchHandleCount();

private:
    static HandleDic& MutableCommonDic();
    static HandleDic& MutableTempDic();
    static void Store(const std::string& path, Handle handle, bool isCommon);
    static const Handle* Cached(const std::string& path);

    template <class T>
    static Handle MakeHandle(Asset<T> asset) {
        using Element = typename Asset<T>::element_type;
        return Handle{std::type_index(typeid(T)), std::static_pointer_cast<const Element>(std::move(asset))};
    }
    template <class T>
    static Asset<T> AssetOf(const std::string& path, const Handle& handle) {
        using Element = typename Asset<T>::element_type;
        if (handle.type != std::type_index(typeid(T))) {
            engine::Log::Error("资源类型不符: " + path + " is loaded as another kind of asset");
            return nullptr;
        }
        return std::const_pointer_cast<Element>(std::static_pointer_cast<const Element>(handle.asset));
    }
};

template <class T>
void ResMgr::Load(const std::string& path, Callback<T> callback, bool async, bool isCommon) {
    const bool common = isCommon || CheckResIsCommon(path);
    if (async || frame::BaseUtil::CurPlatform() == frame::BaseUtil::Platform::WebGL) {
        LoadAsync<T>(path, std::move(callback), common);
    } else {
        Asset<T> asset = LoadSync<T>(path, common);
        if (callback) callback(std::move(asset));
    }
}

template <class T>
void ResMgr::LoadAsync(const std::string& path, Callback<T> callback, bool isCommon) {
    if (const Handle* handle = Cached(path)) {
        Asset<T> asset = AssetOf<T>(path, *handle);
        if (callback) callback(std::move(asset));
        return;
    }
    frame::BaseUtil::StartCoroutine(DoLoadAsync<T>(path, std::move(callback), isCommon));
}

template <class T>
engine::Routine ResMgr::DoLoadAsync(std::string path, Callback<T> callback, bool isCommon) {
    struct Request {
        bool done = false;
        Asset<T> asset;
    };
    auto request = std::make_shared<Request>();
    AssetType<T>::LoadAsync(path, [request](Asset<T> asset) {
        request->asset = std::move(asset);
        request->done = true;
    });
    // The frame keeps `request`; the wait sees it by address (see Pending in ResMgr.cpp).
    co_await engine::WaitUntil{[r = request.get()] { return r->done; }};
    // A failed load is cached like any other: the path then answers null at once.
    Store(path, MakeHandle<T>(request->asset), isCommon);
    if (callback) callback(request->asset);
}

template <class T>
typename ResMgr::Asset<T> ResMgr::LoadSync(const std::string& path, bool isCommon) {
    HandleDic& common = MutableCommonDic();
    if (auto it = common.find(path); it != common.end()) return AssetOf<T>(path, it->second);
    HandleDic& temp = MutableTempDic();
    if (auto it = temp.find(path); it != temp.end()) {
        Handle handle = it->second;
        if (isCommon) {
            temp.erase(it);
            common[path] = handle;
        }
        return AssetOf<T>(path, handle);
    }
    Asset<T> asset = AssetType<T>::Load(path);
    Store(path, MakeHandle<T>(asset), isCommon);
    return asset;
}

// The built-in kinds are compiled once, in the library (their loads are coroutines).
#define LAMPLIGHT_RES_KIND(KIND)                                                                       \
    extern template engine::Routine ResMgr::DoLoadAsync<KIND>(std::string, Callback<KIND>, bool);     \
    extern template void ResMgr::LoadAsync<KIND>(const std::string&, Callback<KIND>, bool);           \
    extern template void ResMgr::Load<KIND>(const std::string&, Callback<KIND>, bool, bool);          \
    extern template ResMgr::Asset<KIND> ResMgr::LoadSync<KIND>(const std::string&, bool);
LAMPLIGHT_RES_KIND(engine::Bytes)
LAMPLIGHT_RES_KIND(engine::Sprite)
LAMPLIGHT_RES_KIND(engine::Prefab)
#undef LAMPLIGHT_RES_KIND

}  // namespace content
