// Kills a process that keeps changing the bag at random moments; after every kill the record
// must read back whole, holding the last acknowledged count or the one being written.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/DataFolder.h"
#include "player/Bag.h"

namespace fs = std::filesystem;

TEST(BagCrashTest, EveryKillLeavesTheOldOrTheNewRecord) {
    constexpr int kKills = 200;
    fs::path dir = fs::temp_directory_path() / ("lamplight-crash-" + std::to_string(std::random_device{}()));
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> pause(0, 12000);  // microseconds the child runs

    int expected = 0;
    long changes = 0;
    int caughtInFlight = 0;  // kills that landed between a write and its acknowledgement
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        engine::platform::ChildProcess child;
        std::string error, line;
        ASSERT_TRUE(child.Start(BAG_CRASH_CHILD, {BAG_CRASH_CHILD, dir.string()}, error)) << error;
        ASSERT_TRUE(child.ReadLine(line));
        ASSERT_EQ(line, "ready " + std::to_string(expected));

        engine::platform::SleepMicroseconds(pause(random));
        child.KillHard();
        std::string rest = child.ReadRest();
        EXPECT_EQ(child.Wait(), -9);

        // Only whole lines were acknowledged; a cut-off last line was not.
        int acknowledged = expected;
        std::istringstream lines(rest.substr(0, rest.rfind('\n') + 1));
        while (std::getline(lines, line)) acknowledged = std::stoi(line);
        changes += acknowledged - expected;

        engine::Context reader;
        reader.Get<engine::platform::DataFolder>().SetPath(dir.string());
        engine::LogCapture log;
        int stored = Bag::Instance().Get(1);
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "")) << "the record did not read back whole";
        ASSERT_TRUE(stored == acknowledged || stored == acknowledged + 1)
            << "stored " << stored << ", acknowledged " << acknowledged;
        if (stored != acknowledged) ++caughtInFlight;
        expected = stored;
    }
    for (const auto& entry : fs::directory_iterator(dir / "DataSaver"))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    std::printf("[ crash ] %d kills, %ld acknowledged changes, %d kills after an unacknowledged write\n",
                kKills, changes, caughtInFlight);
    fs::remove_all(dir);
}
