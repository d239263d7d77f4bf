#pragma once
// The asset package behind ResMgr: a source of assets by path for the engine's asset store, plus
// the package-level requests (open, version, manifest update, every asset of one package file,
// unloading) that finish on a later frame. Play mode 0 simulates the package from the source
// tree, play mode 1 reads the package built into the application.
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "package/Package.h"

namespace content {

// A package request. `isDone` turns true on a later frame; the other fields are valid then.
struct PackageOperation {
    bool isDone = false;
    bool succeeded = false;
    std::string error;
    std::string packageVersion;  // of a version request
    // Of a whole-file request: every asset of the package file, by path.
    std::vector<std::pair<std::string, std::shared_ptr<const engine::Bytes>>> allAssets;
};
using PackageOp = std::shared_ptr<PackageOperation>;

class AssetPackage : public engine::AssetSource {
public:
    explicit AssetPackage(std::string name) : name_(std::move(name)) {}
    const std::string& PackageName() const { return name_; }

    virtual PackageOp InitializeAsync() = 0;
    // `appendTimeTicks` asks a remote host to bypass its caches; local packages read afresh anyway.
    virtual PackageOp RequestPackageVersionAsync(bool appendTimeTicks, int timeoutSeconds) = 0;
    virtual PackageOp UpdatePackageManifestAsync(const std::string& version, int timeoutSeconds) = 0;
    // Every asset of the package file that holds `assetPath`, in one request.
    virtual PackageOp LoadAllAssetsOfFileAsync(const std::string& assetPath) = 0;
    // Frees what no live asset needs (package files kept in memory), in at most `maxPasses`.
    virtual PackageOp UnloadUnusedAssetsAsync(int maxPasses) = 0;
    // Starts checking the package's large files on a worker ahead of their first read (nothing
    // where there is nothing to check).
    virtual void CheckLargeFilesAhead() {}
    // Starts the opening on a worker ahead of InitializeAsync, which then takes what it found
    // (nothing where opening costs nothing worth moving).
    virtual void OpenAhead() {}

protected:
    // An operation whose work runs on the main thread on the next frame.
    static PackageOp Later(std::function<void(PackageOperation&)> work);

private:
    std::string name_;
};

// Play mode 0: the source Assets/ tree, with the compiled table files shown where the package
// puts them ("Assets/App/Script/LubanGen/Data/<name>"). A folder stands in for a package file.
class SimulatedPackage : public AssetPackage {
public:
    SimulatedPackage(std::string name, std::string sourceRoot, std::string tablesFolder);

    PackageOp InitializeAsync() override;
    PackageOp RequestPackageVersionAsync(bool appendTimeTicks, int timeoutSeconds) override;
    PackageOp UpdatePackageManifestAsync(const std::string& version, int timeoutSeconds) override;
    PackageOp LoadAllAssetsOfFileAsync(const std::string& assetPath) override;
    PackageOp UnloadUnusedAssetsAsync(int maxPasses) override;

    std::optional<engine::Bytes> Read(const std::string& path) override;
    bool Exists(const std::string& path) override;

private:
    // The file behind an asset path; empty for a path outside the package.
    std::string FileFor(const std::string& path) const;
    std::string sourceRoot_, tablesFolder_;
    bool open_ = false;
};

// Play mode 1: the built package folder (manifest.json and package files); files the manifest
// marks encrypted are deciphered by `decipher` (FileAesDecryption in the game).
class BuiltPackage : public AssetPackage {
public:
    BuiltPackage(std::string name, std::string folder, PackageReader::Decipher decipher);

    PackageOp InitializeAsync() override;
    PackageOp RequestPackageVersionAsync(bool appendTimeTicks, int timeoutSeconds) override;
    PackageOp UpdatePackageManifestAsync(const std::string& version, int timeoutSeconds) override;
    PackageOp LoadAllAssetsOfFileAsync(const std::string& assetPath) override;
    PackageOp UnloadUnusedAssetsAsync(int maxPasses) override;
    void CheckLargeFilesAhead() override;
    // The manifest read and parsed and the enciphered files (the tables and the layouts a start
    // needs first, and the dearest to read) read, deciphered and checked on workers while the
    // display and the services come up. An opening started early for this folder is taken over.
    void OpenAhead() override;
    // Starts that opening for a folder before any package or game state exists (the program's
    // first lines, while the display opens); the first package of that folder to open takes it.
    // `whenRead`, if given, is called on the opening's worker once the reader is open and its
    // enciphered files read (it must not keep the reader, and should return soon).
    using WhenRead = std::function<void(const PackageReader&)>;
    static void OpenEarly(const std::string& folder, PackageReader::Decipher decipher, WhenRead whenRead = nullptr);
    // What an opening on a worker found: the open reader, or why it did not open.
    struct Opened {
        std::optional<PackageReader> reader;
        std::string error;
    };

    std::optional<engine::Bytes> Read(const std::string& path) override;
    bool Exists(const std::string& path) override;

    const PackageReader& Reader() const { return reader_; }

private:
    bool Open(std::string& error);
    // Takes over an opening started early for this folder, if there is one.
    bool TakeEarly();
    static std::future<Opened> StartOpening(std::string folder, PackageReader::Decipher decipher, WhenRead whenRead = nullptr);
    std::future<Opened> ahead_;
    std::string folder_;
    PackageReader::Decipher decipher_;
    // The reader keeps package files and checks by name: one user at a time (layouts are read
    // on workers while the main thread runs package operations).
    std::mutex readerMutex_;
    PackageReader reader_;
    bool open_ = false;
};

// Hands an AssetPackage that ResMgr owns to the asset store, which wants a source of its own.
class PackageAssetSource : public engine::AssetSource {
public:
    explicit PackageAssetSource(std::shared_ptr<AssetPackage> package) : package_(std::move(package)) {}
    std::optional<engine::Bytes> Read(const std::string& path) override { return package_->Read(path); }
    bool Exists(const std::string& path) override { return package_->Exists(path); }

private:
    std::shared_ptr<AssetPackage> package_;
};

// Where the build puts its outputs, beside the program's bin folder: "tables" (the compiled
// table files) and "packages/DefaultPackage" (the built package).
std::string BuildOutputFolder(const std::string& name);

}  // namespace content
