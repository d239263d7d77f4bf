#include "banner/ZipWrapper.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/Log.h"

namespace content {

namespace fs = std::filesystem;

bool ZipWrapper::UnzipCallback::OnPreUnzip(const ZipEntry&) { return true; }
void ZipWrapper::UnzipCallback::OnPostUnzip(const ZipEntry&, int, int) {}
void ZipWrapper::UnzipCallback::OnFinished(bool) {}

std::string ZipWrapper::SafeRelativePath(std::string_view name) {
    if (name.empty() || name.front() == '/') return {};
    if (name.back() == '/') name.remove_suffix(1);
    if (name.empty()) return {};
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\' || c == ':') return {};  // ':' covers "C:" and streams
    }
    std::size_t start = 0;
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

ZipUnpacker::~ZipUnpacker() {
    if (archive_) zip_discard(archive_);
}

bool ZipUnpacker::Open(std::string bytes) {
    if (bytes.size() > limits_.maxArchiveBytes) {
        error_ = "archive is larger than " + std::to_string(limits_.maxArchiveBytes) + " bytes";
        return false;
    }
    // Even an empty archive has its 22-byte end record; an empty file is a failed download.
    if (bytes.size() < 22) {
        error_ = "not a ZIP archive (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    bytes_ = std::move(bytes);
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &err);
    if (!source) {
        error_ = zip_error_strerror(&err);
        zip_error_fini(&err);
        return false;
    }
    archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!archive_) {
        error_ = std::string("not a readable ZIP archive: ") + zip_error_strerror(&err);
        zip_source_free(source);
        zip_error_fini(&err);
        return false;
    }
    zip_error_fini(&err);
    if (!password_.empty()) zip_set_default_password(archive_, password_.c_str());
    const zip_int64_t n = zip_get_num_entries(archive_, 0);
    count_ = n < 0 ? 0 : static_cast<std::uint64_t>(n);
    if (count_ > limits_.maxEntries) {
        error_ = "archive has " + std::to_string(count_) + " entries, more than " + std::to_string(limits_.maxEntries);
        return false;
    }
    std::error_code ec;
    fs::create_directories(output_, ec);
    if (ec) {
        error_ = "cannot create " + output_ + ": " + ec.message();
        return false;
    }
    for (std::uint64_t i = 0; i < count_; ++i) {
        ZipEntry entry;
        if (Entry(i, entry) && !entry.isDirectory && callback_.OnPreUnzip(entry)) ++totalCount_;
    }
    return true;
}

bool ZipUnpacker::Entry(std::uint64_t index, ZipEntry& entry) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, index, ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !st.name ||
        st.name[0] == '\0') {
        return false;
    }
    entry.name = st.name;
    entry.isDirectory = entry.name.back() == '/';
    entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    entry.index = index;
    return true;
}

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
        std::error_code ec;
        if (entry.isDirectory) {
            fs::create_directories(target, ec);
            if (ec) {
                error_ = "cannot create " + target + ": " + ec.message();
                return Step::Failed;
            }
        } else {
            if (!WriteFile(entry, target)) return Step::Failed;
            ++curCount_;
            callback_.OnPostUnzip(entry, totalCount_, curCount_);
        }
        return next_ < count_ ? Step::More : Step::Done;
    }
    return Step::Done;
}

bool ZipUnpacker::WriteFile(const ZipEntry& entry, const std::string& target) {
    std::error_code ec;
    fs::create_directories(fs::path(target).parent_path(), ec);
    if (ec) {
        error_ = "cannot create the folder of " + target + ": " + ec.message();
        return false;
    }
    zip_file_t* file = zip_fopen_index(archive_, entry.index, 0);
    if (!file) {
        error_ = entry.name + ": " + zip_strerror(archive_);
        return false;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) {
        zip_fclose(file);
        error_ = "cannot write " + target;
        return false;
    }
    char block[1024];
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(file, block, sizeof block);
        if (got < 0) {
            error_ = entry.name + ": " + zip_file_strerror(file);
            ok = false;
            break;
        }
        if (got == 0) break;
        unpacked_ += static_cast<std::uint64_t>(got);
        if (unpacked_ > limits_.maxUnpackedBytes) {
            error_ = "archive unpacks to more than " + std::to_string(limits_.maxUnpackedBytes) + " bytes";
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
    if (ok && !out) {
        error_ = "cannot write " + target;
        ok = false;
    }
    if (!ok) fs::remove(target, ec);  // no half-written picture stays behind
    return ok;
}

namespace {
bool ReadAll(const std::string& path, std::uint64_t cap, std::string& out, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path + ": " + ec.message();
        return false;
    }
    if (size > cap) {
        error = "archive is larger than " + std::to_string(cap) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.resize(static_cast<std::size_t>(size));
    if (!in || !in.read(out.data(), static_cast<std::streamsize>(size))) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}
}  // namespace

bool ZipWrapper::IsZipArchive(const std::string& path) {
    int err = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!zip) return false;
    zip_discard(zip);
    return true;
}

engine::Routine ZipWrapper::UnzipFileAsync(std::string filePathName, std::string outputPath, std::string password,
                                           std::shared_ptr<UnzipCallback> unzipCallback, UnzipLimits limits) {
    auto callback = unzipCallback ? std::move(unzipCallback) : std::make_shared<UnzipCallback>();
    if (filePathName.empty() || outputPath.empty()) {
        callback->OnFinished(false);
        co_return;
    }
    std::string bytes;
    std::string error;
    ZipUnpacker unpacker(outputPath, password, *callback, limits);
    if (!ReadAll(filePathName, limits.maxArchiveBytes, bytes, error) || !unpacker.Open(std::move(bytes))) {
        if (error.empty()) error = unpacker.Error();
        engine::Log::Error("[ZipUtility.UnzipFile]: " + error);
        callback->OnFinished(false);
        co_return;
    }
    for (;;) {
        const ZipUnpacker::Step step = unpacker.Next();
        if (step == ZipUnpacker::Step::Failed) {
            engine::Log::Error("[ZipUtility.UnzipFile]: " + unpacker.Error());
            callback->OnFinished(false);
            co_return;
        }
        if (step == ZipUnpacker::Step::Done) break;
        co_await engine::WaitFrame{};
    }
    callback->OnFinished(true);
}

}  // namespace content
