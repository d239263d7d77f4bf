/*
 * Turns asset trees and table files into one package folder. BuildPackage first maps each asset
 * path to its source file, then sorts the paths into groups with GroupOf, joins each group's bytes
 * into one bundle and records offsets and checksums in the manifest. Bundles are held in memory,
 * enciphered where asked, until the last one is ready; only then is the output folder replaced and
 * written. Ordered maps are used throughout, so the order of the result doesn't depend on how the
 * file system lists files. The first error fills result.error and ends the build.
 */
#include "pack/Packer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include "package/Package.h"

namespace pack {

namespace fs = std::filesystem;

namespace {

// Makes a folder name fit for a bundle file name: letters are lowered, and anything but letters,
// digits and dots becomes an underscore, so "My Icons-2" gives "my_icons_2". Names that differ
// only in case or punctuation end up in the same group, which still works because assets are found
// by their full path. The casts to unsigned char are needed because the cctype functions are
// undefined for negative values.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!std::isalnum(static_cast<unsigned char>(c))) c = c == '.' ? '.' : '_';
    }
    return out;
}

// Splits off the folders and drops the file name: "Assets/App/Font/a.ttf" gives Assets, App, Font.
// A path without a slash gives an empty list.
std::vector<std::string> Folders(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) break;  // the last part is the file name
        parts.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

bool ReadAll(const fs::path& path, std::string& out, std::string& error) {
    std::error_code ec;
    // Catches dangling links and special files before the open, since opening something like a
    // folder may succeed on some systems and fail only on reading.
    if (!fs::is_regular_file(path, ec)) {
        error = "cannot read asset " + path.string() + ": not a readable file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read asset " + path.string();
        return false;
    }
    std::stringstream s;
    // Copying an empty file sets the fail bit on s, because no characters were inserted. Only the
    // input stream is tested below, so an empty asset is read as an empty string and not reported
    // as an error.
    s << in.rdbuf();
    if (in.bad()) {
        error = "cannot read asset " + path.string();
        return false;
    }
    out = s.str();
    return true;
}

bool WriteAll(const fs::path& path, std::string_view bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test has to come after it to notice a full disk. A failed
    // open is caught by the same test, since the stream stays in its failed state.
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// One file to pack: the path the game asks for and where the bytes lie on disk. The two can differ
// completely, as they do for tables.
struct Source {
    std::string assetPath;
    fs::path file;
};

}  // namespace

// The returned names double as bundle file stems and as the keys looked up in
// PackInput::encryptGroups, so renaming one here also changes what gets enciphered. Deeper folders
// don't matter to the fixed kinds: a panel in Panel/Sub is still in "panels".
std::string GroupOf(std::string_view assetPath) {
    const auto folders = Folders(assetPath);
    // folders[0] is "Assets".
    auto at = [&](std::size_t i) { return i < folders.size() ? folders[i] : std::string(); };
    if (at(1) == "App" && at(2) == "Script" && at(3) == "LubanGen" && at(4) == "Data") return "tables";
    if (at(1) == "App" && at(2) == "Res" && at(3) == "Panel") return "panels";
    if (at(1) == "App" && at(2) == "Res" && at(3) == "Sound") return "sounds";
    if (at(1) == "App" && at(2) == "Font") return "fonts";
    if (at(1) == "App" && at(2) == "Sprite") return at(3).empty() ? "sprites" : "sprites_" + Lower(at(3));
    std::string group;
    // Takes folders up to index 3, skipping "App" if it is there. Assets/App/Res/Dev/Deep/x gives
    // "res_dev", and Assets/Other/A/B/C/x gives "other_a_b". A file directly in Assets or
    // Assets/App has no folder left and falls to "root".
    for (std::size_t i = (at(1) == "App" ? 2 : 1); i < folders.size() && i < 4; ++i) {
        if (!group.empty()) group += '_';
        group += Lower(folders[i]);
    }
    return group.empty() ? "root" : group;
}

// Input is collected, read and enciphered before the output folder is touched, so a bad asset or a
// failing cipher leaves an earlier package as it was. The counts in the result are set only on
// success.
PackResult BuildPackage(const PackInput& input) {
    PackResult result;
    std::error_code ec;
    // Every source, by asset path; a path seen twice is an error.
    std::map<std::string, Source> sources;
    auto add = [&](std::string assetPath, fs::path file) {
        if (sources.count(assetPath)) {
            result.error = "duplicate asset path " + assetPath + " (" + sources[assetPath].file.string() + " and " +
                           file.string() + ")";
            return false;
        }
        sources[assetPath] = Source{assetPath, std::move(file)};
        return true;
    };
    std::vector<std::string> roots{input.assetsRoot};
    roots.insert(roots.end(), input.moreAssetRoots.begin(), input.moreAssetRoots.end());
    for (const std::string& rootText : roots) {
        const fs::path root(rootText);
        if (!fs::is_directory(root, ec)) {
            result.error = "no assets folder at " + rootText;
            return result;
        }
        fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
        if (ec) {
            result.error = "cannot list " + rootText + ": " + ec.message();
            return result;
        }
        for (; it != end; it.increment(ec)) {
            if (ec) {
                result.error = "cannot list " + rootText + ": " + ec.message();
                return result;
            }
            const fs::path& p = it->path();
            const std::string name = p.filename().string();
            if (!name.empty() && name.front() == '.') {
                // Skipping the entry alone would still let the iterator walk into a hidden folder;
                // this keeps its contents out as well.
                if (it->is_directory(ec)) it.disable_recursion_pending();
                continue;  // hidden files and folders are not assets
            }
            if (it->is_directory(ec)) continue;
            if (p.extension() == ".md") continue;  // notes for the artists, not assets
            // The path is taken relative to its own root and given the "Assets/" prefix, so files
            // from different trees share one set of names. The generic form uses forward slashes
            // on every platform, which GroupOf relies on.
            const std::string rel = "Assets/" + fs::relative(p, root).generic_string();
            if (!add(rel, p)) return result;
        }
    }
    if (!input.tablesDir.empty()) {
        if (!fs::is_directory(input.tablesDir, ec)) {
            result.error = "no tables folder at " + input.tablesDir;
            return result;
        }
        std::vector<fs::path> tables;
        for (const auto& e : fs::directory_iterator(input.tablesDir, ec)) {
            // Tables are taken from this one level; subfolders are ignored.
            if (!e.is_directory()) tables.push_back(e.path());
        }
        std::sort(tables.begin(), tables.end());
        for (const auto& t : tables) {
            if (!add(input.tablesAssetFolder + t.filename().string(), t)) return result;
        }
    }

    // Group and read, in path order so the output is the same for the same input.
    std::map<std::string, std::vector<const Source*>> groups;
    // The pointers refer to values inside the sources map, so that map must not lose entries from
    // here on. Walking it in key order also puts each group's members in path order.
    for (const auto& [path, src] : sources) groups[GroupOf(path)].push_back(&src);

    content::PackageManifest manifest;
    manifest.package = input.packageName;
    std::map<std::string, std::string> fileBytes;
    std::uint32_t contentCrc = 0;
    for (const auto& [group, members] : groups) {
        const std::string fileName = group + ".bundle";
        std::string real;
        for (const Source* src : members) {
            std::string bytes;
            if (!ReadAll(src->file, bytes, result.error)) return result;
            content::PackageAssetInfo a;
            a.path = src->assetPath;
            a.file = fileName;
            // The offset is the length of the group so far, in plain bytes, so it must be taken
            // before the append below. With tbitem of 5 bytes and tbsound of 4, the offsets are 0
            // and 5 and the group's real size is 9.
            a.offset = real.size();
            a.size = bytes.size();
            a.crc = content::Crc32(bytes);
            // Chains path and checksum of each asset into one running value, so a renamed file
            // changes the derived version as much as an edited one. Enciphering plays no part in
            // it.
            contentCrc = content::Crc32(a.path + content::CrcHex(a.crc), contentCrc);
            manifest.assets[a.path] = a;
            real += bytes;
        }
        content::PackageFileInfo f;
        f.name = fileName;
        // The real values describe the plain bytes and must be taken before the cipher replaces
        // them; size and crc further down describe what is stored on disk. For a plain group the
        // two pairs are equal.
        f.realSize = real.size();
        f.realCrc = content::Crc32(real);
        // Without a cipher no group is marked enciphered, whatever encryptGroups names.
        f.encrypted = input.encrypt && input.encryptGroups.count(group) > 0;
        if (f.encrypted) {
            auto cipher = input.encrypt(real);
            if (!cipher) {
                result.error = "cannot encipher " + fileName;
                return result;
            }
            real = std::move(*cipher);
        }
        f.size = real.size();
        f.crc = content::Crc32(real);
        manifest.files[fileName] = f;
        fileBytes[fileName] = std::move(real);
    }
    manifest.version = input.version.empty() ? content::CrcHex(contentCrc) : input.version;

    // Replace the folder: stale package files from an earlier build must not linger.
    const fs::path out(input.outputDir);
    // Removes the old manifest together with the old bundles, so a run that fails while writing
    // leaves a folder without a manifest.
    fs::remove_all(out, ec);
    fs::create_directories(out, ec);
    if (ec) {
        result.error = "cannot create " + input.outputDir + ": " + ec.message();
        return result;
    }
    for (const auto& [name, bytes] : fileBytes) {
        if (!WriteAll(out / name, bytes, result.error)) return result;
    }
    if (!WriteAll(out / "manifest.json", manifest.ToJson(), result.error)) return result;
    result.ok = true;
    result.assets = static_cast<int>(manifest.assets.size());
    result.files = static_cast<int>(manifest.files.size());
    return result;
}

}  // namespace pack
