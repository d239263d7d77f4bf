// --seed makes a run repeatable: the game's random source (the loading screen's verse, the
// questions, the fly paths, the gift boxes) starts from it, with or without --autoplay. Tools that
// compare pictures of two runs rely on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/platform/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int code = -1;
    std::string output;  // standard output and standard error, as written
};

GameRun Game(const std::vector<std::string>& args) {
    engine::platform::ChildProcess game;
    std::string error;
    std::vector<std::string> argv{LAMPLIGHT_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    GameRun run;
    EXPECT_TRUE(game.Start(LAMPLIGHT_BIN, argv, error, engine::platform::ChildProcess::Output::StdoutAndStderr)) << error;
    run.output = game.ReadRest();
    run.code = game.Wait();
    return run;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lamplight-seed-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // A first start on a fresh data folder, pictured on the loading screen (its verse is a random
    // row of the tips table).
    std::string FirstLoadingScreen(const std::string& name, const std::string& seed) {
        const fs::path png = dir / (name + ".png");
        const GameRun run = Game({"--headless", "--size", "270x480", "--frames", "30", "--seed", seed, "--now",
                              "2026-04-06 09:00:00", "--data-dir", (dir / name).string(), "--screenshot", png.string()});
        EXPECT_EQ(run.code, 0) << run.output;
        return Bytes(png);
    }
    fs::path dir;
};

TEST_F(SeedTest, TwoFirstStartsWithOneSeedDrawTheSameLoadingScreen) {
    const std::string a = FirstLoadingScreen("a", "7");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == FirstLoadingScreen("b", "7")) << "the loading screens of two runs with --seed 7 differ";
}

TEST_F(SeedTest, ABadSeedIsRefusedOnStandardError) {
    for (const char* bad : {"x", "-1", "12ab"}) {
        const GameRun run = Game({"--headless", "--seed", bad, "--data-dir", (dir / "bad").string()});
        EXPECT_EQ(run.code, 2) << bad;
        EXPECT_NE(run.output.find(std::string("lamplight: --seed: a whole number from 0 expected: ") + bad), std::string::npos)
            << bad << ": " << run.output;
    }
}

}  // namespace
