#include "content/ResMgr.h"

#include <algorithm>
#include <cctype>
#include <future>

#include "crypto/FileAesDecryption.h"
#include "engine/prefab/Prefab.h"

namespace content {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string DefaultBuiltPackage() { return BuildOutputFolder("packages/DefaultPackage"); }

// The package decipherer's set-up, started on a worker once for the process (it is the library's
// own, not any package's).
void PrepareCipherAhead() {
    static std::future<void> ready = std::async(std::launch::async, &FileAesDecryption::Prepare);
}

// A batch of assets fetched in one request and kept for the process (the table files).
struct BatchHandle {
    std::vector<std::pair<std::string, std::shared_ptr<const engine::Bytes>>> assets;
};

struct ResMgrState {
    std::shared_ptr<AssetPackage> package;
    bool initialized = false;
    ResMgr::HandleDic commonDic;
    ResMgr::HandleDic tempDic;
    std::vector<std::shared_ptr<const BatchHandle>> batchHandles;
    std::function<void()> onInitializeComplete;
    std::function<void(const std::string&)> onInitializeFailed;
    std::vector<std::string> commonResTbl{"common", "framework", "lubangen/data"};
    std::map<std::string, std::shared_ptr<const engine::Bytes>> lubanConfigs;
    ResMgr::Locations locations;
    ResMgr::PackageFactory factory;

    ResMgrState() {
        // Cached layouts hold objects of the world: the world, the store and the layout loader
        // must outlive this state, so they are made first (services go in reverse order).
        engine::Context::Current().Get<engine::PrefabLoader>();
        locations.sourceRoot = engine::AssetStore::FindSourceRoot();
        locations.tablesFolder = BuildOutputFolder("tables");
        locations.builtPackage = DefaultBuiltPackage();
    }
};

ResMgrState& State() { return engine::Context::Current().Get<ResMgrState>(); }

std::shared_ptr<AssetPackage> MakePackage(const std::string& name, int playMode) {
    ResMgrState& s = State();
    if (s.factory) return s.factory(name, playMode);
    if (playMode == 0) {
        return std::make_shared<SimulatedPackage>(name, s.locations.sourceRoot, s.locations.tablesFolder);
    }
    return std::make_shared<BuiltPackage>(name, s.locations.builtPackage, &FileAesDecryption::DecryptBytes);
}

// A package request being waited for, until it is done or `timeoutSeconds` of real time have
// passed (0: no limit). Routines keep it as a named local and wait on a lambda that captures only
// its address: GCC 12 may destroy a co_await operand's temporaries twice, which is harmless only
// for a std::function holding a small, trivially copyable functor.
struct Pending {
    Pending(const PackageOp& op, double timeoutSeconds = 0)
        : op(op.get()),
          clock(&engine::Context::Current().GetClock()),
          deadline(clock->RealtimeSinceStartup() + timeoutSeconds),
          limited(timeoutSeconds > 0) {}
    bool Over() const { return op->isDone || (limited && clock->RealtimeSinceStartup() >= deadline); }
    const PackageOperation* op;
    const engine::Clock* clock;
    double deadline;
    bool limited;
};

// The asset name of a path: its file name without folder or extension (the last dot's part).
std::string AssetName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

engine::Routine InitializeRoutine() {
    ResMgrState& s = State();
    if (!s.package) s.package = MakePackage(ResMgr::kPackageName, frame::BaseUtil::CurResMode());
    std::shared_ptr<AssetPackage> package = s.package;

    PackageOp init = package->InitializeAsync();
    Pending opening(init);
    co_await engine::WaitUntil{[&opening] { return opening.Over(); }};
    if (!init->succeeded) {
        engine::Log::Error("资源系统初始化失败: " + init->error);
        if (auto failed = State().onInitializeFailed) failed(init->error);
        co_return;
    }
    // The open package is the store's source from now on: every load by path reads from it.
    engine::Context::Current().Get<engine::AssetStore>().SetSource(std::make_unique<PackageAssetSource>(package));
    State().initialized = true;

    // Neither result is examined: a package that cannot say or update its version plays as it is.
    PackageOp version = package->RequestPackageVersionAsync(true, ResMgr::kTimeoutSeconds);
    Pending asking(version, ResMgr::kTimeoutSeconds);
    co_await engine::WaitUntil{[&asking] { return asking.Over(); }};
    PackageOp manifest = package->UpdatePackageManifestAsync(version->packageVersion, ResMgr::kTimeoutSeconds);
    Pending updating(manifest, ResMgr::kTimeoutSeconds);
    co_await engine::WaitUntil{[&updating] { return updating.Over(); }};

    if (auto done = State().onInitializeComplete) done();
}

}  // namespace

// ---- asset kinds ---------------------------------------------------------------------------

AssetType<engine::Bytes>::Ptr AssetType<engine::Bytes>::Load(const std::string& path) {
    return engine::Context::Current().Get<engine::AssetStore>().LoadBytes(path);
}

void AssetType<engine::Bytes>::LoadAsync(const std::string& path, std::function<void(Ptr)> done) {
    engine::Context::Current().MainThread().Post([path, done = std::move(done)] { done(Load(path)); });
}

AssetType<engine::Sprite>::Ptr AssetType<engine::Sprite>::Load(const std::string& path) {
    return engine::Context::Current().Get<engine::AssetStore>().LoadSprite(path);
}

void AssetType<engine::Sprite>::LoadAsync(const std::string& path, std::function<void(Ptr)> done) {
    engine::Context::Current().Get<engine::AssetStore>().LoadSpriteAsync(path, std::move(done));
}

AssetType<engine::Prefab>::Ptr AssetType<engine::Prefab>::Load(const std::string& path) {
    return engine::Context::Current().Get<engine::PrefabLoader>().Load(path);
}

void AssetType<engine::Prefab>::LoadAsync(const std::string& path, std::function<void(Ptr)> done) {
    // Read and built on a worker; handed over on the main thread in the next frame, in the order
    // the loads were started.
    engine::Context::Current().Get<engine::PrefabLoader>().LoadAsync(path, std::move(done));
}

// ---- ResMgr ----------------------------------------------------------------------------------

void ResMgr::SetLocations(Locations locations) { State().locations = std::move(locations); }
const ResMgr::Locations& ResMgr::GetLocations() { return State().locations; }
void ResMgr::SetPackageFactory(PackageFactory factory) { State().factory = std::move(factory); }

void ResMgr::Initialize(std::function<void()> onInitializeComplete) { Initialize(std::move(onInitializeComplete), nullptr); }

void ResMgr::Initialize(std::function<void()> onInitializeComplete,
                        std::function<void(const std::string& reason)> onInitializeFailed) {
    State().onInitializeComplete = std::move(onInitializeComplete);
    State().onInitializeFailed = std::move(onInitializeFailed);
    frame::BaseUtil::StartCoroutine(InitializeRoutine());
}

void ResMgr::OpenEarly(BuiltPackage::WhenRead whenRead) {
    // The same folder and decipherer a built package of the default locations gets below.
    PrepareCipherAhead();
    BuiltPackage::OpenEarly(DefaultBuiltPackage(), &FileAesDecryption::DecryptBytes, std::move(whenRead));
}

std::optional<ResMgr::LubanFile> ResMgr::LubanFileIn(const PackageReader& reader) {
    const std::string file = reader.FileOf(kLubanProbe);
    const std::string* bytes = file.empty() ? nullptr : reader.Held(file);
    if (!bytes) return std::nullopt;
    return LubanFile{*bytes, reader.AssetsOf(file)};
}

std::optional<std::map<std::string, engine::Bytes>> ResMgr::LubanConfigsIn(const LubanFile& file) {
    std::map<std::string, engine::Bytes> configs;
    std::string error;
    if (!EachAssetIn(file.bytes, file.assets, [&configs](const PackageAssetInfo& asset, std::string_view slice) {
            configs[AssetName(asset.path)] = engine::Bytes(slice.begin(), slice.end());
        }, error))
        return std::nullopt;
    return configs;
}

void ResMgr::OpenAhead() {
    ResMgrState& s = State();
    if (s.initialized || s.package) return;
    s.package = MakePackage(ResMgr::kPackageName, frame::BaseUtil::CurResMode());
    // The built package's decipherer: its set-up runs beside the manifest's reading.
    if (!s.factory && frame::BaseUtil::CurResMode() != 0) PrepareCipherAhead();
    s.package->OpenAhead();
}

bool ResMgr::IsInitialized() { return State().initialized; }

void ResMgr::PrefetchLayout(const std::string& path) {
    if (Cached(path)) return;
    engine::Context::Current().Get<engine::PrefabLoader>().Prefetch(path);
}
AssetPackage* ResMgr::Package() { return State().package.get(); }

void ResMgr::AddCommonResPath(std::string_view path) {
    if (path.empty()) return;
    std::vector<std::string>& tbl = State().commonResTbl;
    std::string lower = Lower(path);
    if (std::find(tbl.begin(), tbl.end(), lower) == tbl.end()) tbl.push_back(std::move(lower));
}

bool ResMgr::CheckResIsCommon(std::string_view path) {
    const std::string lower = Lower(path);
    for (const std::string& fragment : State().commonResTbl) {
        if (lower.find(fragment) != std::string::npos) return true;
    }
    return false;
}

const std::vector<std::string>& ResMgr::CommonResTbl() { return State().commonResTbl; }

bool ResMgr::HasAsset(std::string_view path) {
    if (path.empty()) return false;
    ResMgrState& s = State();
    const std::string key(path);
    if (s.commonDic.count(key) || s.tempDic.count(key)) return true;
    if (!s.package) return false;
    return s.package->Exists(key);
}

engine::Routine ResMgr::Cleanup(bool clearTempDic) {
    // Dropping a handle frees its asset once nothing else holds it.
    if (clearTempDic) State().tempDic.clear();
    if (std::shared_ptr<AssetPackage> package = State().package) {
        PackageOp unload = package->UnloadUnusedAssetsAsync(10);
        Pending unloading(unload);
        co_await engine::WaitUntil{[&unloading] { return unloading.Over(); }};
    }
    // The engine keeps no unused assets of its own: its store holds only weak references, so
    // there is nothing left to collect here.
}

engine::Routine ResMgr::LoadAllLubanConfig(std::function<void()> callback) {
    std::shared_ptr<AssetPackage> package = State().package;
    if (package && State().initialized) {
        PackageOp request = package->LoadAllAssetsOfFileAsync(kLubanProbe);
        Pending fetching(request);
        co_await engine::WaitUntil{[&fetching] { return fetching.Over(); }};
        ResMgrState& s = State();
        if (request->succeeded) {
            s.lubanConfigs.clear();
            auto batch = std::make_shared<BatchHandle>();
            batch->assets = std::move(request->allAssets);
            for (const auto& [path, bytes] : batch->assets) s.lubanConfigs[AssetName(path)] = bytes;
            s.batchHandles.push_back(std::move(batch));
        } else {
            engine::Log::Error(std::string("加载Luban失败: ") + "all assets of the package file of " + kLubanProbe +
                               " (" + request->error + ")");
        }
    }
    if (callback) callback();
}

std::shared_ptr<const engine::Bytes> ResMgr::GetLubanConfig(const std::string& name) {
    const auto& configs = State().lubanConfigs;
    auto it = configs.find(name);
    return it == configs.end() ? nullptr : it->second;
}

const ResMgr::HandleDic& ResMgr::CommonDic() { return State().commonDic; }
const ResMgr::HandleDic& ResMgr::TempDic() { return State().tempDic; }
ResMgr::HandleDic& ResMgr::MutableCommonDic() { return State().commonDic; }
ResMgr::HandleDic& ResMgr::MutableTempDic() { return State().tempDic; }
size_t ResMgr::BatchHandleCount() { return State().batchHandles.size(); }

void ResMgr::Store(const std::string& path, Handle handle, bool isCommon) {
    ResMgrState& s = State();
    (isCommon ? s.commonDic : s.tempDic)[path] = std::move(handle);
}

const ResMgr::Handle* ResMgr::Cached(const std::string& path) {
    ResMgrState& s = State();
    if (auto it = s.commonDic.find(path); it != s.commonDic.end()) return &it->second;
    if (auto it = s.tempDic.find(path); it != s.tempDic.end()) return &it->second;
    return nullptr;
}

#define LAMPLIGHT_RES_KIND(KIND)                                                              \
    template engine::Routine ResMgr::DoLoadAsync<KIND>(std::string, Callback<KIND>, bool);   \
    template void ResMgr::LoadAsync<KIND>(const std::string&, Callback<KIND>, bool);         \
    template void ResMgr::Load<KIND>(const std::string&, Callback<KIND>, bool, bool);        \
    template ResMgr::Asset<KIND> ResMgr::LoadSync<KIND>(const std::string&, bool);
LAMPLIGHT_RES_KIND(engine::Bytes)
LAMPLIGHT_RES_KIND(engine::Sprite)
LAMPLIGHT_RES_KIND(engine::Prefab)
#undef LAMPLIGHT_RES_KIND

}  // namespace content
