// The game started on an empty data folder creates the profile and the bag with the starting
// gift; a second start finds them and gives nothing more.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/platform/ChildProcess.h"
#include "engine/platform/SqliteKeyValueStore.h"
#include "frame/AesEncryption.h"
#include "frame/BuildSettings.h"

namespace fs = std::filesystem;

namespace {

std::string Deciphered(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return frame::AesEncryption::Decrypt(s.str(), frame::BuildSettings::GetString("recordKey"),
                                         frame::BuildSettings::GetString("recordIv"))
        .value_or("<undecipherable>");
}

constexpr const char* kGift = R"({"1":2000,"2":900})";

// Two frames: the profile and the bag are made before the first; 120 (2 s of game time) reach
// the first screen.
int RunGame(const fs::path& dir, const char* frames = "2") {
    engine::platform::ChildProcess game;
    std::string error;
    EXPECT_TRUE(game.Start(LAMPLIGHT_BIN,
                           {LAMPLIGHT_BIN, "--headless", "--frames", frames, "--data-dir", dir.string()}, error))
        << error;
    game.ReadRest();
    return game.Wait();
}

TEST(FirstRunTest, AnEmptyDataFolderGetsTheProfileAndTheStartingBag) {
    fs::path dir = fs::temp_directory_path() / ("lamplight-first-" + std::to_string(std::random_device{}()));
    ASSERT_EQ(RunGame(dir), 0);
    EXPECT_EQ(Deciphered(dir / "DataSaver" / "Bag"), R"({"1":2000,"2":900})");
    EXPECT_NE(Deciphered(dir / "DataSaver" / "Role").find("\"FirstLoginTime\":\""), std::string::npos);
    const std::string role = Deciphered(dir / "DataSaver" / "Role");

    ASSERT_EQ(RunGame(dir), 0);
    EXPECT_EQ(Deciphered(dir / "DataSaver" / "Bag"), R"({"1":2000,"2":900})");
    EXPECT_EQ(Deciphered(dir / "DataSaver" / "Role"), role);
    fs::remove_all(dir);
}

// A first start killed at random moments, up to the first screen. The settings the start-up
// writes reach the store together or not at all (the profile's day mark is the first, the
// install-referrer mark one of the last), the store and the records read back whole, and the
// next start is a whole first or later start: the starting gift is given exactly once.
TEST(FirstRunTest, AFirstStartKilledAnywhereStartsAgainWhole) {
    const fs::path root = fs::temp_directory_path() / ("lamplight-firstkill-" + std::to_string(std::random_device{}()));
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(RunGame(root / "whole", "120"), 0);
    const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::mt19937 random(std::random_device{}());
    std::uniform_real_distribution<double> when(0, whole);
    for (int run = 0; run < 14; ++run) {
        const fs::path dir = root / std::to_string(run);
        const double killAt = when(random);
        SCOPED_TRACE("killed at " + std::to_string(killAt) + " s of " + std::to_string(whole));
        {
            engine::platform::ChildProcess game;
            std::string error;
            ASSERT_TRUE(game.Start(LAMPLIGHT_BIN,
                                   {LAMPLIGHT_BIN, "--headless", "--frames", "120", "--data-dir", dir.string()}, error))
                << error;
            engine::platform::SleepMicroseconds(static_cast<long>(killAt * 1e6));
            game.KillHard();
            game.Wait();
        }
        if (fs::exists(dir / "settings.db")) {
            engine::platform::SqliteKeyValueStore store((dir / "settings.db").string());
            EXPECT_TRUE(store.IsOpen());
            const bool first = store.HasKey("OptionLevel_RecordDay"), last = store.HasKey("install_referrer");
            EXPECT_EQ(first, last) << "the start-up's settings reached the store in part";
        }
        if (fs::exists(dir / "DataSaver" / "Bag")) {
            EXPECT_EQ(Deciphered(dir / "DataSaver" / "Bag"), kGift);
        }
        ASSERT_EQ(RunGame(dir, "120"), 0);
        EXPECT_EQ(Deciphered(dir / "DataSaver" / "Bag"), kGift) << "the gift once";
        EXPECT_NE(Deciphered(dir / "DataSaver" / "Role").find("\"FirstLoginTime\":\""), std::string::npos);
        engine::platform::SqliteKeyValueStore store((dir / "settings.db").string());
        EXPECT_TRUE(store.HasKey("OptionLevel_RecordDay") && store.HasKey("install_referrer"));
        for (const fs::path& folder : {dir, dir / "DataSaver"})
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
    }
    fs::remove_all(root);
}

}  // namespace
