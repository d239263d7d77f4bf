#pragma once
// Test helpers: a scratch folder, archives built with libzip, and a frame loop.
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Context.h"

namespace content::testing {

class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("lamplight-banner-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string Path() const { return path_.string(); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

struct ZipItem {
    std::string name;     // a trailing "/" makes a folder entry
    std::string content;  // for a link, its target
    bool link = false;    // a Unix symbolic link entry
    bool stored = false;  // kept uncompressed, so its bytes can be found (and damaged) in the file
};

// Builds an archive on disk and returns its bytes.
inline std::string MakeZip(const std::string& path, const std::vector<ZipItem>& items) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return {};
    for (const ZipItem& item : items) {
        if (!item.name.empty() && item.name.back() == '/') {
            zip_dir_add(z, item.name.substr(0, item.name.size() - 1).c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        auto* copy = new std::string(item.content);
        zip_source_t* src = zip_source_buffer(z, copy->data(), copy->size(), 0);
        const zip_int64_t index = zip_file_add(z, item.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index >= 0 && item.stored) zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        if (index >= 0 && item.link) {
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
        // libzip reads the buffer at zip_close; keep it until then.
        static thread_local std::vector<std::unique_ptr<std::string>> keep;
        keep.emplace_back(copy);
    }
    zip_close(z);
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The archive with one byte of a stored entry's data changed, so its checksum no longer matches.
inline std::string WithDamagedEntry(std::string bytes, const std::string& storedContent) {
    const std::size_t at = bytes.find(storedContent);
    if (at != std::string::npos) bytes[at + storedContent.size() / 2] ^= 0x20;
    return bytes;
}

// The archive with every header of entry `name` claiming `size` uncompressed bytes (local
// header and central directory agree, so the archive still opens): a bomb that lies.
inline std::string WithClaimedSize(std::string bytes, const std::string& name, std::uint32_t size) {
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    for (std::size_t at = 0; (at = bytes.find("PK", at)) != std::string::npos; ++at) {
        if (at + 46 > bytes.size()) break;
        if (bytes.compare(at, 4, "PK\3\4") == 0 && bytes.compare(at + 30, name.size(), name) == 0) put32(at + 22, size);
        if (bytes.compare(at, 4, "PK\1\2") == 0 && bytes.compare(at + 46, name.size(), name) == 0) put32(at + 24, size);
    }
    return bytes;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// Every regular file under a folder, as paths relative to it.
inline std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) files.push_back(std::filesystem::relative(it->path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs frames until done() holds, at most `frames` of them; real work (a download thread) gets a
// moment between frames. Returns whether done() held.
template <class Done>
bool RunFramesUntil(engine::Context& ctx, Done done, int frames = 20000) {
    for (int i = 0; i < frames && !done(); ++i) {
        ctx.Frame().RunFrame(1.0 / 60);
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace content::testing
