#pragma once
// Assets by the paths the game uses ("Assets/App/Sprite/…"). Where the bytes come from is an
// AssetSource: the source tree in play mode 0, packages later. Loaded assets are shared through
// ref-counted handles (shared_ptr); the store keeps only weak references, so an asset is freed
// when its last handle goes. A Context service.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace engine {

using Bytes = std::vector<std::uint8_t>;

// Read and Exists may be called from several threads at once (layouts are read on workers).
class AssetSource {
public:
    virtual ~AssetSource() = default;
    virtual std::optional<Bytes> Read(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) = 0;
};

// Reads "Assets/…" paths below a folder of the file system.
class FolderAssetSource : public AssetSource {
public:
    explicit FolderAssetSource(std::string root) : root_(std::move(root)) {}
    std::optional<Bytes> Read(const std::string& path) override;
    bool Exists(const std::string& path) override;
    const std::string& Root() const { return root_; }

private:
    std::string Resolve(const std::string& path) const;
    std::string root_;
};

// A picture: PNG (decoded once) or SVG (kept as text, rasterised at the size it is drawn).
class Sprite {
public:
    ~Sprite();
    const std::string& Path() const { return path_; }
    bool IsSvg() const { return svg_; }
    // The picture's own size in pixels (an SVG's declared size).
    int Width() const { return width_; }
    int Height() const { return height_; }
    const Bytes& Data() const { return bytes_; }
    // The decoded picture at its own size, RGBA32 (an SVG is rasterised at first use: drawing
    // rasterises at the drawn size, so most SVGs never need this one).
    SDL_Surface* Surface() const;
    // Alpha 0..1 at normalised coordinates (0,0 bottom-left); 1 outside the picture data.
    float AlphaAt(float u, float v) const;
    // Decodes the picture at the given size (an SVG is rasterised there); the caller frees it.
    // `keep`: a large raster is looked up in and kept in the raster cache (a picture drawn at a
    // steady size; one in a size animation would only fill the cache with passing sizes).
    SDL_Surface* Rasterise(int width, int height, bool keep = false) const;

    static std::shared_ptr<Sprite> Decode(std::string path, Bytes bytes, std::string& error);
    // Sets up the image library's decoders, whose first-use set-up is not thread-safe; called on
    // the main thread before any sprite is decoded on a worker.
    static void PrepareDecoding();

private:
    Sprite() = default;
    std::string path_;
    bool svg_ = false;
    Bytes bytes_;
    int width_ = 0, height_ = 0;
    mutable SDL_Surface* surface_ = nullptr;
    mutable std::atomic<bool> failed_{false};  // rasterising failed (said once)
};

class AssetStore {
public:
    AssetStore();
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    // Not while loads run on other threads.
    void SetSource(std::unique_ptr<AssetSource> source);
    AssetSource& Source() { return *source_; }
    bool Exists(const std::string& path) { return source_->Exists(path); }

    // The loads below may run on any thread (a layout built on a worker loads its sprites).
    // Null (and the reason logged once per path) when missing or undecodable.
    std::shared_ptr<const Bytes> LoadBytes(const std::string& path);
    std::shared_ptr<Sprite> LoadSprite(const std::string& path);
    // An object made from an asset (an animation controller from its text), shared by path while
    // anything holds it; `make` runs when there is none (outside the store's lock) and may give null.
    template <class T, class Make>
    std::shared_ptr<const T> Derived(const std::string& path, Make&& make) {
        {
            std::lock_guard lock(mutex_);
            auto it = derived_.find(path);
            if (it != derived_.end() && it->second.type == std::type_index(typeid(T)))
                if (auto live = it->second.object.lock()) return std::static_pointer_cast<const T>(live);
        }
        std::shared_ptr<const T> made = make();
        if (!made) return nullptr;
        std::lock_guard lock(mutex_);
        Kept& kept = derived_[path];
        if (kept.type == std::type_index(typeid(T)))
            if (auto live = kept.object.lock()) return std::static_pointer_cast<const T>(live);
        kept = {std::type_index(typeid(T)), made};
        return made;
    }

    // Completes on a later frame (posted to the main thread), like a package load.
    void LoadSpriteAsync(const std::string& path, std::function<void(std::shared_ptr<Sprite>)> done);

    // The folder holding "Assets/": LAMPLIGHT_SOURCE_DIR when set, else the first parent of the
    // working folder or of the executable's folder that has one; "." when none has.
    static std::string FindSourceRoot();

private:
    bool FirstReport(const std::string& path);
    std::unique_ptr<AssetSource> source_;
    std::mutex mutex_;  // the maps below
    std::unordered_map<std::string, std::weak_ptr<const Bytes>> bytes_;
    std::unordered_map<std::string, std::weak_ptr<Sprite>> sprites_;
    std::unordered_map<std::string, bool> reported_;
    struct Kept {
        std::type_index type = std::type_index(typeid(void));
        std::weak_ptr<const void> object;
    };
    std::unordered_map<std::string, Kept> derived_;
};

}  // namespace engine
