// The asset folder read for real: what is not a readable file (a folder, a missing name) is a
// logged error and yields nothing, never an exception out of the loader.
#include <SDL.h>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/assets/AssetStore.h"
#include "engine/prefab/Prefab.h"

namespace {

namespace fs = std::filesystem;

struct FolderFixture {
    // One folder per test: the tests of this file run side by side.
    fs::path root = fs::path(::testing::TempDir()) /
                    ("asset-folder-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    engine::Context ctx;
    engine::AssetStore& store = ctx.Get<engine::AssetStore>();
    FolderFixture() {
        fs::remove_all(root);
        fs::create_directories(root / "Assets/Folder.prefab");
        fs::create_directories(root / "Assets/Folder.png");
        Write("Assets/Good.prefab", R"({"name": "Good"})");
        Write("Assets/SpriteIsFolder.prefab", R"({"components": [{"type": "Image", "sprite": "Assets/Folder.png"}]})");
        Write("Assets/NestsFolder.prefab", R"({"children": [{"prefab": "Assets/Folder.prefab"}]})");
        store.SetSource(std::make_unique<engine::FolderAssetSource>(root.string()));
    }
    ~FolderFixture() { fs::remove_all(root); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
};

TEST(AssetFolder, WhatIsNotAReadableFileIsALoggedErrorAndNothing) {
    enum class Kind { Layout, Sprite, Bytes };
    struct Case {
        Kind kind;
        const char* path;
        const char* expect;  // part of the logged error
    };
    const Case cases[] = {
        {Kind::Layout, "Assets/Folder.prefab", "Assets/Folder.prefab: layout not found"},
        {Kind::Layout, "Assets/Missing.prefab", "Assets/Missing.prefab: layout not found"},
        {Kind::Layout, "Assets/SpriteIsFolder.prefab", "sprite not found: Assets/Folder.png"},
        {Kind::Layout, "Assets/NestsFolder.prefab", "Assets/Folder.prefab: layout not found"},
        {Kind::Sprite, "Assets/Folder.png", "sprite not found: Assets/Folder.png"},
        {Kind::Sprite, "Assets/Missing.png", "sprite not found: Assets/Missing.png"},
        {Kind::Bytes, "Assets/Folder.prefab", "asset not found: Assets/Folder.prefab"},
        {Kind::Bytes, "Assets", "asset not found: Assets"},
    };
    for (const Case& c : cases) {
        FolderFixture f;
        engine::LogCapture log;
        switch (c.kind) {
            case Kind::Layout: {
                std::string error;
                EXPECT_EQ(f.ctx.Get<engine::PrefabLoader>().Load(c.path, &error), nullptr) << c.path;
                EXPECT_NE(error.find(c.expect), std::string::npos) << "error: " << error;
                break;
            }
            case Kind::Sprite: EXPECT_EQ(f.store.LoadSprite(c.path), nullptr) << c.path; break;
            case Kind::Bytes: EXPECT_EQ(f.store.LoadBytes(c.path), nullptr) << c.path; break;
        }
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.expect)) << c.path << ": expected " << c.expect;
    }
    // The folder source itself: a real file reads whole, the rest reads as none.
    FolderFixture f;
    engine::FolderAssetSource source(f.root.string());
    auto good = source.Read("Assets/Good.prefab");
    ASSERT_TRUE(good);
    EXPECT_EQ(std::string(good->begin(), good->end()), R"({"name": "Good"})");
    EXPECT_FALSE(source.Read("Assets/Folder.png"));
    EXPECT_FALSE(source.Read("../outside.prefab"));
}

#if defined(__SANITIZE_ADDRESS__)
struct LeakOfTheRasteriser {
    LeakOfTheRasteriser() { __lsan_disable(); }
    ~LeakOfTheRasteriser() { __lsan_enable(); }
};
#else
struct LeakOfTheRasteriser {
    LeakOfTheRasteriser() {}
};
#endif

// SVGs are read for their size when loaded and parsed at their first raster. One the rasteriser
// cannot make a picture of (its only <svg> tag inside a comment) gives no raster, and is said once
// however often it is drawn; a good one beside it is unharmed.
TEST(AssetFolder, SvgThatCannotBeRasterisedIsReportedOnceAndDrawsNothing) {
    FolderFixture f;
    f.Write("Assets/Hidden.svg", "<!-- <svg width='8' height='8'> -->");
    f.Write("Assets/Good.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='8' fill='#fff'/></svg>");
    engine::LogCapture log;
    auto hidden = f.store.LoadSprite("Assets/Hidden.svg");
    auto good = f.store.LoadSprite("Assets/Good.svg");
    ASSERT_TRUE(hidden && good);
    EXPECT_EQ(hidden->Width(), 8);
    {
        // SDL_image keeps the parsed picture of one it refuses (16 bytes): one more reason to try once.
        LeakOfTheRasteriser allowed;
        for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(hidden->Rasterise(8, 8), nullptr);
    }
    SDL_Surface* raster = good->Rasterise(8, 8);
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->w, 8);
    SDL_FreeSurface(raster);
    int said = 0;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error && line.text.find("cannot decode Assets/Hidden.svg") != std::string::npos) ++said;
    EXPECT_EQ(said, 1);
}

}  // namespace
