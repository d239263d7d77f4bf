#pragma once
// A fresh data folder per test, removed afterwards, installed in the given context.
#include <filesystem>
#include <random>
#include <string>

#include "engine/Context.h"
#include "engine/platform/DataFolder.h"

struct TempDataDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("lamplight-test-" + std::to_string(std::random_device{}()));
    explicit TempDataDir(engine::Context& ctx) { Use(ctx); }
    ~TempDataDir() { std::filesystem::remove_all(path); }
    void Use(engine::Context& ctx) const { ctx.Get<engine::platform::DataFolder>().SetPath(path.string()); }
};
