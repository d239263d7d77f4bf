#pragma once
// Reminders: up to five a day for the next twelve days, rebuilt at start-up and whenever the
// game regains focus, but only once the first reminder of the last schedule has fallen due, so
// a player who comes back every day always has twelve days of reminders ahead.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

class LocalNotifyMgr {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static constexpr const char* GroupId = "MyGroupId";
    static constexpr const char* ChannelId = "MyChannelId";
    static constexpr const char* kFirstFireTimeKey = "FirstLocalNotifyFireTime";

    struct Entry {
        std::string title;
        std::string text;
        TimePoint fireTime;
    };

    // Sets the schedule up if it is due, and again on every focus gain that finds it due.
    static void Init();
    // Rebuilds the schedule from notifyList (the standard list when null) unless it is not due
    // and isForce is false.
    static void SetLocalNotify(const std::vector<Entry>* notifyList, bool isForce);
    static bool IsNeedSetNotify();
    static int NotifyNumber();

    // The standard twelve-day list from the game clock's now, or from a given moment.
    static std::vector<Entry> GetLocalNotifyList();
    static std::vector<Entry> GetLocalNotifyList(TimePoint now);

    // The stored first fire time in either form it has been written in: the fixed form
    // ("2026-12-29T22:00:00+01:00") or the older culture text ("12/29/2026 10:00:00 PM").
    static std::optional<TimePoint> ParseFireTime(const std::string& text);

    // The schedule as a person checks it: one line per reminder, in local time.
    static std::string Describe(const std::vector<Entry>& list);
};
