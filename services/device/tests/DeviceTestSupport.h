#pragma once
#include <filesystem>
#include <random>
#include <string>

#include "engine/Context.h"
#include "engine/platform/DataFolder.h"
#include "frame/GameManager.h"

namespace devicetest {

struct DataDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("lamplight-device-" + std::to_string(std::random_device{}()));
    ~DataDir() { std::filesystem::remove_all(path); }
};

// A fresh process state over a data folder, on a virtual clock at the given local time.
struct Game {
    engine::Context ctx;
    explicit Game(const DataDir& dir, const std::string& now = "2026-12-29 21:30:00") {
        ctx.GetClock().SetVirtual(true);
        ctx.Get<engine::platform::DataFolder>().SetPath(dir.path.string());
        frame::GameManager::Create({});
        SetNow(now);
    }
    void SetNow(const std::string& now) {
        if (!ctx.GetClock().SetNowFromText(now)) throw std::runtime_error("bad time " + now);
    }
    void Frames(int n = 1) { ctx.Frame().RunFrames(n, 1.0 / 60); }
};

}  // namespace devicetest
