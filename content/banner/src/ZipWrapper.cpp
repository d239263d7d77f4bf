/*
 * Unpacks a ZIP archive into a folder a step at a time, within limits on archive size, entry count
 * and unpacked bytes. UnzipFileAsync drives a ZipUnpacker: OpenFile() must succeed first, then
 * Next() is called until it reports Done or Failed, with a frame's wait between steps. Opening
 * ends with a counting pass over the entries' own claims, so a refused archive has written
 * nothing; the unpacking pass then counts the real bytes. A failure while unpacking removes what
 * the run wrote, and archiveAtFault_ tells a bad archive from trouble on this machine.
 */
#include "banner/ZipWrapper.h"

#include <zip.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/Log.h"

namespace content {

namespace fs = std::filesystem;

// The defaults accept every entry and ignore the reports, so a plain UnzipCallback can stand in
// when the caller passes none. OnPreUnzip is asked twice about an entry, in the counting pass and
// again in Next(), and should answer the same both times or the totals drift.
bool ZipWrapper::UnzipCallback::OnPreUnzip(const ZipEntry&) { return true; }
void ZipWrapper::UnzipCallback::OnPostUnzip(const ZipEntry&, int, int) {}
void ZipWrapper::UnzipCallback::OnFinished(bool) {}

// Returns the name without its trailing slash, or an empty string when it is refused. "2/101.png"
// and "2/" pass, the latter as "2"; "/a", "a/../b" and "a//b" do not.
std::string ZipWrapper::SafeRelativePath(std::string_view name) {
    if (name.empty() || name.front() == '/') return {};
    if (name.back() == '/') name.remove_suffix(1);
    if (name.empty()) return {};
    for (char c : name) {
        // Where char is signed, the bytes of a UTF-8 name are negative and would count as control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\' || c == ':') return {};  // ':' covers "C:" and streams
    }
    std::size_t start = 0;
    // The <= lets an empty last segment be seen: "a//" has become "a/", start reaches 2, equal to
    // the size, and the empty segment refuses it.
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? name.size() : slash;
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return {};
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return std::string(name);
}

ZipUnpacker::ZipUnpacker(std::string outputPath, std::string password, ZipWrapper::UnzipCallback& callback,
                         UnzipLimits limits)
    : output_(std::move(outputPath)), password_(std::move(password)), callback_(callback), limits_(limits) {}

// Runs before the members are destroyed, so the archive lets go of bytes_ while that buffer still
// exists.
ZipUnpacker::~ZipUnpacker() {
    if (archive_) zip_discard(archive_);
}

// For errors that belong to the archive itself. Paths that only set error_ and return false leave
// archiveAtFault_ alone.
bool ZipUnpacker::FailOpen(std::string error) {
    error_ = std::move(error);
    archiveAtFault_ = true;
    return false;
}

bool ZipUnpacker::Open(std::string bytes) {
    if (bytes.size() > limits_.maxArchiveBytes) {
        return FailOpen("archive is larger than " + std::to_string(limits_.maxArchiveBytes) + " bytes");
    }
    // Even an empty archive has its 22-byte end record; an empty file is a failed download.
    if (bytes.size() < 22) return FailOpen("not a ZIP archive (" + std::to_string(bytes.size()) + " bytes)");
    // The source created below reads this buffer in place and does not free it, so the bytes must
    // be in the member before data() is taken and stay unchanged while the archive is open.
    bytes_ = std::move(bytes);
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &err);
    const bool ok = OpenSource(source, &err);
    zip_error_fini(&err);
    return ok;
}

bool ZipUnpacker::OpenFile(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        error_ = "cannot read " + path + ": " + ec.message();
        return false;
    }
    if (size > limits_.maxArchiveBytes) {
        return FailOpen("archive is larger than " + std::to_string(limits_.maxArchiveBytes) + " bytes");
    }
    if (size < 22) return FailOpen("not a ZIP archive (" + std::to_string(size) + " bytes)");
    zip_error_t err;
    zip_error_init(&err);
    // The length the size check saw: a file that grows meanwhile is read no further.
    zip_source_t* source = zip_source_file_create(path.c_str(), 0, static_cast<zip_int64_t>(size), &err);
    const bool ok = OpenSource(source, &err);
    zip_error_fini(&err);
    return ok;
}

// Shared end of Open() and OpenFile(). The caller owns err, and its text is copied into a string
// here before the caller finalizes it.
bool ZipUnpacker::OpenSource(zip_source_t* source, zip_error_t* err) {
    if (!source) {
        error_ = zip_error_strerror(err);
        return false;
    }
    archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, err);
    if (!archive_) {
        const int code = zip_error_code_zip(err);
        std::string reason = zip_error_strerror(err);
        // A successful open hands the source over to the archive; after a failed one it is still
        // ours to free.
        zip_source_free(source);
        // The file could not be opened or read: this machine's fault, a later run may do better.
        if (code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_SEEK) {
            error_ = "cannot read the archive: " + reason;
            return false;
        }
        return FailOpen("not a readable ZIP archive: " + reason);
    }
    if (!password_.empty()) zip_set_default_password(archive_, password_.c_str());
    const zip_int64_t n = zip_get_num_entries(archive_, 0);
    count_ = n < 0 ? 0 : static_cast<std::uint64_t>(n);
    if (count_ > limits_.maxEntries) {
        return FailOpen("archive has " + std::to_string(count_) + " entries, more than " +
                        std::to_string(limits_.maxEntries));
    }
    // Counting pass. What the entries claim is checked before anything is written: most bombs
    // say how big they are, and a link can only be refused (a picture archive holds none).
    std::uint64_t claimed = 0;
    for (std::uint64_t i = 0; i < count_; ++i) {
        ZipEntry entry;
        if (!Entry(i, entry) || !callback_.OnPreUnzip(entry)) continue;
        // Asked before the directory test, so a link whose name ends in "/" is refused too.
        if (IsLink(i)) return FailOpen("entry " + entry.name + " is a symbolic link");
        if (entry.isDirectory) continue;
        ++totalCount_;
        // Written as a subtraction because claimed + entry.size could wrap around, while claimed
        // never exceeds the limit. With a limit of 1048576 and 7 bytes claimed, an entry of
        // 4194304 is compared with 1048569 and refused.
        if (entry.size > limits_.maxUnpackedBytes - claimed) {
            return FailOpen("archive unpacks to more than " + std::to_string(limits_.maxUnpackedBytes) + " bytes");
        }
        claimed += entry.size;
    }
    std::error_code ec;
    // Comes after all checks, so a refused archive leaves no output folder. MakeFolders() later
    // finds this folder present and does not record it, so it outlives a failed run.
    fs::create_directories(output_, ec);
    if (ec) {
        error_ = "cannot create " + output_ + ": " + ec.message();
        return false;
    }
    return true;
}

// Returns false when the entry can't be queried or has no name; both passes then skip it. The
// non-empty name is also what back() below relies on.
bool ZipUnpacker::Entry(std::uint64_t index, ZipEntry& entry) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, index, ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !st.name ||
        st.name[0] == '\0') {
        return false;
    }
    entry.name = st.name;
    entry.isDirectory = entry.name.back() == '/';
    // An unknown size adds nothing to the claimed total; the byte count in WriteFile() still
    // covers such an entry.
    entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    entry.index = index;
    return true;
}

// The upper 16 bits hold the Unix mode. A link with mode 0777 has attributes 0xA1FF0000; shifted
// that is 0xA1FF, and masked with S_IFMT it is 0xA000, which is S_IFLNK.
bool ZipUnpacker::IsLink(std::uint64_t index) const {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive_, index, 0, &opsys, &attributes) != 0) return false;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Takes the text by value, since Next() passes error_ itself. Moving next_ to the end means a
// further Next() would answer Done, so a caller has to stop at the first Failed.
ZipUnpacker::Step ZipUnpacker::Fail(std::string error, bool archiveAtFault) {
    error_ = std::move(error);
    archiveAtFault_ = archiveAtFault;
    RemoveWritten();
    next_ = count_;
    return Step::Failed;
}

void ZipUnpacker::RemoveWritten() {
    std::error_code ec;
    // Errors are ignored so that one stubborn file does not keep the rest from being removed. A
    // file that existed before and was overwritten is removed as well.
    for (auto it = writtenFiles_.rbegin(); it != writtenFiles_.rend(); ++it) fs::remove(*it, ec);
    // Children before parents; a folder that holds something this run did not write stays.
    for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it) fs::remove(*it, ec);
    writtenFiles_.clear();
    createdFolders_.clear();
}

// Climbs from the folder to the nearest existing parent, then records what was created, parents
// first. For out/a/b with only out present, missing is out/a/b, out/a and createdFolders_ gets
// out/a, out/a/b, which RemoveWritten() walks backwards.
bool ZipUnpacker::MakeFolders(const std::string& folder) {
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        // A root is its own parent; without this a root that does not exist would loop forever.
        if (p == p.parent_path()) break;
    }
    fs::create_directories(folder, ec);
    // Done even when creation failed halfway, so the folders that were made can still be removed.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (fs::is_directory(*it)) createdFolders_.push_back(it->string());
    }
    return !ec;
}

// Handles at most one entry per call, passing over those that can't be queried or that the
// callback declines. An unsafe name costs a step and a warning but does not fail the archive.
ZipUnpacker::Step ZipUnpacker::Next() {
    while (next_ < count_) {
        ZipEntry entry;
        const std::uint64_t index = next_++;
        if (!Entry(index, entry) || !callback_.OnPreUnzip(entry)) continue;
        const std::string relative = ZipWrapper::SafeRelativePath(entry.name);
        if (relative.empty()) {
            engine::Log::Warning("[ZipUtility.UnzipFile]: skipped an entry whose name is unsafe or leaves the output folder: " + entry.name);
            return next_ < count_ ? Step::More : Step::Done;
        }
        const std::string target = (fs::path(output_) / relative).string();
        if (entry.isDirectory) {
            if (!MakeFolders(target)) return Fail("cannot create " + target, false);
        } else {
            if (!WriteFile(entry, target)) return Fail(error_, archiveAtFault_);
            ++curCount_;
            callback_.OnPostUnzip(entry, totalCount_, curCount_);
        }
        return next_ < count_ ? Step::More : Step::Done;
    }
    return Step::Done;
}

bool ZipUnpacker::WriteFile(const ZipEntry& entry, const std::string& target) {
    // Assume this machine is to blame; only the branches that can pin the failure on the archive
    // change it.
    archiveAtFault_ = false;
    if (!MakeFolders(fs::path(target).parent_path().string())) {
        error_ = "cannot create the folder of " + target;
        return false;
    }
    zip_file_t* file = zip_fopen_index(archive_, entry.index, 0);
    if (!file) {
        error_ = entry.name + ": " + zip_strerror(archive_);
        archiveAtFault_ = true;  // encrypted, an unknown method: no later run reads it either
        return false;
    }
    // Opened after the entry, so an entry that can't be read does not truncate an existing file.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) {
        zip_fclose(file);
        error_ = "cannot write " + target;
        return false;
    }
    // Recorded once the open succeeded and before the first byte: a half-written file gets
    // removed, but a folder that stood in the way is not mistaken for our own.
    writtenFiles_.push_back(target);
    char block[1024];
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(file, block, sizeof block);
        if (got < 0) {
            error_ = entry.name + ": " + zip_file_strerror(file);  // bad checksum, broken data
            // unless the archive file itself could not be read
            archiveAtFault_ = zip_error_code_zip(zip_file_get_error(file)) != ZIP_ER_READ;
            ok = false;
            break;
        }
        if (got == 0) break;
        // Runs on across all entries and is checked before the write, so an entry that understates
        // its size is stopped as well.
        unpacked_ += static_cast<std::uint64_t>(got);
        if (unpacked_ > limits_.maxUnpackedBytes) {
            error_ = "archive unpacks to more than " + std::to_string(limits_.maxUnpackedBytes) + " bytes";
            archiveAtFault_ = true;
            ok = false;
            break;
        }
        out.write(block, got);
        if (!out) {
            error_ = "cannot write " + target;
            ok = false;
            break;
        }
    }
    zip_fclose(file);
    out.close();
    // Buffered bytes may reach the disk only in close(), so a full disk can first show up here.
    if (ok && !out) {
        error_ = "cannot write " + target;
        ok = false;
    }
    return ok;
}


// Tests structure only, with the same strict flags as the unpacker. No entry is read and no limit
// applied; a missing file also gives false.
bool ZipWrapper::IsZipArchive(const std::string& path) {
    int err = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!zip) return false;
    zip_discard(zip);
    return true;
}

// The strings and shared pointers come by value because the coroutine outlives the call. Each way
// out of the body calls OnFinished once; failure is written before that, so the callback can read
// it, and stays untouched on success.
engine::Routine ZipWrapper::UnzipFileAsync(std::string filePathName, std::string outputPath, std::string password,
                                           std::shared_ptr<UnzipCallback> unzipCallback, UnzipLimits limits,
                                           std::shared_ptr<UnzipFailure> failure) {
    auto callback = unzipCallback ? std::move(unzipCallback) : std::make_shared<UnzipCallback>();
    auto fail = [&](const std::string& reason, bool archiveAtFault) {
        engine::Log::Error("[ZipUtility.UnzipFile]: " + reason);
        if (failure) *failure = UnzipFailure{true, archiveAtFault, reason};
        callback->OnFinished(false);
    };
    if (filePathName.empty() || outputPath.empty()) {
        if (failure) *failure = UnzipFailure{true, false, "no archive or output path"};
        callback->OnFinished(false);
        co_return;
    }
    ZipUnpacker unpacker(outputPath, password, *callback, limits);
    if (!unpacker.OpenFile(filePathName)) {
        fail(unpacker.Error(), unpacker.ArchiveAtFault());
        co_return;
    }
    for (;;) {
        const ZipUnpacker::Step step = unpacker.Next();
        if (step == ZipUnpacker::Step::Failed) {
            fail(unpacker.Error(), unpacker.ArchiveAtFault());
            co_return;
        }
        if (step == ZipUnpacker::Step::Done) break;
        // One entry per frame at most; opening, the counting pass and any single large file still
        // run without a break.
        co_await engine::WaitFrame{};
    }
    callback->OnFinished(true);
}

}  // namespace content
