#pragma once
// Test helpers: a scratch folder, archives built with libzip, and a frame loop.
#include <zip.h>

#include <atomic>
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
    std::string content;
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
        zip_file_add(z, item.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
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
