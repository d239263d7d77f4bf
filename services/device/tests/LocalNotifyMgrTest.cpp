/*
 * Checks the reminder schedule from the bare list up to the file on disk. The first tests call
 * GetLocalNotifyList with a chosen moment and need no game. The later ones build a Game over a
 * temporary folder, install a Desktop as the notification service, and then move the virtual clock
 * and the focus to see when the schedule is rebuilt. Whether it was rebuilt is read from the
 * captured log, the stored FirstLocalNotifyFireTime and the pending reminders. Each test sets the
 * time zone first, since the local times and offsets it expects depend on it.
 */
#include "device/LocalNotifyMgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "DeviceTestSupport.h"
#include "engine/Log.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/Time.h"
#include "engine/platform/TimeZone.h"
#include "frame/BaseUtil.h"

using devicetest::DataDir;
using devicetest::Game;
using engine::SettingsStore;
namespace platform = engine::platform;
using Entry = LocalNotifyMgr::Entry;

namespace {

// Central European time: daylight saving from the last Sunday of March to the last of October.
constexpr const char* kZone = "CET-1CEST,M3.5.0,M10.5.0/3";

// The local hours at which reminders fire, five a day.
const std::set<int> kSlots{8, 12, 15, 20, 22};
// Weekdays as tm_wday counts them, from Sunday as 0: Sunday, Monday, Wednesday and Friday. On
// these days the 15, 20 and 22 o'clock slots carry their other set of texts.
const std::set<int> kADays{0, 1, 3, 5};

std::string Iso(LocalNotifyMgr::TimePoint t) { return platform::FormatLocalIso(t); }

// Dereferenced unchecked, so the text must be a valid local time. It is read in the zone in force,
// so a ScopedTimeZone has to exist already.
LocalNotifyMgr::TimePoint At(const std::string& local) { return *engine::Clock::ParseLocal(local); }

// Compares whole lines; a longer line that merely contains the text does not count.
int Count(const engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text == text;
    return n;
}

// Installs the desktop form over the data folder, with the shown reminders recorded.
struct Desktop {
    std::vector<platform::ScheduledNotification> shown;
    platform::DesktopNotifications* service = nullptr;
    std::string file;
    // The callback keeps `this`, so a Desktop must stay where it was built. It has to be made
    // after its Game, whose data folder and clock it uses, and no frames should run once it is
    // gone.
    explicit Desktop(Game& game) {
        file = platform::PersistentDataPath() + "/reminders.json";
        auto d = std::make_unique<platform::DesktopNotifications>(
            file, [this](const platform::ScheduledNotification& n) { shown.push_back(n); return true; },
            game.ctx.GetClock().Now());
        // Taken before the move, which leaves d empty. The context's service owns the object from
        // then on, so this pointer is good only while the Game lives.
        service = d.get();
        game.ctx.Get<platform::NotificationsService>().Use(std::move(d));
    }
    // Parsed from disk on each call, so it shows what was really written up to that moment. Broken
    // JSON throws and fails the test.
    nlohmann::json File() const {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }
};

}  // namespace

// A full list is twelve days of five slots, 60 entries, less the slots of today that have passed.
// At 21:30 four are gone (8, 12, 15 and 20), which leaves 56. At 08:00:00 sharp the eight o'clock
// slot already counts as passed, so 59 remain and the first is at 12:00.
TEST(LocalNotifyMgrTest, TheListStartsAtTheNextSlotForTheExampleTimes) {
    platform::ScopedTimeZone zone(kZone);
    struct Case {
        const char* now;  // 2026-12-29 is a Tuesday
        size_t entries;
        const char* first;
        const char* firstTitle;
    };
    const Case cases[] = {
        {"2026-12-29 21:30:00", 56, "2026-12-29T22:00:00+01:00", "\u2764\uFE0FA quiet word tonight\u2764\uFE0F"},
        {"2026-12-29 23:00:00", 55, "2026-12-30T08:00:00+01:00", "God bless you🎁"},
        {"2026-12-29 07:59:00", 60, "2026-12-29T08:00:00+01:00", "God bless you🎁"},
        {"2026-12-29 08:00:00", 59, "2026-12-29T12:00:00+01:00", "🙏🏼Daily Prayer"},
        {"2026-12-29 00:00:00", 60, "2026-12-29T08:00:00+01:00", "God bless you🎁"},
        {"2026-12-29 19:59:59", 57, "2026-12-29T20:00:00+01:00", "Hard bible question\U0001F937\u200D\u2642\uFE0F"},
    };
    for (const Case& c : cases) {
        const auto list = LocalNotifyMgr::GetLocalNotifyList(At(c.now));
        EXPECT_EQ(list.size(), c.entries) << c.now;
        // Stops here on an empty list, since front() and back() below would be undefined.
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(Iso(list.front().fireTime), c.first) << c.now;
        EXPECT_EQ(list.front().title, c.firstTitle) << c.now;
        // Twelve days: the last one is the night slot eleven days on.
        EXPECT_EQ(Iso(list.back().fireTime).substr(0, 16), "2027-01-09T22:00") << c.now;
    }
}

TEST(LocalNotifyMgrTest, EverySlotCarriesTheTextsOfItsHourAndWeekday) {
    platform::ScopedTimeZone zone(kZone);
    const std::map<int, std::pair<std::string, std::string>> fixed{
        {8, {"God bless you🎁", "🔔Do you know the ten commandments in the bible?"}},
        {12,
         {"🙏🏼Daily Prayer",
          "I pray to You my Father above, that You influence all decisions I, my family, and my friends make today."}},
    };
    const std::map<std::pair<int, bool>, std::string> titles{
        {{15, true}, "JESUS 🏆 calling"},
        {{15, false}, "💡Do you know this?"},
        {{20, true}, "Was jesus a real person?"},
        {{20, false}, "Hard bible question\U0001F937\u200D\u2642\uFE0F"},
        {{22, true}, "Before you sleep💖"},
        {{22, false}, "\u2764\uFE0FA quiet word tonight\u2764\uFE0F"},
    };
    // Ten past each hour puts the slot of that same hour in the past: at 08:10 the list begins at
    // 12:00. Running through all 24 hours covers every place in the day where a list can begin.
    for (int hour = 0; hour < 24; ++hour) {
        char now[32];
        std::snprintf(now, sizeof now, "2026-12-29 %02d:10:00", hour);
        const auto list = LocalNotifyMgr::GetLocalNotifyList(At(now));
        for (size_t i = 0; i < list.size(); ++i) {
            const std::tm local = platform::ToLocal(list[i].fireTime);
            // Fatal on purpose: with an hour outside the slots, titles.at() below would throw
            // instead of reporting the entry.
            ASSERT_TRUE(kSlots.count(local.tm_hour)) << now << " #" << i;
            EXPECT_EQ(local.tm_min, 0);
            EXPECT_EQ(local.tm_sec, 0);
            if (i > 0) {
                // Strictly less, so this rules out two reminders at the same moment as well as a
                // wrong order.
                EXPECT_LT(list[i - 1].fireTime, list[i].fireTime) << now << " #" << i;
            }
            if (fixed.count(local.tm_hour)) {
                EXPECT_EQ(list[i].title, fixed.at(local.tm_hour).first);
                EXPECT_EQ(list[i].text, fixed.at(local.tm_hour).second);
            } else {
                // The key pairs the hour with whether the weekday is an A day: 15:00 on a Tuesday
                // looks up {15, false}.
                EXPECT_EQ(list[i].title, titles.at({local.tm_hour, kADays.count(local.tm_wday) > 0}))
                    << now << " #" << i << " weekday " << local.tm_wday;
            }
        }
    }
    // Six days on from a Tuesday is a Monday, an A day.
    const auto list = LocalNotifyMgr::GetLocalNotifyList(At("2026-12-29 07:00:00"));
    // At 07:00 no slot of the first day has passed, so each day takes exactly five places. Six
    // days on begins at index 30, and its third slot, 15:00, is index 32.
    const Entry& mondayAfternoon = list[6 * 5 + 2];
    EXPECT_EQ(Iso(mondayAfternoon.fireTime), "2027-01-04T15:00:00+01:00");
    EXPECT_EQ(mondayAfternoon.title, "JESUS 🏆 calling");
    EXPECT_EQ(mondayAfternoon.text, "🏆Play this bible quiz game with me!📖");
}

TEST(LocalNotifyMgrTest, TheMendedTextsReplaceTheFaultyOnes) {
    platform::ScopedTimeZone zone(kZone);
    // Twelve days in a row contain each weekday, so both sets of texts turn up in this one list.
    const auto list = LocalNotifyMgr::GetLocalNotifyList(At("2026-12-29 07:00:00"));
    std::set<std::string> texts;
    // Title and text are joined so that the pairing is checked too; a right text under the wrong
    // title makes a different string.
    for (const Entry& e : list) texts.insert(e.title + "\n" + e.text);
    for (const std::string& t : texts)
        for (const char* gone : {"Ssacramento", "Thracian", "Take the Wheel", "Knows Me", "Remastered", "Velmorane"})
            EXPECT_EQ(t.find(gone), std::string::npos) << t;
    const char* expected[] = {
        "💡Do you know this?\nSacramento theological seminary and bible college",
        "Hard bible question\U0001F937\u200D\u2642\uFE0F\nIn the Bible, the land promised to Abram reached from the "
        "river of Egypt to which great river?",
        "Before you sleep💖\nOne more level before bed? A few questions and a verse to end the day.",
        "\u2764\uFE0FA quiet word tonight\u2764\uFE0F\n\"The LORD is my shepherd; I shall not want.\" Psalm 23:1",
        "JESUS 🏆 calling\n🏆Play this bible quiz game with me!📖",
        "Was jesus a real person?\nMost historians, Christian and non-Christian, believe that...",
    };
    for (const char* t : expected) EXPECT_TRUE(texts.count(t)) << t;
    // Two fixed pairs for 8 and 12 o'clock, plus two for each of the other three slots: 2 + 3 * 2
    // = 8.
    EXPECT_EQ(texts.size(), 8u);
}

// Adding 24 hours per day would shift each slot by an hour after the change. In March, 08:00 on
// Saturday the 28th to 08:00 on Sunday the 29th is 23 hours, and in October the same step is 25.
// The local hour must stay put while the distance varies.
TEST(LocalNotifyMgrTest, DaysAreAddedOnTheLocalCalendarAcrossAClockChange) {
    platform::ScopedTimeZone zone(kZone);
    struct Case {
        const char* now;
        const char* changeDay;  // the Sunday the clocks change
        int hoursThatNight;     // between the same slot on the day before and the day of the change
    };
    const Case cases[] = {
        {"2026-03-26 21:30:00", "2026-03-29", 23},  // spring forward
        {"2026-10-22 21:30:00", "2026-10-25", 25},  // fall back
    };
    for (const Case& c : cases) {
        const auto list = LocalNotifyMgr::GetLocalNotifyList(At(c.now));
        ASSERT_EQ(list.size(), 56u) << c.now;
        // The latest fire time seen for each slot hour. A slot's first appearance has nothing to
        // be compared with and is only stored.
        std::map<int, LocalNotifyMgr::TimePoint> lastOfSlot;
        for (const Entry& e : list) {
            const std::tm local = platform::ToLocal(e.fireTime);
            EXPECT_TRUE(kSlots.count(local.tm_hour)) << c.now << ": " << Iso(e.fireTime);
            EXPECT_EQ(local.tm_min, 0) << Iso(e.fireTime);
            auto before = lastOfSlot.find(local.tm_hour);
            if (before != lastOfSlot.end()) {
                const auto hours = std::chrono::duration_cast<std::chrono::hours>(e.fireTime - before->second).count();
                // The clocks change in the small hours, before the first slot, so all five slots
                // of that Sunday are 23 or 25 hours after the day before. From Monday on the
                // distance is 24 again.
                const bool change = Iso(e.fireTime).substr(0, 10) == c.changeDay && local.tm_hour >= 8;
                EXPECT_EQ(hours, change ? c.hoursThatNight : 24) << Iso(e.fireTime);
            }
            lastOfSlot[local.tm_hour] = e.fireTime;
        }
    }
}

// Follows one schedule through an evening: built by Init, kept at 21:45, its first reminder shown
// just after 22:00, then rebuilt when focus returns at 23:10. The steps build on each other, so
// the clock and the log counts must keep this order.
TEST(LocalNotifyMgrTest, TheScheduleIsRebuiltOnlyOnceItsFirstReminderIsDue) {
    platform::ScopedTimeZone zone(kZone);
    DataDir dir;
    Game game(dir);
    Desktop desktop(game);
    engine::LogCapture log;

    // Nothing is stored yet in the fresh folder, so this builds the schedule.
    LocalNotifyMgr::Init();
    EXPECT_EQ(Count(log, "设置通知"), 1);
    EXPECT_EQ(SettingsStore::GetString("FirstLocalNotifyFireTime"), "2026-12-29T22:00:00+01:00");
    EXPECT_EQ(LocalNotifyMgr::NotifyNumber(), 56);
    const auto pending = desktop.service->Pending();
    ASSERT_EQ(pending.size(), 56u);
    for (size_t i = 0; i < pending.size(); ++i) {
        // Badges number the reminders from 1 in firing order.
        EXPECT_EQ(pending[i].badge, static_cast<int>(i) + 1);
        EXPECT_EQ(pending[i].channel, "MyChannelId");
    }
    const auto channels = desktop.service->Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].id, "MyChannelId");
    EXPECT_EQ(channels[0].name, "Default Channel");
    EXPECT_EQ(channels[0].importance, 3);
    EXPECT_EQ(channels[0].description, "Generic notifications");
    EXPECT_EQ(channels[0].group, "MyGroupId");
    // The file a person (or the desktop) reads.
    const auto file = desktop.File();
    ASSERT_EQ(file["reminders"].size(), 56u);
    EXPECT_EQ(file["reminders"][0]["fireTime"], "2026-12-29T22:00:00+01:00");
    EXPECT_EQ(file["channelGroups"][0]["name"], "Main notifications");

    // Back a little later, before anything fell due: nothing changes.
    game.SetNow("2026-12-29 21:45:00");
    // The stored first fire time, 22:00, is still ahead at 21:45, so the manager logs that no
    // reminder has fired and leaves the schedule alone.
    frame::GameManager::Instance().OnApplicationFocus(true);
    EXPECT_EQ(Count(log, "还没有通知被触发，无需重新设置"), 1);
    EXPECT_EQ(Count(log, "设置通知"), 1);
    EXPECT_EQ(desktop.service->Pending().size(), 56u);

    // The first reminder falls due while the game runs: it is shown, once.
    game.SetNow("2026-12-29 22:00:01");
    // One frame would do to show it; the further ones prove that it is not shown again.
    game.Frames(3);
    ASSERT_EQ(desktop.shown.size(), 1u);
    EXPECT_EQ(desktop.shown[0].title, "\u2764\uFE0FA quiet word tonight\u2764\uFE0F");
    EXPECT_EQ(desktop.File()["reminders"].size(), 55u);

    // The next focus gain rebuilds the whole schedule from the current hour.
    game.SetNow("2026-12-29 23:10:00");
    frame::GameManager::Instance().OnApplicationFocus(true);
    EXPECT_EQ(Count(log, "设置通知"), 2);
    EXPECT_EQ(SettingsStore::GetString("FirstLocalNotifyFireTime"), "2026-12-30T08:00:00+01:00");
    EXPECT_EQ(desktop.service->Pending().size(), 55u);
    // The number of reminders tells nothing here: 55 were left after the first was shown, and
    // eleven days of five slots are also 55. The badge does, because the reminder for 08:00 was
    // number 2 in the first schedule and is number 1 in the new one.
    EXPECT_EQ(desktop.service->Pending().front().badge, 1);
    // Losing focus rebuilds nothing.
    frame::GameManager::Instance().OnApplicationFocus(false);
    EXPECT_EQ(Count(log, "设置通知"), 2);
}

// The stored time may be ISO 8601 with an offset or a month-first date with a 12-hour clock. A
// time still ahead keeps the schedule and a passed one rebuilds it. Text that cannot be read also
// rebuilds and logs the format error, while an empty value rebuilds without that line.
TEST(LocalNotifyMgrTest, TheStoredFirstFireTimeIsReadInBothForms) {
    platform::ScopedTimeZone zone(kZone);
    struct Case {
        const char* name;
        const char* stored;
        bool rebuilds;
        bool reportsFormat;
    };
    // Now is 2026-12-29 21:30 local.
    const Case cases[] = {
        {"fixed form, still ahead", "2026-12-29T22:00:00+01:00", false, false},
        {"fixed form, same moment in UTC", "2026-12-29T21:00:00Z", false, false},
        {"fixed form, passed", "2026-12-29T21:00:00+01:00", true, false},
        {"old form, still ahead", "12/29/2026 10:00:00 PM", false, false},
        {"old form, passed", "12/29/2026 9:00:00 PM", true, false},
        {"old form, noon passed", "12/29/2026 12:00:00 PM", true, false},
        {"old form, after midnight", "1/2/2027 12:05:00 AM", false, false},
        {"unreadable", "yesterday", true, true},
        {"month out of range", "13/29/2026 10:00:00 PM", true, true},
        {"empty", "", true, false},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so nothing stored by the case before can decide this one.
        DataDir dir;
        Game game(dir);
        Desktop desktop(game);
        SettingsStore::SetString("FirstLocalNotifyFireTime", c.stored);
        engine::LogCapture log;
        // Without a list the manager builds its own, and false leaves the decision to the stored
        // time.
        LocalNotifyMgr::SetLocalNotify(nullptr, false);
        EXPECT_EQ(Count(log, "设置通知"), c.rebuilds ? 1 : 0) << c.name;
        EXPECT_EQ(Count(log, "FirstLocalNotifyFireTime 格式错误，请检查！"), c.reportsFormat ? 1 : 0) << c.name;
        // When nothing is rebuilt the stored text must stay exactly as it was; the old form is not
        // converted in passing.
        const std::string expected = c.rebuilds ? "2026-12-29T22:00:00+01:00" : c.stored;
        EXPECT_EQ(SettingsStore::GetString("FirstLocalNotifyFireTime"), expected) << c.name;
    }
    // 12 AM is hour 0, so 12:05:00 AM is five past midnight. The July time below gets +02:00
    // because the offset is that of the date being read, not that of today.
    EXPECT_EQ(Iso(*LocalNotifyMgr::ParseFireTime("1/2/2027 12:05:00 AM")), "2027-01-02T00:05:00+01:00");
    EXPECT_EQ(Iso(*LocalNotifyMgr::ParseFireTime("7/1/2026 8:00:00 AM")), "2026-07-01T08:00:00+02:00");
    // Refused in turn: hour 13 on a 12-hour clock, a marker that is neither AM nor PM, a date and
    // time without the T and the offset, and an offset cut short.
    for (const char* bad : {"12/29/2026 13:00:00 PM", "12/29/2026 10:00:00 XM", "2026-12-29 22:00:00", "2026-12-29T22:00:00+1"})
        EXPECT_FALSE(LocalNotifyMgr::ParseFireTime(bad)) << bad;
}

// The first reminder that Init stored is still ahead, so without the force flag the schedule would
// stay. With it the two given entries replace the 56, are numbered afresh from 1, and the first of
// them becomes the stored fire time.
TEST(LocalNotifyMgrTest, AForcedRebuildTakesTheGivenList) {
    platform::ScopedTimeZone zone(kZone);
    DataDir dir;
    Game game(dir);
    Desktop desktop(game);
    LocalNotifyMgr::Init();
    const std::vector<Entry> mine{{"a", "first", At("2026-12-30 09:00:00")}, {"b", "second", At("2026-12-31 09:00:00")}};
    LocalNotifyMgr::SetLocalNotify(&mine, true);
    ASSERT_EQ(desktop.service->Pending().size(), 2u);
    EXPECT_EQ(desktop.service->Pending()[1].title, "b");
    EXPECT_EQ(desktop.service->Pending()[1].badge, 2);
    EXPECT_EQ(SettingsStore::GetString("FirstLocalNotifyFireTime"), "2026-12-30T09:00:00+01:00");
}

// The first game lives in its own block, so it is gone before the second opens the same folder.
// Only the file carries the schedule over.
TEST(LocalNotifyMgrTest, TheDesktopScheduleSurvivesARestartWithoutWhatFellDueMeanwhile) {
    platform::ScopedTimeZone zone(kZone);
    DataDir dir;
    {
        Game game(dir);
        Desktop desktop(game);
        LocalNotifyMgr::Init();
    }
    Game game(dir, "2026-12-30 12:30:00");  // 22:00, 8:00 and 12:00 passed while closed
    std::vector<platform::ScheduledNotification> shown;
    // Must exist before the service is constructed, because the line about missed reminders is
    // logged while the file is read.
    engine::LogCapture log;
    platform::DesktopNotifications restarted(
        platform::PersistentDataPath() + "/reminders.json",
        [&](const platform::ScheduledNotification& n) { shown.push_back(n); return true; }, game.ctx.GetClock().Now());
    // 56 written less the three that passed: 22:00, 08:00 and 12:00.
    EXPECT_EQ(restarted.Pending().size(), 53u);
    EXPECT_EQ(Iso(restarted.Pending().front().fireTime), "2026-12-30T15:00:00+01:00");
    EXPECT_EQ(Count(log, "reminders: 3 fell due while the game was closed"), 1);
    // Polled at the moment it was loaded for, so a missed reminder that was still kept would be
    // shown now.
    restarted.Poll(game.ctx.GetClock().Now());
    EXPECT_TRUE(shown.empty()) << "nothing stale is shown";
}

TEST(LocalNotifyMgrTest, ADamagedScheduleFileIsWrittenAnew) {
    platform::ScopedTimeZone zone(kZone);
    DataDir dir;
    Game game(dir);
    // The folder may not exist yet, and the stream below does not create it.
    std::filesystem::create_directories(dir.path);
    std::ofstream(dir.path / "reminders.json") << "{ not json";
    engine::LogCapture log;
    // Built after the damaged file is in place, since the service reads the file as it is
    // constructed. It starts with nothing pending, and Init then writes a whole file over the
    // broken one.
    Desktop desktop(game);
    EXPECT_TRUE(desktop.service->Pending().empty());
    LocalNotifyMgr::Init();
    EXPECT_EQ(desktop.File()["reminders"].size(), 56u);
}

// Each line ends in a newline, the last one too, so 56 newlines mean 56 reminders. The number is
// padded to two places, which is why the first line begins with a space.
TEST(LocalNotifyMgrTest, TheScheduleReadsAsOneLinePerReminder) {
    platform::ScopedTimeZone zone(kZone);
    const auto list = LocalNotifyMgr::GetLocalNotifyList(At("2026-12-29 21:30:00"));
    const std::string text = LocalNotifyMgr::Describe(list);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 56);
    EXPECT_EQ(text.substr(0, text.find('\n')),
              " 1  Tue 2026-12-29 22:00:00+01:00  \u2764\uFE0FA quiet word tonight\u2764\uFE0F  |  \"The LORD is my "
              "shepherd; I shall not want.\" Psalm 23:1");
}
