/*
 * Turns asset paths into shared bytes and sprites. AssetStore gets the bytes from its source, has
 * Sprite::Decode make a picture of them and remembers both through weak references, so an asset
 * lives while its users hold it and is read again after that. An SVG that declares its pixel size
 * is not parsed at load, so a broken one may fail only at its first use. The mutex guards the maps
 * but is not held while reading or decoding: two threads may load one path, and the first result
 * stored is shared.
 */
#include "engine/assets/AssetStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <filesystem>
#include <fstream>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/assets/RasterCache.h"
#include "engine/scene/World.h"

namespace engine {

namespace fs = std::filesystem;

// Returns an empty string for a refused path. "ui/a.png" is joined to root_; "ui/../a.png" is
// refused although it would end up inside.
std::string FolderAssetSource::Resolve(const std::string& path) const {
    // Only relative paths without ".." segments stay inside the asset folder.
    fs::path p(path);
    // Joining an absolute path with / would also drop root_ altogether.
    if (p.is_absolute()) return {};
    for (auto& seg : p)
        if (seg == "..") return {};
    return (fs::path(root_) / p).string();
}

std::optional<Bytes> FolderAssetSource::Read(const std::string& path) {
    std::string full = Resolve(path);
    if (full.empty()) return std::nullopt;
    // Only a plain file is an asset: reading a folder fails (and the stream throws on it), and a
    // device may never end. Whatever cannot be read yields none; the caller logs it.
    std::error_code ec;
    if (!fs::is_regular_file(full, ec)) return std::nullopt;
    const auto size = fs::file_size(full, ec);
    if (ec) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    Bytes data(static_cast<size_t>(size));
    try {
        in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // A file that shrank after its size was taken comes up short and counts as unreadable, so a
    // caller never gets a partly filled buffer.
    if (in.bad() || static_cast<uintmax_t>(in.gcount()) != size) return std::nullopt;
    return data;
}

bool FolderAssetSource::Exists(const std::string& path) {
    std::string full = Resolve(path);
    std::error_code ec;
    return !full.empty() && fs::is_regular_file(full, ec);
}

Sprite::~Sprite() {
    if (surface_) SDL_FreeSurface(surface_);
}

// Takes the surface over: it is either returned as it is or freed after conversion, so callers may
// use only the result, which is null if the conversion fails.
static SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

namespace {

// The pixel size an SVG declares on its root element (width="540" height="960", optionally
// "px"), or none when it says it otherwise (units, percentages, only a viewBox).
std::optional<std::pair<int, int>> DeclaredSvgSize(const Bytes& bytes) {
    // Only the first 4096 bytes are searched. A root tag that does not end within them counts as
    // undeclared, and Decode then parses the file for its size.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), std::min<size_t>(bytes.size(), 4096));
    const size_t open = text.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = text.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = text.substr(open, close - open);
    auto attribute = [&tag](std::string_view name) -> std::optional<int> {
        for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
            // The name must follow white space, so the "width" inside "stroke-width" is passed
            // over.
            if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
            size_t v = at + name.size();
            if (v + 1 >= tag.size() || tag[v] != '=' || (tag[v + 1] != '"' && tag[v + 1] != '\'')) continue;
            const char quote = tag[v + 1];
            const size_t end = tag.find(quote, v + 2);
            if (end == std::string_view::npos) return std::nullopt;
            std::string_view value = tag.substr(v + 2, end - v - 2);
            // "540px" and "540" both give 540, while "50%", "12.5" and "0" give none, because the
            // whole value must be a positive integer.
            if (value.size() > 2 && value.substr(value.size() - 2) == "px") value.remove_suffix(2);
            int n = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || p != value.data() + value.size() || n <= 0) return std::nullopt;
            return n;
        }
        return std::nullopt;
    };
    auto w = attribute("width"), h = attribute("height");
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

}  // namespace

SDL_Surface* Sprite::Surface() const {
    // An SVG whose size was declared is first parsed here, at its own size. If that fails surface_
    // stays null, which callers must test for.
    if (!surface_ && svg_) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
        surface_ = ToRgba(IMG_LoadSVG_RW(rw));
        SDL_RWclose(rw);
    }
    return surface_;
}

// The PNG reader calls IMG_Init before each use, and that changes a plain global. Once this has
// succeeded, those later calls have nothing left to write, so it belongs before decoding on
// several threads.
void Sprite::PrepareDecoding() { IMG_Init(IMG_INIT_PNG); }

std::shared_ptr<Sprite> Sprite::Decode(std::string path, Bytes bytes, std::string& error) {
    std::shared_ptr<Sprite> s(new Sprite);
    s->path_ = std::move(path);
    s->bytes_ = std::move(bytes);
    std::string lower = s->path_;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // SVG is recognised by the file name in any letter case, PNG by its content.
    s->svg_ = lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".svg") == 0;
    if (s->svg_) {
        if (auto size = DeclaredSvgSize(s->bytes_)) {
            // Not parsed here: the rasteriser takes any file with a whole <svg> start tag (it skips
            // what it cannot read), so a parse now would only double the one the first draw does.
            s->width_ = size->first;
            s->height_ = size->second;
            return s;
        }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(s->bytes_.data(), static_cast<int>(s->bytes_.size()));
    // Pictures are SVG or PNG; the build carries no reader for any other format.
    const bool png = !s->svg_ && IMG_isPNG(rw);
    SDL_Surface* surf = s->svg_ ? IMG_LoadSVG_RW(rw) : png ? IMG_LoadPNG_RW(rw) : nullptr;
    // The loaders leave the stream open. bytes_ must stay in place until here, because the stream
    // reads it without copying.
    SDL_RWclose(rw);
    surf = ToRgba(surf);
    if (!surf) {
        error = "cannot decode " + s->path_ + ": " + (s->svg_ || png ? IMG_GetError() : "neither SVG nor PNG");
        return nullptr;
    }
    s->surface_ = surf;
    s->width_ = surf->w;
    s->height_ = surf->h;
    return s;
}

// The caller owns the surface returned and must free it. A PNG, or a size that is not positive,
// gives a copy at the picture's own size; otherwise the SVG is drawn for the size asked.
SDL_Surface* Sprite::Rasterise(int width, int height, bool keep) const {
    if (!svg_ || width <= 0 || height <= 0) {
        if (!Surface()) return nullptr;
        return SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
    }
    if (failed_) return nullptr;
    const std::string_view text(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
    // The disk cache is used only if the caller asks for it and the area reaches kMinPixels;
    // smaller pictures are drawn anew.
    const bool large = keep && static_cast<long>(width) * height >= raster_cache::kMinPixels;
    // Null means no usable entry, and drawing goes on as if there were no cache.
    if (large)
        if (SDL_Surface* kept = raster_cache::Load(path_, text, width, height)) return kept;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    SDL_Surface* surf = ToRgba(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    // Said once: the picture stays undrawn, and a draw each frame does not try again.
    if (!surf && !failed_.exchange(true)) Log::Error("cannot decode " + path_ + ": " + IMG_GetError());
    // Store copies the pixels before it returns, so the caller may change or free surf while the
    // write is still running.
    if (surf && large) raster_cache::Store(path_, text, width, height, surf);
    return surf;
}

// A point outside 0 to 1, or a picture that cannot be decoded, counts as opaque.
float Sprite::AlphaAt(float u, float v) const {
    if (u < 0 || v < 0 || u > 1 || v > 1 || !Surface()) return 1;
    int x = std::min(surface_->w - 1, static_cast<int>(u * surface_->w));
    // v runs upwards but rows run down from the top: at a height of 100, v = 1 gives row 0, and v
    // = 0 gives 100, which is held to 99.
    int y = std::min(surface_->h - 1, static_cast<int>((1 - v) * surface_->h));
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    // RGBA32 names the order of bytes in memory, so alpha is the fourth byte on any machine.
    return row[x * 4 + 3] / 255.f;
}

AssetStore::AssetStore() {
    // The world must outlive the store: loaded layouts keep template objects registered there.
    if (Context::HasCurrent()) Context::Current().Get<World>();
    source_ = std::make_unique<FolderAssetSource>(FindSourceRoot());
}

AssetStore::~AssetStore() = default;

// Sprites and bytes already handed out stay valid; later loads use the new source, and a missing
// path may be logged again. source_ is replaced outside the mutex and loads read it without
// locking, so no other thread may be loading meanwhile.
void AssetStore::SetSource(std::unique_ptr<AssetSource> source) {
    source_ = std::move(source);
    std::lock_guard lock(mutex_);
    bytes_.clear();
    sprites_.clear();
    reported_.clear();
    derived_.clear();
}

bool AssetStore::FirstReport(const std::string& path) {
    std::lock_guard lock(mutex_);
    // A path not seen before starts as false, so only the first call for it returns true.
    return !std::exchange(reported_[path], true);
}

std::shared_ptr<const Bytes> AssetStore::LoadBytes(const std::string& path) {
    {
        // Locked for the lookup only, so a slow read does not hold up other threads.
        std::lock_guard lock(mutex_);
        if (auto live = bytes_[path].lock()) return live;
    }
    auto data = source_->Read(path);
    if (!data) {
        if (FirstReport(path)) Log::Error("asset not found: " + path);
        return nullptr;
    }
    auto shared = std::make_shared<const Bytes>(std::move(*data));
    std::lock_guard lock(mutex_);
    // Two threads may read the same asset at once: the first one stored is the one kept.
    if (auto live = bytes_[path].lock()) return live;
    bytes_[path] = shared;
    return shared;
}

std::shared_ptr<Sprite> AssetStore::LoadSprite(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        if (auto live = sprites_[path].lock()) return live;
    }
    auto data = source_->Read(path);
    if (!data) {
        if (FirstReport(path)) Log::Error("sprite not found: " + path);
        return nullptr;
    }
    std::string error;
    auto sprite = Sprite::Decode(path, std::move(*data), error);
    if (!sprite) {
        if (FirstReport(path)) Log::Error(error);
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    // Another thread may have stored this sprite meanwhile; its copy is returned and this one
    // dropped, so users share one.
    if (auto live = sprites_[path].lock()) return live;
    sprites_[path] = sprite;
    return sprite;
}

void AssetStore::LoadSpriteAsync(const std::string& path, std::function<void(std::shared_ptr<Sprite>)> done) {
    // The load itself runs on the main thread, when the queue is drained, and done gets null if it
    // fails. The store must outlive the queued work, which holds a plain pointer to it.
    Context::Current().MainThread().Post([this, path, done = std::move(done)] { done(LoadSprite(path)); });
}

// A non-empty environment variable wins unchecked. Otherwise each parent folder is tried, from the
// working directory and then from the program's folder, until one holds Assets/App; "." is the
// last resort.
std::string AssetStore::FindSourceRoot() {
    if (const char* env = std::getenv("LAMPLIGHT_SOURCE_DIR"); env && *env) return env;
    std::vector<fs::path> starts;
    std::error_code ec;
    starts.push_back(fs::current_path(ec));
    if (char* base = SDL_GetBasePath()) {
        starts.emplace_back(base);
        SDL_free(base);
    }
    for (auto start : starts) {
        for (fs::path p = start; !p.empty(); p = p.parent_path()) {
            if (fs::is_directory(p / "Assets" / "App", ec)) return p.string();
            // The parent of a root folder is itself, so without this the walk would never end.
            if (p == p.parent_path()) break;
        }
    }
    return ".";
}

}  // namespace engine
