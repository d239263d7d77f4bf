// The raster cache on a real folder: what it keeps reads back pixel for pixel, what it cannot
// trust (damaged, cut, another picture's) reads back as nothing, and a picture's raster through
// the cache is the raster made afresh.
#include "engine/assets/RasterCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"

namespace {

namespace fs = std::filesystem;
namespace rc = engine::raster_cache;

struct CacheFolder {
    fs::path dir = fs::path(::testing::TempDir()) /
                   ("raster-cache-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    CacheFolder() {
        fs::remove_all(dir);
        rc::SetFolder(dir.string());
    }
    ~CacheFolder() {
        rc::SetFolder("");
        fs::remove_all(dir);
    }
    std::vector<fs::path> Entries() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path());
        return out;
    }
};

SDL_Surface* Pattern(int w, int h, std::uint32_t seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* p = static_cast<std::uint32_t*>(s->pixels);
    for (int i = 0; i < w * h; ++i) p[i] = (static_cast<std::uint32_t>(i) * 2654435761u) ^ seed;
    return s;
}

bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch, static_cast<const char*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

TEST(RasterCache, KeepsRastersAndTrustsOnlyWholeCheckedEntries) {
    CacheFolder cache;
    SDL_Surface* raster = Pattern(300, 250, 7);  // asked for 300 x 300: the picture kept its proportions
    rc::Store("Assets/Bg.svg", "<svg one/>", 300, 300, raster);
    rc::Flush();
    ASSERT_EQ(cache.Entries().size(), 1u);
    SDL_Surface* back = rc::Load("Assets/Bg.svg", "<svg one/>", 300, 300);
    EXPECT_TRUE(SamePixels(back, raster));
    SDL_FreeSurface(back);

    // Another picture, other bytes at the same path, another size asked: not this entry.
    EXPECT_EQ(rc::Load("Assets/Other.svg", "<svg one/>", 300, 300), nullptr);
    EXPECT_EQ(rc::Load("Assets/Bg.svg", "<svg two/>", 300, 300), nullptr);
    EXPECT_EQ(rc::Load("Assets/Bg.svg", "<svg one/>", 600, 600), nullptr);

    const fs::path entry = cache.Entries().front();
    std::string bytes;
    {
        std::ifstream in(entry, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* name;
        std::string text;
    };
    std::string flipped = bytes, cut = bytes.substr(0, bytes.size() / 2), magic = bytes, bigger = bytes;
    flipped[bytes.size() - 10] = static_cast<char>(flipped[bytes.size() - 10] ^ 0x20);
    magic[0] = 'X';
    bigger[8] = static_cast<char>(0x2d);  // says 301 wide, more than was asked for
    bigger[9] = static_cast<char>(0x01);
    for (const Case& c : {Case{"a flipped byte", flipped}, Case{"cut short", cut}, Case{"another format", magic},
                          Case{"wider than asked", bigger}, Case{"empty", ""}}) {
        std::ofstream(entry, std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(rc::Load("Assets/Bg.svg", "<svg one/>", 300, 300), nullptr) << c.name;
    }
    SDL_FreeSurface(raster);

    // Off: nothing kept, nothing read.
    rc::SetFolder("");
    SDL_Surface* other = Pattern(256, 256, 9);
    rc::Store("Assets/Bg.svg", "<svg three/>", 256, 256, other);
    rc::Flush();
    EXPECT_EQ(rc::Load("Assets/Bg.svg", "<svg three/>", 256, 256), nullptr);
    SDL_FreeSurface(other);
}

TEST(RasterCache, ARasterThroughTheCacheIsTheRasterMadeAfresh) {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300'>"
        "<defs><linearGradient id='g'><stop offset='0' stop-color='#123'/><stop offset='1' stop-color='#fc8'/></linearGradient></defs>"
        "<rect width='400' height='300' fill='url(#g)'/><circle cx='200' cy='150' r='90' fill='#fff' opacity='0.5'/></svg>";
    std::string error;
    auto Sprite = [&] { return engine::Sprite::Decode("Assets/Bg.svg", engine::Bytes(svg.begin(), svg.end()), error); };
    SDL_Surface* fresh = Sprite()->Rasterise(400, 400, true);  // no cache yet
    ASSERT_NE(fresh, nullptr) << error;

    CacheFolder cache;
    SDL_Surface* made = Sprite()->Rasterise(400, 400, true);
    rc::Flush();
    ASSERT_EQ(cache.Entries().size(), 1u) << "a large raster is kept";
    SDL_Surface* kept = Sprite()->Rasterise(400, 400, true);
    EXPECT_TRUE(SamePixels(made, fresh));
    EXPECT_TRUE(SamePixels(kept, fresh));
    // A damaged entry: the raster is made again, the same.
    std::ofstream(cache.Entries().front(), std::ios::binary | std::ios::trunc) << "LRC1 damaged";
    SDL_Surface* again = Sprite()->Rasterise(400, 400, true);
    EXPECT_TRUE(SamePixels(again, fresh));
    // A small raster (an icon) is not kept, nor one not asked to be (a size in an animation).
    SDL_FreeSurface(Sprite()->Rasterise(64, 64, true));
    SDL_FreeSurface(Sprite()->Rasterise(500, 500));
    rc::Flush();
    EXPECT_EQ(cache.Entries().size(), 1u);
    for (SDL_Surface* s : {fresh, made, kept, again}) SDL_FreeSurface(s);
}

}  // namespace
