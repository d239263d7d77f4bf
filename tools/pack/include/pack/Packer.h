#pragma once
// Builds a package folder from the Assets/ tree and the compiled tables: package files grouped by
// kind (tables, panel layouts, sprites by folder, sounds, fonts, ...), the groups asked for stored
// enciphered, and manifest.json last, so a folder with a manifest is complete.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pack {

struct PackInput {
    std::string assetsRoot;  // the folder named "Assets"; asset paths start with "Assets/"
    // Further trees of the same shape (the build's generated pictures); a path that stands in
    // two trees is a duplicate like any other.
    std::vector<std::string> moreAssetRoots;
    std::string tablesDir;   // compiled table files; empty for none
    std::string tablesAssetFolder = "Assets/App/Script/LubanGen/Data/";
    std::string outputDir;   // the package folder, replaced whole
    std::string packageName = "DefaultPackage";
    std::string version;     // empty: derived from the content
    std::set<std::string> encryptGroups = {"tables", "panels"};
    // Enciphers a package file's bytes; null stores everything plain.
    std::function<std::optional<std::string>(std::string_view)> encrypt;
};

struct PackResult {
    bool ok = false;
    std::string error;
    int assets = 0;
    int files = 0;
};

PackResult BuildPackage(const PackInput& input);

// The question-banner archives a content server offers: every folder k of inDir (k = 1, 2, ...)
// becomes outDir/queBanner/k.zip holding its pictures as entries "k/<name>"; the packaged
// pictures "<id>.png" of packagedDir (optional) join archive (id + 99) / 100, since the game asks
// for the archive after the one a level starts in. Stale archives are removed; each archive is
// written to a temporary file and renamed, so a reader never sees half of one.
struct ArchiveResult {
    bool ok = false;
    std::string error;
    int archives = 0;
    int entries = 0;
};
ArchiveResult BuildBannerArchives(const std::string& inDir, const std::string& outDir,
                                  const std::string& packagedDir = {});

// The group (package file stem) of an asset path: "tables", "panels", "sounds", "fonts",
// "sprites_<folder>", else the path's first folders under Assets/App joined by "_".
std::string GroupOf(std::string_view assetPath);

}  // namespace pack
