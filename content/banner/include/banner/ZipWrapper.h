#pragma once
// Unpacking ZIP archives into a folder, one entry per frame. Entry names are checked segment by
// segment (an entry that would land outside the output folder is skipped and logged), and the
// real number of unpacked bytes and the entry count are capped so a decompression bomb fails
// instead of filling the disk.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Routine.h"

struct zip;  // libzip's archive handle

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
    // frame. An empty password reads unencrypted archives.
    static engine::Routine UnzipFileAsync(std::string filePathName, std::string outputPath, std::string password,
                                          std::shared_ptr<UnzipCallback> unzipCallback, UnzipLimits limits = {});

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
    // corrupt archive or one over the limits.
    bool Open(std::string bytes);
    // Handles the next entry. Done after the last; Failed (error set) on a write error, a
    // damaged entry or a limit.
    Step Next();

    int TotalCount() const { return totalCount_; }
    int CurCount() const { return curCount_; }
    std::uint64_t UnpackedBytes() const { return unpacked_; }
    const std::string& Error() const { return error_; }

private:
    bool Entry(std::uint64_t index, ZipEntry& entry);
    bool WriteFile(const ZipEntry& entry, const std::string& target);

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
};

}  // namespace content
