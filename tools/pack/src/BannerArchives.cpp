/*
 * Zips folders of pictures into numbered archives and clears out old ones. BuildBannerArchives
 * first gathers the complete file list of each archive in a map keyed by number, from the numbered
 * folders and then from the loose packaged pictures, and writes nothing until both sources are
 * listed. WriteArchive then builds the archives one by one in number order, and the names written
 * decide which zip files are removed at the end. Errors travel as a message in the result, and the
 * first one stops the run.
 */
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <set>
#include <system_error>
#include <vector>

#include "pack/Packer.h"

namespace pack {

namespace fs = std::filesystem;

namespace {

// Accepts 1 to 99999 written without a leading zero. The length limit keeps the std::stoi calls
// that follow within the range of int, and refusing "07" means two folder names can't stand for
// the same archive.
bool IsArchiveNumber(const std::string& name) {
    return !name.empty() && name.size() < 6 && name.front() != '0' &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One archive: entries "k/<file>" in name order, written beside the target and renamed.
bool WriteArchive(std::vector<fs::path> files, const std::string& k, const fs::path& target, int& entries,
                  std::string& error) {
    std::error_code ec;
    // Directory iteration has no fixed order, so sorting is what makes the entry order repeatable.
    std::sort(files.begin(), files.end());

    // The temporary file lies in the target's own folder, so the rename below stays within one
    // file system.
    const fs::path temp = target.string() + ".tmp";
    fs::remove(temp, ec);
    int zerr = 0;
    zip_t* zip = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    if (!zip) {
        error = "cannot create " + temp.string();
        return false;
    }
    // Adding a file only registers it as a source; libzip reads the bytes in zip_close, so a read
    // failure can still show up there.
    for (const fs::path& f : files) {
        zip_source_t* src = zip_source_file(zip, f.c_str(), 0, -1);
        const std::string entry = k + "/" + f.filename().string();
        // If two sources share a file name, the later one in sorted order replaces the earlier
        // entry. A successful add hands src over to the archive, which is why it is freed by hand
        // only on failure.
        if (!src || zip_file_add(zip, entry.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            error = "cannot add " + f.string() + ": " + zip_strerror(zip);
            if (src) zip_source_free(src);
            zip_discard(zip);
            return false;
        }
        // PNG data is compressed already; storing it saves the build the time of deflating.
        zip_set_file_compression(zip, zip_name_locate(zip, entry.c_str(), 0), ZIP_CM_STORE, 0);
        ++entries;
    }
    // A failed zip_close leaves the handle open, so it still has to be discarded.
    if (zip_close(zip) != 0) {
        error = "cannot write " + temp.string() + ": " + zip_strerror(zip);
        zip_discard(zip);
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        error = "cannot rename " + temp.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Appends to out, so one list can collect files from several folders. It looks at one level only
// and leaves out dot files. A folder that can't be opened gives an end iterator: the loop is
// skipped and ec carries the reason.
bool ListFiles(const fs::path& folder, std::vector<fs::path>& out, std::string& error) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().filename().string().front() != '.') out.push_back(e.path());
    if (ec) error = "cannot list " + folder.string() + ": " + ec.message();
    return !ec;
}

}  // namespace

ArchiveResult BuildBannerArchives(const std::string& inDir, const std::string& outDir,
                                  const std::string& packagedDir) {
    ArchiveResult r;
    std::error_code ec;
    if (!fs::is_directory(inDir, ec)) {
        r.error = "no banner folder at " + inDir;
        return r;
    }
    const fs::path out = fs::path(outDir) / "queBanner";
    fs::create_directories(out, ec);
    if (ec) {
        r.error = "cannot create " + out.string() + ": " + ec.message();
        return r;
    }
    // Keyed by number and not by text, so archive 2 is written before archive 10.
    std::map<int, std::vector<fs::path>> archives;
    for (const auto& e : fs::directory_iterator(inDir, ec)) {
        const std::string k = e.path().filename().string();
        if (!e.is_directory() || !IsArchiveNumber(k)) continue;
        if (!ListFiles(e.path(), archives[std::stoi(k)], r.error)) return r;
    }
    if (ec) {
        r.error = "cannot list " + inDir + ": " + ec.message();
        return r;
    }
    if (!packagedDir.empty()) {
        std::vector<fs::path> packaged;
        if (!ListFiles(packagedDir, packaged, r.error)) return r;
        for (const fs::path& f : packaged) {
            const std::string stem = f.stem().string();
            if (f.extension() != ".png" || !IsArchiveNumber(stem)) continue;
            // Integer division groups ids by hundreds starting at 1: id 1 gives 100 / 100 = 1, id
            // 100 gives 199 / 100 = 1, and id 101 gives 200 / 100 = 2. The picture joins any files
            // already listed from the numbered folder.
            archives[(std::stoi(stem) + 99) / 100].push_back(f);
        }
    }
    std::set<std::string> wanted;
    for (auto& [k, files] : archives) {
        const std::string name = std::to_string(k);
        // On failure the archives already renamed stay in place, and the return comes before the
        // removal below, so old archives are kept too.
        if (!WriteArchive(std::move(files), name, out / (name + ".zip"), r.entries, r.error)) return r;
        wanted.insert(name + ".zip");
        ++r.archives;
    }
    for (const auto& e : fs::directory_iterator(out, ec))  // archives of questions no longer there
        if (e.path().extension() == ".zip" && !wanted.count(e.path().filename().string())) fs::remove(e.path(), ec);
    r.ok = true;
    return r;
}

}  // namespace pack
