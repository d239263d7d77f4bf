#include "engine/assets/RasterCache.h"

#include <SDL_image.h>
#include <zstd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <vector>

namespace engine::raster_cache {
namespace fs = std::filesystem;

namespace {

// Entry layout: magic, format, the raster's width and height (little-endian 32-bit words), then
// one zstd frame of its width x height x 4 pixel bytes with their checksum. Named by the size
// asked for, which the raster's own may fall short of one way.
constexpr char kMagic[4] = {'L', 'R', 'C', '1'};
constexpr std::uint32_t kFormat = 1;
constexpr size_t kHeader = 16;
// The folder is trimmed to this many entries, the least recently used first, after each write.
constexpr size_t kMaxEntries = 48;

std::mutex mutex;
std::string folder;
std::vector<std::future<void>> writes;

// 64-bit FNV-1a: the entry's name. The rasteriser's version is part of it (another version may
// draw the same picture slightly differently).
std::uint64_t Hash(std::string_view path, std::string_view bytes, int width, int height) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    const int words[] = {width, height, SDL_IMAGE_MAJOR_VERSION, SDL_IMAGE_MINOR_VERSION, SDL_IMAGE_PATCHLEVEL,
                         static_cast<int>(kFormat)};
    mix(words, sizeof words);
    mix(path.data(), path.size());
    mix("\0", 1);
    mix(bytes.data(), bytes.size());
    return h;
}

fs::path EntryPath(const std::string& dir, std::string_view path, std::string_view bytes, int width, int height) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.raster", static_cast<unsigned long long>(Hash(path, bytes, width, height)));
    return fs::path(dir) / name;
}

void PutWord(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
std::uint32_t GetWord(const char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

void Trim(const std::string& dir) {
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> entries;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() == ".raster") entries.emplace_back(e.last_write_time(ec), e.path());
    }
    if (entries.size() <= kMaxEntries) return;
    std::sort(entries.begin(), entries.end());
    for (size_t i = 0; i + kMaxEntries < entries.size(); ++i) fs::remove(entries[i].second, ec);
}

void Write(const std::string& dir, const fs::path& target, int width, int height, const std::vector<char>& pixels) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string out(kMagic, sizeof kMagic);
    PutWord(out, kFormat);
    PutWord(out, static_cast<std::uint32_t>(width));
    PutWord(out, static_cast<std::uint32_t>(height));
    const size_t bound = ZSTD_compressBound(pixels.size());
    out.resize(kHeader + bound);
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    if (!cctx) return;
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, 1);
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_checksumFlag, 1);
    const size_t n = ZSTD_compress2(cctx, out.data() + kHeader, bound, pixels.data(), pixels.size());
    ZSTD_freeCCtx(cctx);
    if (ZSTD_isError(n)) return;
    out.resize(kHeader + n);
    // Written whole beside its place, then renamed into it: a reader sees a whole entry or none.
    fs::path temp = target;
    temp += ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file.write(out.data(), static_cast<std::streamsize>(out.size())) || !file.flush()) {
            file.close();
            fs::remove(temp, ec);
            return;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) fs::remove(temp, ec);
    Trim(dir);
}

}  // namespace

void SetFolder(const std::string& dir) {
    Flush();
    std::lock_guard lock(mutex);
    folder = dir;
    std::error_code ec;
    if (!dir.empty()) {
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            if (e.path().extension() == ".tmp") fs::remove(e.path(), ec);
        }
    }
}

std::string Folder() {
    std::lock_guard lock(mutex);
    return folder;
}

SDL_Surface* Load(std::string_view path, std::string_view svgBytes, int width, int height) {
    const std::string dir = Folder();
    if (dir.empty() || width <= 0 || height <= 0) return nullptr;
    const fs::path entry = EntryPath(dir, path, svgBytes, width, height);
    std::ifstream in(entry, std::ios::binary);
    if (!in) return nullptr;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() <= kHeader || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0 || GetWord(data.data() + 4) != kFormat)
        return nullptr;
    const std::uint32_t w = GetWord(data.data() + 8), h = GetWord(data.data() + 12);
    if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(width) || h > static_cast<std::uint32_t>(height)) return nullptr;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    const size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (ZSTD_getFrameContentSize(data.data() + kHeader, data.size() - kHeader) != expected) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    if (static_cast<size_t>(s->pitch) != static_cast<size_t>(width) * 4) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    // The frame's checksum is checked as it is decoded: a damaged entry fails here.
    const size_t n = ZSTD_decompress(s->pixels, expected, data.data() + kHeader, data.size() - kHeader);
    if (ZSTD_isError(n) || n != expected) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    // Marked as used: the trim lets the entries least recently used go (a start's first screen
    // stays, however many others come and go).
    std::error_code ec;
    fs::last_write_time(entry, fs::file_time_type::clock::now(), ec);
    return s;
}

void Store(std::string_view path, std::string_view svgBytes, int width, int height, const SDL_Surface* raster) {
    const std::string dir = Folder();
    if (dir.empty() || !raster || raster->format->format != SDL_PIXELFORMAT_RGBA32 || raster->w > width || raster->h > height)
        return;
    const int w = raster->w, h = raster->h;
    std::vector<char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * w * 4, static_cast<const char*>(raster->pixels) + y * raster->pitch,
                    static_cast<size_t>(w) * 4);
    fs::path target = EntryPath(dir, path, svgBytes, width, height);
    std::lock_guard lock(mutex);
    writes.erase(std::remove_if(writes.begin(), writes.end(),
                                [](std::future<void>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }),
                 writes.end());
    writes.push_back(std::async(std::launch::async, [dir, target = std::move(target), w, h, pixels = std::move(pixels)] {
        Write(dir, target, w, h, pixels);
    }));
}

void Flush() {
    std::vector<std::future<void>> pending;
    {
        std::lock_guard lock(mutex);
        pending = std::move(writes);
        writes.clear();
    }
    for (auto& f : pending) f.wait();
}

}  // namespace engine::raster_cache
