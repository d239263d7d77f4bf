#include "content/AssetPackage.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/Context.h"
#include "engine/Log.h"

namespace content {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTablesFolder = "Assets/App/Script/LubanGen/Data/";
// Plain package files from this size are checked on a worker (reading one whole would take a
// frame's time); smaller ones are read whole on first use and kept for the screen.
constexpr std::uint64_t kBackgroundCheckBytes = 1 << 20;

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// A relative path that stays inside its root: no absolute path, no "..", no empty segment.
bool InsideRoot(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    fs::path p(path);
    if (p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& segment : p) {
        if (segment == ".." || segment == "." || segment.empty()) return false;
    }
    return true;
}

std::optional<engine::Bytes> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    engine::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

PackageOp AssetPackage::Later(std::function<void(PackageOperation&)> work) {
    auto op = std::make_shared<PackageOperation>();
    engine::Context::Current().MainThread().Post([op, work = std::move(work)] {
        work(*op);
        op->isDone = true;
    });
    return op;
}

std::string BuildOutputFolder(const std::string& name) {
    std::string base;
    if (char* path = SDL_GetBasePath()) {
        base = path;
        SDL_free(path);
    }
    return (fs::path(base) / ".." / name).lexically_normal().string();
}

// ---- play mode 0 -------------------------------------------------------------------------

SimulatedPackage::SimulatedPackage(std::string name, std::string sourceRoot, std::string tablesFolder)
    : AssetPackage(std::move(name)), sourceRoot_(std::move(sourceRoot)), tablesFolder_(std::move(tablesFolder)) {}

PackageOp SimulatedPackage::InitializeAsync() {
    return Later([this](PackageOperation& op) {
        std::error_code ec;
        if (!fs::is_directory(fs::path(sourceRoot_) / "Assets", ec)) {
            op.error = "no Assets folder in " + sourceRoot_;
            return;
        }
        if (!fs::is_directory(tablesFolder_, ec)) {
            op.error = "no compiled tables folder at " + tablesFolder_;
            return;
        }
        open_ = true;
        op.succeeded = true;
    });
}

PackageOp SimulatedPackage::RequestPackageVersionAsync(bool, int) {
    return Later([this](PackageOperation& op) {
        op.succeeded = open_;
        op.packageVersion = "Simulate";
    });
}

PackageOp SimulatedPackage::UpdatePackageManifestAsync(const std::string&, int) {
    return Later([this](PackageOperation& op) { op.succeeded = open_; });
}

std::string SimulatedPackage::FileFor(const std::string& path) const {
    if (!InsideRoot(path)) return {};
    if (StartsWith(path, kTablesFolder)) {
        const std::string name = path.substr(std::string_view(kTablesFolder).size());
        if (name.empty() || name.find('/') != std::string::npos) return {};
        return (fs::path(tablesFolder_) / name).string();
    }
    return (fs::path(sourceRoot_) / path).string();
}

std::optional<engine::Bytes> SimulatedPackage::Read(const std::string& path) {
    if (!open_) return std::nullopt;
    const std::string file = FileFor(path);
    if (file.empty()) return std::nullopt;
    return ReadFile(file);
}

bool SimulatedPackage::Exists(const std::string& path) {
    if (!open_) return false;
    const std::string file = FileFor(path);
    std::error_code ec;
    return !file.empty() && fs::is_regular_file(file, ec);
}

PackageOp SimulatedPackage::LoadAllAssetsOfFileAsync(const std::string& assetPath) {
    return Later([this, assetPath](PackageOperation& op) {
        if (!Exists(assetPath)) {
            op.error = "no asset \"" + assetPath + "\" in the package";
            return;
        }
        // The folder of the asset stands in for its package file.
        const fs::path folder = fs::path(FileFor(assetPath)).parent_path();
        const std::string prefix = assetPath.substr(0, assetPath.rfind('/') + 1);
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            auto bytes = ReadFile(file);
            if (!bytes) {
                op.error = "cannot read " + file.string();
                op.allAssets.clear();
                return;
            }
            op.allAssets.emplace_back(prefix + file.filename().string(),
                                      std::make_shared<const engine::Bytes>(std::move(*bytes)));
        }
        op.succeeded = true;
    });
}

PackageOp SimulatedPackage::UnloadUnusedAssetsAsync(int) {
    // Nothing is kept beyond the assets' own handles.
    return Later([](PackageOperation& op) { op.succeeded = true; });
}

// ---- play mode 1 -------------------------------------------------------------------------

BuiltPackage::BuiltPackage(std::string name, std::string folder, PackageReader::Decipher decipher)
    : AssetPackage(std::move(name)), folder_(std::move(folder)), decipher_(std::move(decipher)) {}

namespace {
// Openings started before their package existed, by folder. Process-wide: the program starts
// one before it has built anything else; one nobody took is waited for at the process's end.
std::mutex earlyMutex;
std::map<std::string, std::future<BuiltPackage::Opened>>& Early() {
    static std::map<std::string, std::future<BuiltPackage::Opened>> early;
    return early;
}
}  // namespace

void BuiltPackage::OpenEarly(const std::string& folder, PackageReader::Decipher decipher, WhenRead whenRead) {
    std::lock_guard lock(earlyMutex);
    auto& early = Early();
    if (!early.count(folder)) early.emplace(folder, StartOpening(folder, std::move(decipher), std::move(whenRead)));
}

bool BuiltPackage::TakeEarly() {
    std::lock_guard lock(earlyMutex);
    auto& early = Early();
    const auto it = early.find(folder_);
    if (it == early.end()) return false;
    ahead_ = std::move(it->second);
    early.erase(it);
    return true;
}

void BuiltPackage::OpenAhead() {
    if (open_ || ahead_.valid() || TakeEarly()) return;
    ahead_ = StartOpening(folder_, decipher_);
}

std::future<BuiltPackage::Opened> BuiltPackage::StartOpening(std::string folder, PackageReader::Decipher decipher,
                                                             WhenRead whenRead) {
    // The worker has its own copies: nothing of the package is touched until the result is taken.
    return std::async(std::launch::async, [folder = std::move(folder), decipher = std::move(decipher),
                                           whenRead = std::move(whenRead)] {
        Opened opened;
        PackageReader reader;
        if (!reader.Open(folder, decipher, opened.error, [](const PackageFileInfo& file) { return file.encrypted; }))
            return opened;
        if (whenRead) whenRead(reader);
        opened.reader = std::move(reader);
        return opened;
    });
}

bool BuiltPackage::Open(std::string& error) {
    PackageReader reader;
    if (ahead_.valid() || (!open_ && TakeEarly())) {
        // Opened ahead: the same reading, done a moment earlier on a worker.
        Opened opened = ahead_.get();
        if (!opened.reader) {
            error = std::move(opened.error);
            return false;
        }
        reader = std::move(*opened.reader);
    } else if (!reader.Open(folder_, decipher_, error)) {
        return false;
    }
    if (reader.Manifest().package != PackageName()) {
        error = "the package in " + folder_ + " is \"" + reader.Manifest().package + "\", not \"" + PackageName() +
                "\"";
        return false;
    }
    reader_ = std::move(reader);
    open_ = true;
    return true;
}

void BuiltPackage::CheckLargeFilesAhead() {
    // The question banners' package file is 12 MB: checked whole on the first read, that read
    // would cost the frame that shows the first question. Checked on a worker while the level
    // screen opens, that read takes just its asset's bytes; a start that plays no level pays
    // nothing for it.
    std::lock_guard lock(readerMutex_);
    if (open_) reader_.CheckLargeFilesInBackground(kBackgroundCheckBytes);
}

PackageOp BuiltPackage::InitializeAsync() {
    return Later([this](PackageOperation& op) {
        std::lock_guard lock(readerMutex_);
        op.succeeded = Open(op.error);
    });
}

PackageOp BuiltPackage::RequestPackageVersionAsync(bool, int) {
    // The version as the folder has it now, read afresh.
    return Later([this](PackageOperation& op) {
        std::ifstream in(fs::path(folder_) / "manifest.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::lock_guard lock(readerMutex_);
        // Unchanged since it was opened: the open manifest answers, without a second parse.
        if (open_ && in && text.str() == reader_.ManifestText()) {
            op.packageVersion = reader_.Manifest().version;
            op.succeeded = true;
            return;
        }
        std::string error;
        auto manifest = PackageManifest::FromJson(text.str(), error);
        if (!manifest) {
            op.error = error;
            return;
        }
        op.packageVersion = manifest->version;
        op.succeeded = true;
    });
}

PackageOp BuiltPackage::UpdatePackageManifestAsync(const std::string& version, int) {
    return Later([this, version](PackageOperation& op) {
        std::lock_guard lock(readerMutex_);
        if (open_ && reader_.Manifest().version == version) {
            op.succeeded = true;
            return;
        }
        if (!Open(op.error)) return;
        if (reader_.Manifest().version != version) {
            op.error = "the package has version \"" + reader_.Manifest().version + "\", not \"" + version + "\"";
            return;
        }
        op.succeeded = true;
    });
}

std::optional<engine::Bytes> BuiltPackage::Read(const std::string& path) {
    std::unique_lock lock(readerMutex_);
    if (!open_ || !reader_.Has(path)) return std::nullopt;
    std::string error;
    auto bytes = reader_.Read(path, error);
    lock.unlock();
    if (!bytes) {
        engine::Log::Error(error);
        return std::nullopt;
    }
    return engine::Bytes(bytes->begin(), bytes->end());
}

bool BuiltPackage::Exists(const std::string& path) {
    std::lock_guard lock(readerMutex_);
    return open_ && reader_.Has(path);
}

PackageOp BuiltPackage::LoadAllAssetsOfFileAsync(const std::string& assetPath) {
    return Later([this, assetPath](PackageOperation& op) {
        std::lock_guard lock(readerMutex_);
        const std::string file = open_ ? reader_.FileOf(assetPath) : std::string();
        if (file.empty()) {
            op.error = "no asset \"" + assetPath + "\" in the package";
            return;
        }
        const std::string* bytes = reader_.ReadPackageFile(file, op.error);
        if (!bytes) return;
        const bool whole = EachAssetIn(*bytes, reader_.AssetsOf(file), [&op](const PackageAssetInfo& asset, std::string_view slice) {
            op.allAssets.emplace_back(asset.path, std::make_shared<const engine::Bytes>(slice.begin(), slice.end()));
        }, op.error);
        if (!whole) {
            op.allAssets.clear();
            return;
        }
        // Every asset of it is copied out: the file itself need not stay (the tables' is 0.5 MB).
        reader_.Forget(file);
        op.succeeded = true;
    });
}

PackageOp BuiltPackage::UnloadUnusedAssetsAsync(int) {
    // Loaded assets own copies of their bytes, so no package file is needed once they are out.
    return Later([this](PackageOperation& op) {
        std::lock_guard lock(readerMutex_);
        reader_.Unload();
        op.succeeded = true;
    });
}

}  // namespace content
