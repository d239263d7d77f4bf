// The game started on an empty data folder creates the profile and the bag with the starting
// gift; a second start finds them and gives nothing more.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/platform/ChildProcess.h"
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

int RunGame(const fs::path& dir) {
    engine::platform::ChildProcess game;
    std::string error;
    EXPECT_TRUE(game.Start(LAMPLIGHT_BIN,
                           {LAMPLIGHT_BIN, "--headless", "--frames", "2", "--data-dir", dir.string()}, error))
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

}  // namespace
