/*
 * Reads and writes whole files with POSIX calls, giving back an error text and, for writes,
 * whether the disk was full. WriteFileAtomic fills a temporary file and renames it over the
 * target, so readers see the old or the new content; WriteFile writes in place and also serves
 * devices. Both send their bytes through WriteAll. Tests can inject failures through FileFaults,
 * which lives in the current Context; without a Context no fault applies.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/Context.h"

namespace engine::platform {
namespace {

struct FileFaults {
    std::optional<size_t> writeLimit;
    std::optional<int> readErrno;
    std::function<void(const std::string&)> afterAtomicWrite;
};

std::optional<int> ReadFailure() {
    if (!Context::HasCurrent()) return std::nullopt;
    FileFaults* faults = Context::Current().Find<FileFaults>();
    return faults ? faults->readErrno : std::nullopt;
}

// A used-up quota counts as a full disk.
bool IsDiskFull(int errnum) { return errnum == ENOSPC || errnum == EDQUOT; }

std::optional<size_t> WriteLimit() {
    if (!Context::HasCurrent()) return std::nullopt;
    FileFaults* faults = Context::Current().Find<FileFaults>();
    return faults ? faults->writeLimit : std::nullopt;
}

// Reads errno, so it must be called before any other call can change it.
std::string Errno(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// A bare name such as "save.json" has an empty parent, which open would refuse; "." names the same
// folder.
std::string FolderOf(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Repeats until all bytes are out, since write may take only a part. With a test limit of 10 and
// 25 bytes, 10 are written and the next round fails with ENOSPC. On failure errno is left set,
// because the callers read it to detect a full disk.
bool WriteAll(int fd, std::string_view bytes, const std::string& path, std::string& error) {
    std::optional<size_t> limit = WriteLimit();
    size_t done = 0;
    while (done < bytes.size()) {
        size_t chunk = bytes.size() - done;
        if (limit) {
            if (done >= *limit) {
                errno = ENOSPC;
                error = Errno("Cannot write", path);
                return false;
            }
            chunk = std::min(chunk, *limit - done);
        }
        ssize_t n = ::write(fd, bytes.data() + done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Errno("Cannot write", path);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// Missing is only for a file that does not exist and leaves error untouched. After a failure in
// mid-read, out may hold the part read so far.
ReadStatus ReadWholeFile(const std::string& path, std::string& out, std::string& error) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = Errno("Cannot open", path);
        return ReadStatus::Failed;
    }
    // The injected failure comes after the open, so a file that does not exist is still reported
    // as Missing.
    if (std::optional<int> fault = ReadFailure()) {
        ::close(fd);
        errno = *fault;
        error = Errno("Cannot read", path);
        return ReadStatus::Failed;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Errno("Cannot read", path);
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error, bool* diskFull) {
    if (diskFull) *diskFull = false;
    // The temporary file lies beside the target because rename cannot cross file systems.
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (diskFull) *diskFull = IsDiskFull(errno);
        error = Errno("Cannot create", temp);
        return false;
    }
    int failure = 0;
    bool ok = WriteAll(fd, bytes, temp, error);
    // Kept aside because the close and unlink below may change errno.
    if (!ok) failure = errno;
    // The data must be on disk before the rename, or a crash could leave the new name on a file
    // without its content.
    if (ok && ::fsync(fd) != 0) {
        failure = errno;
        error = Errno("Cannot sync", temp);
        ok = false;
    }
    // The descriptor is closed in every case, but a close error counts only when nothing failed
    // earlier, so the first cause is the one reported.
    if (::close(fd) != 0 && ok) {
        failure = errno;
        error = Errno("Cannot close", temp);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        failure = errno;
        error = Errno("Cannot replace", path);
        ok = false;
    }
    // Only the temporary file is removed; the target still has its old content.
    if (!ok) {
        if (diskFull) *diskFull = IsDiskFull(failure);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is only durable once the folder entry is on disk.
    const std::string folder = FolderOf(path);
    // Failures from here on are not reported, as the new content is already in place.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    if (Context::HasCurrent()) {
        if (FileFaults* faults = Context::Current().Find<FileFaults>(); faults && faults->afterAtomicWrite)
            faults->afterAtomicWrite(path);
    }
    return true;
}

bool WriteFile(const std::string& path, std::string_view bytes, std::string& error, bool* diskFull) {
    if (diskFull) *diskFull = false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (diskFull) *diskFull = IsDiskFull(errno);
        error = Errno("Cannot create", path);
        return false;
    }
    struct stat st {};
    // fsync is refused on pipes and similar devices, so only a regular file is synced.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    int failure = 0;
    bool ok = WriteAll(fd, bytes, path, error);
    if (!ok) failure = errno;
    if (ok && regular && ::fsync(fd) != 0) {
        failure = errno;
        error = Errno("Cannot sync", path);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        failure = errno;
        error = Errno("Cannot close", path);
        ok = false;
    }
    if (!ok) {
        if (diskFull) *diskFull = IsDiskFull(failure);
        // A cut-off file is worse than none (the old content went with the truncation); a device
        // such as a pipe is left alone.
        if (regular) ::unlink(path.c_str());
    }
    return ok;
}

// True for folders as well, and false whenever stat fails, for example when a parent folder may
// not be searched.
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// A folder that already exists is a success.
bool CreateFolders(const std::string& path, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
        error = "Cannot create the folder " + path + ": " + ec.message();
        return false;
    }
    return true;
}

// An existing file at the target is replaced. A move to another file system fails, as nothing is
// copied.
bool RenameFile(const std::string& from, const std::string& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = Errno("Cannot rename", from);
        return false;
    }
    return true;
}

// An empty value turns the fault off again. The setters need a current Context, unlike the code
// that looks the faults up.
void SetReadFailureForTests(std::optional<int> errnum) {
    Context::Current().Get<FileFaults>().readErrno = errnum;
}

void SetWriteLimitForTests(std::optional<size_t> bytes) {
    Context::Current().Get<FileFaults>().writeLimit = bytes;
}

void SetAfterAtomicWriteForTests(std::function<void(const std::string& path)> hook) {
    Context::Current().Get<FileFaults>().afterAtomicWrite = std::move(hook);
}

}  // namespace engine::platform
