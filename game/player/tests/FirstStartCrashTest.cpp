// Kills the very first start of the game at random moments while it builds the profile and
// gives the starting gift; the next start must then hold the gift exactly once, whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

#include "analytics/TDAMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/DataFolder.h"
#include "frame/GameManager.h"
#include "player/Bag.h"
#include "player/Role.h"

namespace fs = std::filesystem;

namespace {

struct Discard : engine::platform::AnalyticsTransport {
    void Deliver(const nlohmann::ordered_json&) override {}
};

// Runs one first start in a child; kills it after `killAfter` microseconds past "begin" (< 0:
// lets it finish). Returns the microseconds from "begin" to "done", or -1 when killed first.
long RunChild(const fs::path& dir, long killAfter) {
    engine::platform::ChildProcess child;
    std::string error, line;
    EXPECT_TRUE(child.Start(FIRST_START_CHILD, {FIRST_START_CHILD, dir.string()}, error)) << error;
    EXPECT_TRUE(child.ReadLine(line));
    EXPECT_EQ(line, "begin");
    auto begin = std::chrono::steady_clock::now();
    if (killAfter >= 0) {
        engine::platform::SleepMicroseconds(killAfter);
        child.KillHard();
        std::string rest = child.ReadRest();
        int code = child.Wait();
        if (code == -9 && rest.find("done") == std::string::npos) return -1;
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count();
    }
    EXPECT_TRUE(child.ReadLine(line));
    EXPECT_EQ(line, "done");
    long took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_EQ(child.Wait(), 0);
    return took;
}

}  // namespace

TEST(FirstStartCrashTest, AKilledFirstStartGivesTheGiftExactlyOnce) {
    constexpr int kKills = 220;
    const fs::path root = fs::temp_directory_path() / ("lamplight-firststart-" + std::to_string(std::random_device{}()));
    std::mt19937 random(std::random_device{}());

    // How long building the profile takes here, so the kills spread over it and a little past.
    long window = 0;
    for (int i = 0; i < 3; ++i) {
        fs::path dir = root / ("calibrate-" + std::to_string(i));
        window = std::max(window, RunChild(dir, -1));
    }
    ASSERT_GT(window, 0);
    std::uniform_int_distribution<long> pause(0, window + window / 4);

    int killedInside = 0, giftWithoutMark = 0, nothingYet = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        fs::path dir = root / std::to_string(kill);
        if (RunChild(dir, pause(random)) < 0) ++killedInside;
        const bool bagThere = fs::exists(dir / "DataSaver" / "Bag");
        const bool roleThere = fs::exists(dir / "DataSaver" / "Role");
        if (bagThere && !roleThere) ++giftWithoutMark;
        if (!bagThere) ++nothingYet;

        // The next start, to its end, then one more.
        for (int start = 0; start < 2; ++start) {
            engine::Context next;
            next.Get<engine::platform::DataFolder>().SetPath(dir.string());
            frame::GameManager::Create({});
            TDAMgr::SetTransport(std::make_unique<Discard>());
            engine::LogCapture log;
            Role& role = Role::Instance();
            EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "")) << "a record did not read back whole";
            ASSERT_EQ(Bag::Instance().Get(1), 2000) << "start " << start;
            ASSERT_EQ(Bag::Instance().Get(2), 900) << "start " << start;
            if (start == 1) {
                EXPECT_FALSE(role.IsFirstLogin);
            }
        }
        fs::remove_all(dir);
    }
    std::printf("[ first start ] %d kills over %ld us: %d before done, %d with the gift on disk and no mark, "
                "%d before the gift\n",
                kKills, window, killedInside, giftWithoutMark, nothingYet);
    fs::remove_all(root);
}
