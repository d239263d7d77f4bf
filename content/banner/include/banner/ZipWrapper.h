#pragma once
// Unpacking ZIP archives into a folder, one entry per frame. Entry names are checked segment by
// segment (an entry that would land outside the output folder is skipped and logged), and the
// real number of unpacked bytes and the entry count are capped so a decompression bomb fails
// instead of filling the disk. A run that fails removes every file (and folder) it wrote, so a
// bomb's or a damaged archive's partial output never stays behind.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"

struct zip;  // libzip's archive handle
struct zip_source;
struct zip_error;

namespace content {

struct ZipEntry {
    std::string name;          // as stored in the archive
    bool isDirectory = false;  // the name ends with "/"
    std::uint64_t size = 0;    // uncompressed size the archive claims
    std::uint64_t index = 0;
};

struct UnzipLimits {
    std::uint64_t maxArchiveBytes = 512ull << 20;   // the archive file itself
    std::uint64_t maxUnpackedBytes = 256ull << 20;  // all entries together, counted as written
    std::uint64_t maxEntries = 20000;
};

// Why an unpacking run failed. An archive at fault (not a ZIP, over the caps, a bad checksum, a
// link entry, an entry it cannot decode) fails the same way every time; anything else (a full
// disk, a folder that cannot be made) may pass on a later run.
struct UnzipFailure {
    bool failed = false;
    bool archiveAtFault = false;
    std::string reason;
};

class ZipWrapper {
public:
    // The observer of one unpacking run.
    class UnzipCallback {
    public:
        virtual ~UnzipCallback() = default;
        // Whether the entry is to be unpacked.
        virtual bool OnPreUnzip(const ZipEntry& entry);
        // After each unpacked file.
        virtual void OnPostUnzip(const ZipEntry& entry, int totalCount, int curCount);
        // Once, at the end; true for success.
        virtual void OnFinished(bool result);
    };

    // Unpacks the archive at filePathName into outputPath (created when missing), one entry per
    // frame. An empty password reads unencrypted archives. `failure`, when given, is told why a
    // failed run failed.
    static engine::Routine UnzipFileAsync(std::string filePathName, std::string outputPath, std::string password,
                                          std::shared_ptr<UnzipCallback> unzipCallback, UnzipLimits limits = {},
                                          std::shared_ptr<UnzipFailure> failure = {});

    // The relative path an entry may be written to, or empty when its name is unsafe: empty,
    // absolute, a drive letter, a backslash, a NUL or control character, or an empty, "." or ".."
    // segment. A trailing "/" (a folder entry) is allowed and dropped.
    static std::string SafeRelativePath(std::string_view entryName);
    // Whether the file opens as a consistent ZIP archive (its directory and headers agree).
    static bool IsZipArchive(const std::string& path);
};

// The stepping core of UnzipFileAsync, usable without routines (tests, fuzzing).
class ZipUnpacker {
public:
    enum class Step { More, Done, Failed };

    ZipUnpacker(std::string outputPath, std::string password, ZipWrapper::UnzipCallback& callback, UnzipLimits limits);
    ~ZipUnpacker();
    ZipUnpacker(const ZipUnpacker&) = delete;
    ZipUnpacker& operator=(const ZipUnpacker&) = delete;

    // Opens the archive from its bytes and runs the counting pass. False (error set) for a
    // corrupt archive, one over the limits (also by the sizes its entries claim) or one that
    // holds a symbolic link; nothing is written then.
    bool Open(std::string bytes);
    // The same from an archive file, read by entries as they unpack rather than whole (an
    // archive is megabytes, held for all the frames of its unpacking). A file that cannot be
    // read is not the archive's fault.
    bool OpenFile(const std::string& path);
    // Handles the next entry. Done after the last; Failed (error set) on a write error, a
    // damaged entry or a limit, after removing everything this run wrote.
    Step Next();
    // Whether the failure lies in the archive itself, so that no later run can do better.
    bool ArchiveAtFault() const { return archiveAtFault_; }

    int TotalCount() const { return totalCount_; }
    int CurCount() const { return curCount_; }
    std::uint64_t UnpackedBytes() const { return unpacked_; }
    const std::string& Error() const { return error_; }

private:
    bool Entry(std::uint64_t index, ZipEntry& entry);
    bool IsLink(std::uint64_t index) const;
    bool WriteFile(const ZipEntry& entry, const std::string& target);
    bool MakeFolders(const std::string& folder);
    Step Fail(std::string error, bool archiveAtFault);
    bool FailOpen(std::string error);
    bool OpenSource(::zip_source* source, ::zip_error* err);
    void RemoveWritten();

    std::string output_;
    std::string password_;
    ZipWrapper::UnzipCallback& callback_;
    UnzipLimits limits_;
    std::string bytes_;
    ::zip* archive_ = nullptr;
    std::uint64_t count_ = 0;
    std::uint64_t next_ = 0;
    int totalCount_ = 0;
    int curCount_ = 0;
    std::uint64_t unpacked_ = 0;
    std::string error_;
    bool archiveAtFault_ = false;
    std::vector<std::string> writtenFiles_;    // in the order written
    std::vector<std::string> createdFolders_;  // parents before children
};

}  // namespace content
