#pragma once
// The built package format: a folder with manifest.json and package files. A package file is the
// assets of one group laid end to end; the manifest says where each asset sits in which file, and
// which files are stored enciphered (the ciphertext of the Base64 text of the real file).
//
// manifest.json:
//   { "package": "DefaultPackage", "version": "...",
//     "files":  { "<file>": { "size": n, "crc": "8 hex", "encrypted": bool,
//                             "realSize": n, "realCrc": "8 hex" } },
//     "assets": { "<asset path>": { "file": "<file>", "offset": n, "size": n, "crc": "8 hex" } } }
// "size"/"crc" of a file are those of the bytes on disk; "realSize"/"realCrc" those after
// deciphering (the same for a plain file). Asset offsets and CRCs refer to the real bytes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);
std::string CrcHex(std::uint32_t crc);

struct PackageFileInfo {
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    bool encrypted = false;
    std::uint64_t realSize = 0;
    std::uint32_t realCrc = 0;
};

struct PackageAssetInfo {
    std::string path;
    std::string file;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

// Hands each of `assets` (entries of one package file) its bytes in `fileBytes`, the file's real
// bytes, after checking its CRC; false with error at the first that lies outside the bytes or
// fails its check (those before it were handed over).
bool EachAssetIn(std::string_view fileBytes, const std::vector<PackageAssetInfo>& assets,
                 const std::function<void(const PackageAssetInfo&, std::string_view)>& take, std::string& error);

struct PackageManifest {
    std::string package;
    std::string version;
    std::map<std::string, PackageFileInfo> files;
    std::map<std::string, PackageAssetInfo> assets;

    std::string ToJson() const;
    // nullopt with error for malformed text or inconsistent entries (an asset in an unknown file,
    // a range past the file's end, a file name that is not a plain name).
    // `filesRead`, if given, is told the file list as soon as it is read (before the assets).
    using FilesRead = std::function<void(const std::map<std::string, PackageFileInfo>&)>;
    static std::optional<PackageManifest> FromJson(std::string_view text, std::string& error, FilesRead filesRead = nullptr);
};

// Reads assets out of a built package folder. Package files are read, checked and deciphered
// whole on first use and kept.
class PackageReader {
public:
    // Deciphers an encrypted package file: real bytes, or nullopt (the decipherer logs why).
    using Decipher = std::function<std::optional<std::string>(std::string_view)>;

    PackageReader() = default;
    // Which package files an opening reads whole at once, on worker threads, one each.
    using ReadAheadIf = std::function<bool(const PackageFileInfo&)>;
    // False with error when the folder has no readable manifest. The files `readAhead` picks are
    // read, deciphered and checked as a first read would, started as soon as the manifest's file
    // list is read and waited for before Open returns: a reader opened on a worker has them ready
    // before the first asking. One that fails keeps its error for its first read, which reports
    // it without trying again.
    bool Open(const std::string& folder, Decipher decipher, std::string& error, ReadAheadIf readAhead = nullptr);

    const PackageManifest& Manifest() const { return manifest_; }
    // The manifest file's text as it was opened (a later look at the folder can tell whether it
    // changed without parsing it again).
    const std::string& ManifestText() const { return manifestText_; }
    bool Has(std::string_view assetPath) const;
    // The asset's bytes, or nullopt with error (missing asset, unreadable or damaged file, failed
    // deciphering, CRC mismatch).
    std::optional<std::string> Read(std::string_view assetPath, std::string& error);
    // A whole package file's real bytes (the table loader fetches every table in one go); null
    // with error on failure. The bytes stay with the reader.
    const std::string* ReadPackageFile(const std::string& name, std::string& error);
    // Drops the plain package files kept in memory; later reads load them again (a plain file
    // already checked whole, and unchanged on disk since, gives one asset by reading just its
    // bytes). Enciphered files stay: reading one again means deciphering all of it, and the
    // screens read their layouts again after each unload.
    void Unload();
    // Drops one package file kept in memory (its assets were all copied out).
    void Forget(const std::string& name) { loaded_.erase(name); }
    // Starts the whole-file check of every plain package file of at least `minSize` bytes on a
    // worker thread, read in slices so the file is never held whole. A check that passes counts
    // as the whole-file check of a first read, so that read takes only its asset's bytes; a read
    // that comes while its file's check runs waits for it; a failed check leaves the file to
    // the whole read, which reports the damage as always.
    void CheckLargeFilesInBackground(std::uint64_t minSize);
    size_t LoadedFileCount() const { return loaded_.size(); }
    // Whether a package file is held whole in memory, and whether its whole-file check was started
    // on a worker (running or passed).
    bool HoldsWhole(const std::string& name) const { return loaded_.count(name) > 0; }
    // The real bytes of a package file held whole (read and checked), or null; reads nothing.
    const std::string* Held(const std::string& name) const {
        const auto it = loaded_.find(name);
        return it == loaded_.end() ? nullptr : &it->second;
    }
    bool CheckedAhead(const std::string& name) const { return checked_.count(name) > 0 || pending_.count(name) > 0; }
    // The manifest's entries of every asset of one package file, in path order.
    std::vector<PackageAssetInfo> AssetsOf(const std::string& file) const;
    // The package file that holds an asset ("" when none).
    std::string FileOf(std::string_view assetPath) const;

private:
    std::string folder_;
    Decipher decipher_;
    PackageManifest manifest_;
    std::string manifestText_;
    std::map<std::string, std::string> loaded_;
    // Plain package files whose whole bytes matched the manifest, with their size and change time
    // on disk then.
    struct Checked {
        std::uintmax_t size;
        std::filesystem::file_time_type changed;
    };
    std::map<std::string, Checked> checked_;
    // Checks running on worker threads, by file (the futures wait for them when dropped).
    std::map<std::string, std::future<std::optional<Checked>>> pending_;
    // Read-ahead failures, by file, until the file's first read reports them.
    std::map<std::string, std::string> aheadErrors_;
    // One package file read whole: its real bytes and, for a plain file, what its check saw;
    // or why not. Needs only the file's manifest entry, so workers may run it side by side.
    struct Whole {
        std::optional<std::string> bytes;
        std::optional<Checked> checked;
        std::string error;
    };
    Whole ReadWhole(const std::string& name) const;
    static Whole ReadWholeFile(const std::string& folder, const PackageFileInfo& file, const Decipher& decipher);
    void TakeAhead(const std::string& name, Whole whole);
    void CollectCheck(const std::string& file);
    std::optional<std::string> ReadSlice(const PackageAssetInfo& asset, std::string& error);
};

}  // namespace content
