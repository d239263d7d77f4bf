#include "player/Role.h"

#include "PlayerFixture.h"
#include "audio/SoundMgr.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/Time.h"
#include "player/Bag.h"

using engine::SettingsStore;

namespace {

using RoleTest = PlayerTest;

TEST_F(RoleTest, AFreshInstallStartsWithTheGiftAndTheMusicOff) {
    Role& role = Role::Instance();
    EXPECT_TRUE(role.IsFirstLogin);
    EXPECT_EQ(role.CurLv(), 1);
    EXPECT_EQ(role.CurLvWinStreak(), 0);
    EXPECT_EQ(role.PrayId(), 1);
    EXPECT_EQ(role.CurOptionLevel(), Role::OptionLevel::Low);
    EXPECT_TRUE(role.HaveHeart());
    EXPECT_EQ(role.GetHeartRestoreRemainTime(), 0);
    EXPECT_FALSE(role.GetAutoEnterBattle());
    EXPECT_EQ(Bag::Instance().Get(1), 2000);
    EXPECT_EQ(Bag::Instance().Get(2), 900);
    EXPECT_FLOAT_EQ(SoundMgr::BGMVolume(), 0.f);
    EXPECT_EQ(RecordJson("Bag"), R"({"1":2000,"2":900})");
    EXPECT_EQ(RecordJson("Role"), R"({"FirstLoginTime":"2026-12-29T10:00:00.0000000+08:00"})");
    EXPECT_EQ(TDAMgr::UserProperties().dump(), R"({"coin_num":2000,"gem_num":900})");
    EXPECT_EQ(SettingsStore::GetString("OptionLevel_RecordDay"), "20261229");
}

TEST_F(RoleTest, ALaterStartKeepsTheFirstLoginAndGivesNoSecondGift) {
    Role::Instance();
    Bag::Instance().Change(1, -1500);
    Restart("2027-01-02 09:00:00");
    Role& role = Role::Instance();
    EXPECT_FALSE(role.IsFirstLogin);
    EXPECT_EQ(engine::Clock::DateKey(engine::platform::ToLocal(role.FirstLoginTime)), "20261229");
    EXPECT_EQ(Bag::Instance().Get(1), 500);
}

// The first start dies, or its disk fails, at each point between the gift and its mark: the next
// start gives the gift only if it is not on disk yet, so it arrives whole and exactly once.
TEST_F(RoleTest, TheStartingGiftArrivesExactlyOnceWhateverStopsTheFirstStart) {
    struct Case {
        const char* name;
        bool bagOnDisk;      // the first start died after the gift's save
        bool giftSaveFails;  // the disk was full during the gift
        bool bagUnreadable;  // the bag could not be read at the first start
    };
    const Case cases[] = {
        {"nothing written yet", false, false, false},
        {"died after the gift, before the mark", true, false, false},
        {"the gift could not be saved", false, true, false},
        {"the bag could not be read", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        Restart("2026-12-29 10:00:00");
        if (c.bagOnDisk) {
            Bag::Instance().Change({{1, 2000}, {2, 900}});
            Restart("2026-12-29 10:00:05");
        }
        if (c.giftSaveFails) engine::platform::SetWriteLimitForTests(4);
        if (c.bagUnreadable) {
            Bag::Instance().Change({{1, 2000}, {2, 900}});  // a bag from before, whose read will fail
            Bag::Instance().Change(1, 34);
            Restart("2026-12-29 10:00:05");
            engine::platform::SetReadFailureForTests(EMFILE);
        }
        {
            Role& role = Role::Instance();
            EXPECT_TRUE(role.IsFirstLogin);
        }
        engine::platform::SetWriteLimitForTests(std::nullopt);
        engine::platform::SetReadFailureForTests(std::nullopt);
        const bool marked = RecordJson("Role").find("FirstLoginTime") != std::string::npos;
        EXPECT_EQ(marked, !c.giftSaveFails && !c.bagUnreadable);

        Restart("2026-12-30 10:00:00");  // the next start completes whatever was left
        Role& role = Role::Instance();
        EXPECT_EQ(role.IsFirstLogin, !marked);
        EXPECT_EQ(Bag::Instance().Get(1), c.bagUnreadable ? 2034 : 2000);
        EXPECT_EQ(Bag::Instance().Get(2), 900);
        EXPECT_NE(RecordJson("Role").find("FirstLoginTime"), std::string::npos);
        Restart("2026-12-31 10:00:00");
        EXPECT_FALSE(Role::Instance().IsFirstLogin);
        EXPECT_EQ(Bag::Instance().Get(1), c.bagUnreadable ? 2034 : 2000);
    }
}

// A profile that cannot be read now is no first start: no gift, and the file is not replaced.
TEST_F(RoleTest, AnUnreadableProfileGivesNoGiftAndIsKept) {
    Role::Instance().SetCurLv(12);
    const std::string before = RecordJson("Role");
    Restart("2026-12-30 10:00:00");
    engine::platform::SetReadFailureForTests(EACCES);
    Role& role = Role::Instance();
    engine::platform::SetReadFailureForTests(std::nullopt);
    EXPECT_FALSE(role.IsFirstLogin);
    EXPECT_EQ(Bag::Instance().Get(1), 2000);
    role.SetCurLv(2);  // refused: it would replace level 12 with a fresh profile
    EXPECT_EQ(RecordJson("Role"), before);
    Restart("2026-12-31 10:00:00");
    EXPECT_EQ(Role::Instance().CurLv(), 12);
}

TEST_F(RoleTest, TheHeartComesBackAfterExactly10800Seconds) {
    Role& role = Role::Instance();
    int broadcasts = 0;
    role.eventCenter.AddListener<Role::HeartChangeData>(frame::EventCallback<Role::HeartChangeData>::Keyed(
        this, [&](const Role::HeartChangeData&) { ++broadcasts; }));
    role.UseHeart();
    EXPECT_EQ(broadcasts, 1);
    EXPECT_FALSE(role.HaveHeart());
    EXPECT_EQ(role.GetHeartRestoreRemainTime(), 10800);

    struct Step {
        const char* now;
        bool have;
        int remain;
    } steps[] = {{"2026-12-29 12:59:59", false, 1},
                 {"2026-12-29 13:00:00", true, 0},
                 {"2026-12-30 13:00:00", true, 0}};
    for (const auto& s : steps) {
        SetNow(s.now);
        EXPECT_EQ(role.HaveHeart(), s.have) << s.now;
        EXPECT_EQ(role.GetHeartRestoreRemainTime(), s.remain) << s.now;
    }
}

// The countdown and the heart agree at every instant, fractions of a second included: it never
// shows 00:00:00 while the heart is still missing.
TEST_F(RoleTest, TheCountdownIsZeroExactlyWhenTheHeartIsBack) {
    Role& role = Role::Instance();
    process->Frame().RunFrame(0.3);  // the use falls between two whole seconds
    role.UseHeart();
    const auto used = process->GetClock().Now();
    struct Case {
        double elapsed;
        bool have;
        int remain;
    };
    const Case cases[] = {
        {0.0, false, 10800},     {0.25, false, 10800},  {0.999, false, 10800}, {1.0, false, 10799},
        {10799.0, false, 1},     {10799.5, false, 1},   {10799.99, false, 1},  {10800.0, true, 0},
        {10800.4, true, 0},      {-0.5, false, 10801},  // the clock set back half a second
        {-3600.0, false, 14400},
    };
    for (const Case& c : cases) {
        process->GetClock().SetNow(used + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                              std::chrono::duration<double>(c.elapsed)));
        EXPECT_EQ(role.HaveHeart(), c.have) << c.elapsed;
        EXPECT_EQ(role.GetHeartRestoreRemainTime(), c.remain) << c.elapsed;
        EXPECT_EQ(role.GetHeartRestoreRemainTime() == 0, role.HaveHeart()) << c.elapsed;
    }
}

// In a window the clock is the device's, running between two reads.
TEST_F(RoleTest, RightAfterUsingTheHeartOnARealClockThreeHoursRemain) {
    process->GetClock().SetVirtual(false);
    Role& role = Role::Instance();
    role.UseHeart();
    EXPECT_FALSE(role.HaveHeart());
    EXPECT_EQ(role.GetHeartRestoreRemainTime(), 10800);
}

// A record written by hand (or damaged) with a date the clock cannot hold reads as no date; one
// centuries away is counted in seconds without overflowing.
TEST_F(RoleTest, StoredDatesFarAwayOrOutsideTheClocksRangeDoNotOverflow) {
    struct Case {
        const char* date;
        bool have;
        int remain;
    };
    const Case cases[] = {
        {"9999-12-31T23:59:59.9999999+14:00", true, 0},  // not a date the clock holds: never used
        {"0001-01-01T00:00:00.0000000-14:00", true, 0},
        {"2262-04-12T00:00:00.0000000+00:00", true, 0},
        {"1700-01-01T00:00:00.0000000+00:00", true, 0},  // long ago
        {"2200-12-31T23:59:59.0000000-14:00", false, INT32_MAX},  // far ahead: as a clock set back
    };
    for (const Case& c : cases) {
        Role::Instance().SetData("LastUseHeartTime", std::string(c.date));
        Role& role = Role::Instance();
        EXPECT_EQ(role.HaveHeart(), c.have) << c.date;
        EXPECT_EQ(role.GetHeartRestoreRemainTime(), c.remain) << c.date;
    }
}

TEST_F(RoleTest, TheRestoreTickAnnouncesTheHeartOnceAndSleeps) {
    Role& role = Role::Instance();
    EXPECT_TRUE(role.heartRestoreTimer->IsPause());
    role.UseHeart();
    int broadcasts = 0;
    role.eventCenter.AddListener<Role::HeartChangeData>(frame::EventCallback<Role::HeartChangeData>::Keyed(
        this, [&](const Role::HeartChangeData&) { ++broadcasts; }));
    process->Frame().RunFrames(5, 1.0);
    EXPECT_EQ(broadcasts, 0);
    SetNow("2026-12-29 12:59:59");
    process->Frame().RunFrames(2, 1.0);  // the clock runs on with the frames past 13:00:00
    EXPECT_EQ(broadcasts, 1);
    EXPECT_TRUE(role.heartRestoreTimer->IsPause());
    process->Frame().RunFrames(5, 1.0);
    EXPECT_EQ(broadcasts, 1);
}

TEST_F(RoleTest, AClockSetBackDelaysTheHeartUntilTheClockHasRunTheFullTime) {
    Role::Instance().UseHeart();
    Restart("2026-12-29 09:58:20");  // 100 s before the use
    Role& role = Role::Instance();
    EXPECT_FALSE(role.HaveHeart());
    EXPECT_EQ(role.GetHeartRestoreRemainTime(), 10900);
    SetNow("2026-12-29 12:59:59");
    EXPECT_FALSE(role.HaveHeart());
    SetNow("2026-12-29 13:00:00");
    EXPECT_TRUE(role.HaveHeart());
}

TEST_F(RoleTest, WinningALevelAdvancesTheStreakAndTheBoxCycle) {
    Role& role = Role::Instance();
    const int expected[] = {1, 2, 3, 3, 1, 2};
    for (int won = 0; won < 6; ++won) {
        EXPECT_EQ(role.CurLvWinStreak(), won);
        EXPECT_EQ(role.GetCurBoxQuality(), expected[won]) << "streak " << won;
        role.SetCurLv(role.CurLv() + 1);
    }
    EXPECT_EQ(role.CurLv(), 7);
    EXPECT_EQ(TDAMgr::UserProperties()["level_max"], 7);
    role.SetCurLvWinStreak(-1);  // never produced by the game; must not index outside the cycle
    EXPECT_EQ(role.GetCurBoxQuality(), 3);
}

TEST_F(RoleTest, DifficultyStepsStopAtTheEnds) {
    Role& role = Role::Instance();
    SettingsStore::SetInt("OptionLevel_LinkWinTimes", 4);
    role.ReduceOptionLevel();
    EXPECT_EQ(role.CurOptionLevel(), Role::OptionLevel::Low);
    EXPECT_EQ(SettingsStore::GetInt("OptionLevel_LinkWinTimes", -1), 0);
    role.AddOptionLevel();
    role.AddOptionLevel();
    role.AddOptionLevel();
    EXPECT_EQ(role.CurOptionLevel(), Role::OptionLevel::High);
    EXPECT_EQ(TDAMgr::UserProperties()["userlevel"], 2);
    role.SetPrayId(4);
    EXPECT_EQ(TDAMgr::UserProperties()["pray_id"], 4);
    Restart("2026-12-29 11:00:00");
    EXPECT_EQ(Role::Instance().CurOptionLevel(), Role::OptionLevel::High);  // same day: no step-down
    EXPECT_EQ(Role::Instance().PrayId(), 4);
}

TEST_F(RoleTest, TheDailyStepDownRunsOncePerNewLocalDate) {
    Role::Instance().SetCurOptionLevel(Role::OptionLevel::High);
    SettingsStore::SetInt("OptionLevel_LinkWinTimes", 2);
    struct Start {
        const char* now;
        Role::OptionLevel level;
    } starts[] = {
        {"2026-12-29 23:59:59", Role::OptionLevel::High},    // same day
        {"2026-12-30 00:00:00", Role::OptionLevel::Medium},  // past midnight
        {"2026-12-30 18:00:00", Role::OptionLevel::Medium},
        {"2027-01-05 08:00:00", Role::OptionLevel::Low},  // days skipped count once
        {"2027-01-05 09:00:00", Role::OptionLevel::Low},
    };
    for (const auto& s : starts) {
        Restart(s.now);
        EXPECT_EQ(Role::Instance().CurOptionLevel(), s.level) << s.now;
    }
    EXPECT_EQ(SettingsStore::GetString("OptionLevel_RecordDay"), "20270105");
    EXPECT_EQ(SettingsStore::GetInt("OptionLevel_LinkWinTimes", -1), 0);
}

TEST_F(RoleTest, PlayedTimesAreCountedPerLevelAndFlagsPersist) {
    Role& role = Role::Instance();
    role.SetCurLv(5);
    role.AddCurLvPlayedTimes();
    role.AddCurLvPlayedTimes();
    EXPECT_EQ(SettingsStore::GetInt("CurLvPlayedTimes_5"), 2);
    EXPECT_EQ(role.GetCurLvPlayedTimes(), 2);
    role.SetCurLv(6);
    EXPECT_EQ(role.GetCurLvPlayedTimes(), 0);
    role.SetAutoEnterBattle(true);
    Restart("2026-12-29 10:05:00");
    EXPECT_TRUE(Role::Instance().GetAutoEnterBattle());
    EXPECT_EQ(Role::Instance().CurLv(), 6);
    EXPECT_EQ(Role::Instance().CurLvWinStreak(), 2);
}

}  // namespace
