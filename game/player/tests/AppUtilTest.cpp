/*
 * Checks the box reward, the first-day test, the per-run counters and the unpacking of a banner
 * archive against a real bag, profile and settings store. The fixture's Restart stands for a new
 * process at a given time, and SetNow moves the clock within one. What is kept only in memory must
 * be gone after a restart, while what went to the settings store must still be there.
 */
#include "player/AppUtil.h"

#include <zip.h>

#include <algorithm>

#include "PlayerFixture.h"
#include "engine/platform/SettingsStore.h"
#include "frame/BaseUtil.h"
#include "player/Bag.h"
#include "player/Role.h"

namespace {

using AppUtilTest = PlayerTest;

TEST_F(AppUtilTest, BoxRewardFollowsTheCoinAndGemThresholds) {
    struct Case {
        int coins, gems;
        int id;
        std::vector<int> counts;
        int lev10Id, lev10Count;
    } cases[] = {
        {0, 0, 1, {500, 800, 1000}, 1, 1000},    {1000, 500, 1, {500, 800, 1000}, 1, 1000},
        {1001, 200, 2, {100, 120, 150}, 2, 200}, {1001, 0, 2, {100, 120, 150}, 2, 200},
        {1001, 201, 1, {60, 80, 100}, 2, 60},
    };
    for (const auto& c : cases) {
        Bag::Instance().Set(1, c.coins);
        Bag::Instance().Set(2, c.gems);
        AppUtil::BoxReward r = AppUtil::GetBoxReward();
        EXPECT_EQ(r.id, c.id) << c.coins << "/" << c.gems;
        // The amounts arrive shuffled, so they are sorted before the comparison.
        std::vector<int> sorted = r.counts;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, c.counts) << c.coins << "/" << c.gems;
        EXPECT_EQ(r.lev10Id, c.lev10Id);
        EXPECT_EQ(r.lev10Count, c.lev10Count);
    }
}

TEST_F(AppUtilTest, BoxAmountsAreShuffled) {
    // A fixed seed makes the draws the same in every run, so the test cannot fail by chance.
    frame::BaseUtil::SetRandomSeed(7);
    // With no coins each draw takes the same reward case, so two results can differ only in their
    // order.
    Bag::Instance().Set(1, 0);
    std::vector<std::vector<int>> orders;
    for (int i = 0; i < 60; ++i) {
        auto counts = AppUtil::GetBoxReward().counts;
        if (std::find(orders.begin(), orders.end(), counts) == orders.end()) orders.push_back(counts);
    }
    EXPECT_GT(orders.size(), 1u);  // 60 draws all in one order would mean no shuffle
}

TEST_F(AppUtilTest, TheFirstDayIsTheInstallDateWhateverTheHour) {
    Restart("2026-12-29 00:00:01");
    // Builds the profile now, so the first-login time is recorded before the clock moves on.
    Role::Instance();
    struct Case {
        const char* now;
        bool firstDay;
    } cases[] = {{"2026-12-29 00:00:01", true},
                 {"2026-12-29 23:59:59", true},
                 {"2026-12-30 00:00:00", false},
                 {"2027-12-29 12:00:00", false}};
    for (const auto& c : cases) {
        SetNow(c.now);
        EXPECT_EQ(AppUtil::IsFirstDay(), c.firstDay) << c.now;
    }
}

TEST_F(AppUtilTest, PerRunCountersStartAtZeroInEveryProcess) {
    AppUtil::SetLvAdRewardTimes(2);
    AppUtil::SetShowIntInEnterBattleTag("rv_result");
    EXPECT_EQ(AppUtil::LvAdRewardTimes(), 2);
    Restart("2026-12-29 10:01:00");
    EXPECT_EQ(AppUtil::LvAdRewardTimes(), 0);
    EXPECT_EQ(AppUtil::LvEndAdRewardTimes(), 0);
    EXPECT_EQ(AppUtil::ShowIntInEnterBattleTag(), "");
}

TEST_F(AppUtilTest, BannerArchiveProgressLivesInTheSettingsStore) {
    // A downloaded archive (key set, file in the data folder) is unpacked without a download,
    // and the unpacked key survives a restart of the process.
    std::filesystem::create_directories(dir);
    int err = 0;
    zip_t* z = zip_open((dir / "QueBanner5.zip").string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    // libzip does not copy this buffer and reads it only in zip_close, so it must live until then;
    // the size passed below leaves out the terminating zero.
    static const char picture[] = "png-401";
    zip_file_add(z, "5/401.png", zip_source_buffer(z, picture, sizeof picture - 1, 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    engine::SettingsStore::SetInt("QueBanner5Zip", 1);
    process->Routines().Start(AppUtil::DownloadQueBanner(5));
    // The routine advances with the frames, so it gets up to 20 of them and the loop ends early
    // once the unpacked key is set.
    for (int i = 0; i < 20 && engine::SettingsStore::GetInt("QueBanner5Unzip") != 1; ++i) {
        process->Frame().RunFrame(1.0 / 60);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "QueBanner/5/401.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "QueBanner5.zip"));
    Restart("2026-12-29 11:00:00");
    EXPECT_EQ(engine::SettingsStore::GetInt("QueBanner5Unzip"), 1);
}

}  // namespace
