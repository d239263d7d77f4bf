/*
 * Builds a list of dated reminders, hands it to the platform's notification service and stores the
 * first fire time in the settings. That stored time decides, at start-up and on focus gain,
 * whether the schedule is due to be rebuilt. Init makes the first check, then hooks up the focus
 * listener and a poll in each frame's LateUpdate. The reminder count and the hooks live in a state
 * object kept per engine context.
 */
#include "device/LocalNotifyMgr.h"

#include <cstdio>
#include <cstring>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/Time.h"
#include "frame/BaseUtil.h"

using engine::SettingsStore;
namespace platform = engine::platform;

namespace {

// Destroying the state unhooks the poll, so the frame driver it points to, which it does not own,
// must still exist then. The pointer stays null until Init has hooked up, and then there is
// nothing to remove.
struct NotifyState {
    int notifyNumber = 0;
    bool initialized = false;
    engine::FrameDriver* frame = nullptr;
    engine::FrameDriver::HandlerId pollId = 0;
    ~NotifyState() {
        if (frame) frame->Remove(pollId);
    }
};

NotifyState& State() { return engine::Context::Current().Get<NotifyState>(); }

platform::Notifications& Service() { return engine::Context::Current().Get<platform::NotificationsService>().Get(); }

struct Texts {
    const char* title;
    const char* text;
};

// The fixed slots of a day, in order.
constexpr int kSlotHours[] = {8, 12, 15, 20, 22};

const Texts kMorning{"God bless you🎁", "🔔Do you know the ten commandments in the bible?"};
const Texts kNoon{"🙏🏼Daily Prayer",
                  "I pray to You my Father above, that You influence all decisions I, my family, and my friends make "
                  "today."};
// Afternoon, evening and night texts by kind of day: A on Sunday, Monday, Wednesday and Friday,
// B on Tuesday, Thursday and Saturday.
const Texts kAfternoonA{"JESUS 🏆 calling", "🏆Play this bible quiz game with me!📖"};
const Texts kAfternoonB{"💡Do you know this?", "Sacramento theological seminary and bible college"};
const Texts kEveningA{"Was jesus a real person?", "Most historians, Christian and non-Christian, believe that..."};
const Texts kEveningB{"Hard bible question\U0001F937\u200D\u2642\uFE0F",
                      "In the Bible, the land promised to Abram reached from the river of Egypt to which great river?"};
const Texts kNightA{"Before you sleep💖", "One more level before bed? A few questions and a verse to end the day."};
const Texts kNightB{"\u2764\uFE0FA quiet word tonight\u2764\uFE0F", "\"The LORD is my shepherd; I shall not want.\" Psalm 23:1"};

bool IsADay(int weekday) { return weekday == 0 || weekday == 1 || weekday == 3 || weekday == 5; }

// Expects an hour from kSlotHours and a weekday counted from Sunday as 0. The default stands for
// 22, so a new slot hour would get the night texts until it has a case of its own.
Texts TextsOf(int hour, int weekday) {
    const bool a = IsADay(weekday);
    switch (hour) {
        case 8: return kMorning;
        case 12: return kNoon;
        case 15: return a ? kAfternoonA : kAfternoonB;
        case 20: return a ? kEveningA : kEveningB;
        default: return a ? kNightA : kNightB;
    }
}

// Uses the game clock, so on a virtual clock reminders fall due in virtual time.
void Poll() { Service().Poll(engine::Context::Current().GetClock().Now()); }

void OnApplicationFocus(const frame::BaseUtil::ApplicationFocusData& data) {
    if (data.focus) LocalNotifyMgr::SetLocalNotify(nullptr, false);
}

}  // namespace

std::vector<LocalNotifyMgr::Entry> LocalNotifyMgr::GetLocalNotifyList() {
    return GetLocalNotifyList(engine::Context::Current().GetClock().Now());
}

std::vector<LocalNotifyMgr::Entry> LocalNotifyMgr::GetLocalNotifyList(TimePoint now) {
    const std::tm today = platform::ToLocal(now);
    std::vector<Entry> list;
    for (int day = 0; day < 12; ++day) {
        // Counted on from today: from a Friday (5), day 4 is (5 + 4) % 7 = 2, a Tuesday, which
        // takes the B texts.
        const int weekday = (today.tm_wday + day) % 7;
        for (int hour : kSlotHours) {
            // Drops today's slots whose hour has begun. At 12:30 the 8 and 12 o'clock slots go,
            // leaving 3 today and 11 * 5 = 55 later, 58 in all; before 8:00 it is the full 60.
            if (day == 0 && today.tm_hour >= hour) continue;
            // Days are added on the local calendar, so 8:00 stays 8:00 across a change of clocks.
            std::tm at{};
            at.tm_year = today.tm_year;
            at.tm_mon = today.tm_mon;
            // May run past the end of the month, as in 30 + 5 = 35, so FromLocal has to carry the
            // excess into the next month.
            at.tm_mday = today.tm_mday + day;
            at.tm_hour = hour;
            const auto fireTime = platform::FromLocal(at);
            if (!fireTime) continue;  // beyond what the clock can hold
            const Texts texts = TextsOf(hour, weekday);
            list.push_back({texts.title, texts.text, *fireTime});
        }
    }
    return list;
}

std::optional<LocalNotifyMgr::TimePoint> LocalNotifyMgr::ParseFireTime(const std::string& text) {
    TimePoint t;
    if (platform::ParseIso(text, t)) return t;
    // The older form: the general date-time text of an English (United States) culture.
    int month, day, year, hour, minute, second, n = 0;
    char half[3] = {};
    // %n is not counted in sscanf's result, so a full match gives 6. It leaves in n the length
    // read, so rest starts just after the seconds, for example at " PM".
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d%n", &month, &day, &year, &hour, &minute, &second, &n) != 6)
        return std::nullopt;
    std::string rest = text.substr(static_cast<size_t>(n));
    // Without a trailing half-day mark the hour is taken as 24-hour time; anything else left over
    // makes the text invalid.
    if (!rest.empty()) {
        if (std::sscanf(rest.c_str(), " %2[APMapm]", half) != 1 || std::strlen(half) != 2) return std::nullopt;
        const bool pm = half[0] == 'P' || half[0] == 'p';
        if (hour < 1 || hour > 12) return std::nullopt;
        // The remainder turns 12 into 0 first: 12 AM gives 0, 12 PM gives 12 and 10 PM gives 22.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1970 || hour > 23 || minute > 59 || second > 59 ||
        hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    std::tm at{};
    // std::tm counts years from 1900 and months from 0, so December 2026 becomes 126 and 11.
    at.tm_year = year - 1900;
    at.tm_mon = month - 1;
    at.tm_mday = day;
    at.tm_hour = hour;
    at.tm_min = minute;
    at.tm_sec = second;
    return platform::FromLocal(at);
}

bool LocalNotifyMgr::IsNeedSetNotify() {
    const std::string stored = SettingsStore::GetString(kFirstFireTimeKey);
    if (stored.empty()) return true;
    const auto first = ParseFireTime(stored);
    if (!first) {
        engine::Log::Error("FirstLocalNotifyFireTime 格式错误，请检查！");
        // An unreadable time counts as due, because the rebuild replaces it; returning false would
        // block unforced rebuilds for good.
        return true;
    }
    return *first < engine::Context::Current().GetClock().Now();
}

// An empty list, unlike null, clears the schedule: the old reminders and the stored time go and
// nothing replaces them, so the next check finds it due.
void LocalNotifyMgr::SetLocalNotify(const std::vector<Entry>* notifyList, bool isForce) {
    if (!isForce && !IsNeedSetNotify()) {
        engine::Log::Info("还没有通知被触发，无需重新设置");
        return;
    }
    engine::Log::Info("设置通知");
    NotifyState& s = State();
    platform::Notifications& service = Service();
    s.notifyNumber = 0;
    SettingsStore::DeleteKey(kFirstFireTimeKey);
    service.CancelAllNotifications();
    service.DeleteChannel(ChannelId);
    service.DeleteChannelGroup(GroupId);
    // The group comes before the channel, which refers to it by id.
    service.RegisterChannelGroup({GroupId, "Main notifications"});
    service.RegisterChannel({ChannelId, "Default Channel", 3, "Generic notifications", GroupId});

    // Declared outside the if because notifyList points to it until the loop ends.
    std::vector<Entry> standard;
    if (!notifyList) {
        standard = GetLocalNotifyList();
        notifyList = &standard;
    }
    for (const Entry& entry : *notifyList) {
        // Only the first entry's time is stored, so a caller's list should be in time order, as
        // the standard one is.
        if (s.notifyNumber == 0) SettingsStore::SetString(kFirstFireTimeKey, platform::FormatLocalIso(entry.fireTime));
        ++s.notifyNumber;
        service.Schedule({entry.title, entry.text, entry.fireTime, s.notifyNumber, ChannelId});
    }
    service.Commit();
}

// Counts what this context has scheduled. It stays 0 when the stored schedule was not yet due,
// even if reminders from an earlier run are pending.
int LocalNotifyMgr::NotifyNumber() { return State().notifyNumber; }

void LocalNotifyMgr::Init() {
    SetLocalNotify(nullptr, false);
    NotifyState& s = State();
    // A repeated Init checks the schedule again but must not add a second listener or poll.
    if (s.initialized) return;
    s.initialized = true;
    frame::BaseUtil::EventCenter().AddListener<frame::BaseUtil::ApplicationFocusData>(
        frame::EventCallback<frame::BaseUtil::ApplicationFocusData>(&OnApplicationFocus));
    // Reminders that fall due while the game runs are shown by the desktop form.
    s.frame = &engine::Context::Current().Frame();
    s.pollId = s.frame->Add(engine::FramePhase::LateUpdate, [] { Poll(); });
}

std::string LocalNotifyMgr::Describe(const std::vector<Entry>& list) {
    static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::string out;
    int badge = 0;
    for (const Entry& e : list) {
        const std::tm local = platform::ToLocal(e.fireTime);
        const std::string iso = platform::FormatLocalIso(e.fireTime);
        char line[96];
        // The numbering matches the one SetLocalNotify gives the same list. For
        // "2026-12-29T22:00:00+01:00" the two substrings are the date and "22:00:00+01:00",
        // without the T. Title and text are appended outside the fixed buffer, so their length
        // does not matter.
        std::snprintf(line, sizeof line, "%2d  %s %s %s  ", ++badge, kDays[local.tm_wday], iso.substr(0, 10).c_str(),
                      iso.substr(11).c_str());
        out += line + e.title + "  |  " + e.text + "\n";
    }
    return out;
}
