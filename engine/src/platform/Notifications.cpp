/*
 * Keeps the reminders waiting to be shown, with their channels and channel groups, and stores them
 * as JSON so they outlive the program. The constructor reads the file back; the register, delete,
 * schedule and cancel methods change memory and set dirty_, and the change reaches the disk when
 * Commit runs. Poll has to be called repeatedly: it hands due reminders to the shower and commits
 * by itself. Fire times go out through FormatLocalIso and come back through ParseIso, so the two
 * must agree on the format.
 */
#include "engine/platform/Notifications.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Time.h"
#include "engine/Context.h"

#ifdef LAMPLIGHT_HAVE_LIBNOTIFY
#include <dlfcn.h>
#include <libnotify/notify.h>

#include <cstring>
#endif

namespace engine::platform {

using Clock = std::chrono::system_clock;

std::string FormatLocalIso(Clock::time_point t) {
    const std::tm local = ToLocal(t);
    const long offset = UtcOffsetSeconds(t);
    // The sign is taken off first, because dividing a negative offset would put a minus into both
    // fields: -12600 gives mag 12600 and prints "-03:30".
    const long mag = offset < 0 ? -offset : offset;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', mag / 3600,
                  (mag % 3600) / 60);
    return buf;
}

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day falls at the end: January 1970 belongs to year
    // 1969.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted to round down: year -1 gives
    // era -1 and yoe 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 January gives (153 * 10 + 2) / 5 + 0 = 306. For m > 2 the -3
    // wraps as unsigned and the sum still comes out right.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era is 4, yoe 369 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

}  // namespace

// Leaves out untouched on failure. The zone is required: a time that ends after its seconds is
// refused.
bool ParseIso(const std::string& text, Clock::time_point& out) {
    int y, mo, d, h, mi, s, n = 0;
    // %n does not count toward the result; once six fields match, n holds the position where the
    // zone starts.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &n) != 6) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || h < 0 || mi < 0 || s < 0) return false;
    const std::string zone = text.substr(static_cast<size_t>(n));
    long offset = 0;
    if (zone == "Z") {
        offset = 0;
    } else {
        char sign = 0;
        int oh = 0, om = 0, m = 0;
        // m must equal the zone's length, which refuses trailing text such as "+02:00x".
        if (std::sscanf(zone.c_str(), "%c%2d:%2d%n", &sign, &oh, &om, &m) != 3 || (sign != '+' && sign != '-') ||
            static_cast<size_t>(m) != zone.size() || oh > 18 || om > 59)
            return false;
        offset = (sign == '-' ? -1 : 1) * (oh * 3600L + om * 60L);
    }
    // Local time minus its offset is UTC: 02:00 at +02:00 becomes 00:00.
    const long long seconds = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400LL +
                              h * 3600LL + mi * 60LL + s - offset;
    out = Clock::time_point(std::chrono::seconds(seconds));
    return true;
}

// A file that cannot be read leaves the schedule empty. Reminders already due at now are counted
// and dropped, not shown.
DesktopNotifications::DesktopNotifications(std::string file, Shower shower, Clock::time_point now)
    : file_(std::move(file)), shower_(std::move(shower)) {
    std::string text, error;
    if (ReadWholeFile(file_, text, error) != ReadStatus::Ok) return;
    // With exceptions turned off, broken JSON comes back as a discarded value, which then fails
    // is_object.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("reminders") || !json["reminders"].is_array()) {
        Log::Warning("reminders: " + file_ + " is not a schedule; it is written anew");
        return;
    }
    int missed = 0;
    for (const auto& r : json["reminders"]) {
        ScheduledNotification n;
        // The null default makes a missing field fail is_string. ParseIso comes last because it
        // needs a string, and it fills n.fireTime as it checks.
        if (!r.is_object() || !r.value("title", nlohmann::json()).is_string() ||
            !r.value("fireTime", nlohmann::json()).is_string() || !ParseIso(r["fireTime"].get<std::string>(), n.fireTime))
            continue;
        n.title = r["title"].get<std::string>();
        n.text = r.value("text", "");
        n.badge = r.value("badge", 0);
        n.channel = r.value("channel", "");
        if (n.fireTime <= now)
            ++missed;
        else
            pending_.push_back(std::move(n));
    }
    if (json.contains("channels") && json["channels"].is_array())
        for (const auto& c : json["channels"])
            if (c.is_object())
                channels_.push_back({c.value("id", ""), c.value("name", ""), c.value("importance", 3),
                                     c.value("description", ""), c.value("group", "")});
    if (json.contains("channelGroups") && json["channelGroups"].is_array())
        for (const auto& g : json["channelGroups"])
            if (g.is_object()) groups_.push_back({g.value("id", ""), g.value("name", "")});
    if (missed > 0) {
        Log::Info("reminders: " + std::to_string(missed) + " fell due while the game was closed");
        // Nothing is written here; the next successful Commit takes the missed reminders out of
        // the file.
        dirty_ = true;
    }
}

void DesktopNotifications::RegisterChannelGroup(const NotificationChannelGroup& group) {
    // This also removes the channels that belong to the group, so register a group before its
    // channels.
    DeleteChannelGroup(group.id);
    groups_.push_back(group);
    dirty_ = true;
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    // Removing first makes a second registration with the same id replace the earlier one.
    DeleteChannel(channel.id);
    channels_.push_back(channel);
    dirty_ = true;
}

void DesktopNotifications::DeleteChannel(const std::string& id) {
    std::erase_if(channels_, [&](const NotificationChannel& c) { return c.id == id; });
    dirty_ = true;
}

void DesktopNotifications::DeleteChannelGroup(const std::string& id) {
    std::erase_if(groups_, [&](const NotificationChannelGroup& g) { return g.id == id; });
    // Channels go with their group; pending reminders that name them stay scheduled.
    std::erase_if(channels_, [&](const NotificationChannel& c) { return c.group == id; });
    dirty_ = true;
}

void DesktopNotifications::CancelAllNotifications() {
    pending_.clear();
    dirty_ = true;
}

// Duplicates and past times are accepted: the same reminder scheduled twice is shown twice, and
// one already due is shown at the next Poll.
void DesktopNotifications::Schedule(const ScheduledNotification& notification) {
    pending_.push_back(notification);
    dirty_ = true;
}

// The keys must match those the constructor reads. ordered_json keeps them in the order added,
// where plain json would sort them.
std::string DesktopNotifications::ToJson() const {
    nlohmann::ordered_json out;
    out["channelGroups"] = nlohmann::ordered_json::array();
    for (const auto& g : groups_) out["channelGroups"].push_back({{"id", g.id}, {"name", g.name}});
    out["channels"] = nlohmann::ordered_json::array();
    for (const auto& c : channels_)
        out["channels"].push_back({{"id", c.id},
                                   {"name", c.name},
                                   {"importance", c.importance},
                                   {"description", c.description},
                                   {"group", c.group}});
    out["reminders"] = nlohmann::ordered_json::array();
    for (const auto& n : pending_)
        out["reminders"].push_back({{"fireTime", FormatLocalIso(n.fireTime)},
                                    {"title", n.title},
                                    {"text", n.text},
                                    {"badge", n.badge},
                                    {"channel", n.channel}});
    return out.dump(2) + "\n";
}

// dirty_ is cleared after a successful write, so a failed one is tried again at the next Commit.
void DesktopNotifications::Commit() {
    if (!dirty_) return;
    std::string error;
    // Everything before the last slash: "a/b/c.json" gives "a/b", and a bare file name gives an
    // empty folder, which needs no creating.
    const std::string folder = file_.substr(0, file_.find_last_of('/') == std::string::npos ? 0 : file_.find_last_of('/'));
    if (!folder.empty()) CreateFolders(folder, error);
    if (!WriteFileAtomic(file_, ToJson(), error)) {
        Log::Error("reminders: cannot write " + file_ + ": " + error);
        return;
    }
    dirty_ = false;
}

// Shows due reminders earliest first. pending_ is unsorted, so each round searches for the
// smallest fireTime and stops once that lies in the future.
void DesktopNotifications::Poll(Clock::time_point now) {
    bool shown = false;
    while (!pending_.empty()) {
        auto due = std::min_element(pending_.begin(), pending_.end(),
                                    [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
        if (due->fireTime > now) break;
        // Copied before the erase, which invalidates due.
        const ScheduledNotification n = *due;
        pending_.erase(due);
        shown = true;
        // A missing shower or one that returns false sends the reminder to the log. It is already
        // off the list, so it is not tried again.
        if (!shower_ || !shower_(n)) Log::Info("reminder: " + n.title + " — " + n.text);
    }
    // One write covers all the reminders shown in this call.
    if (shown) {
        dirty_ = true;
        Commit();
    }
}

#ifdef LAMPLIGHT_HAVE_LIBNOTIFY
namespace {

// libnotify and the desktop libraries it brings (GIO, the picture loader, the mount and SELinux
// libraries) are opened at the first reminder shown, not with the program: most starts show none,
// and loading them cost every start about 3 ms.
struct DesktopNotify {
    // dlsym checks no types, so these signatures must match the library's own functions.
    gboolean (*init)(const char*) = nullptr;
    NotifyNotification* (*create)(const char*, const char*, const char*) = nullptr;
    gboolean (*show)(NotifyNotification*, GError**) = nullptr;
    void (*unref)(gpointer) = nullptr;
    // Stays false both when loading fails and when init refuses, so callers need to test just
    // this.
    bool started = false;
};

// Leaves out unchanged when the symbol is not found.
template <class F>
bool Find(void* lib, const char* name, F& out) {
    // A null handle must not reach dlsym, where glibc takes it as a search of the whole program.
    void* symbol = lib ? dlsym(lib, name) : nullptr;
    // The bytes are copied because C++ does not guarantee a cast from an object pointer to a
    // function pointer.
    if (symbol) std::memcpy(&out, &symbol, sizeof out);
    return symbol != nullptr;
}

// The static runs its initialiser once, so a failure is remembered and loading is not retried. The
// libraries are never closed, which keeps the function pointers valid.
const DesktopNotify& Desktop() {
    static const DesktopNotify desktop = [] {
        DesktopNotify d;
        void* notify = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
        void* gobject = dlopen("libgobject-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!(Find(notify, "notify_init", d.init) && Find(notify, "notify_notification_new", d.create) &&
              Find(notify, "notify_notification_show", d.show) && Find(gobject, "g_object_unref", d.unref))) {
            Log::Warning("reminders: the desktop's notification library cannot be loaded; reminders go to the log");
            return DesktopNotify{};
        }
        // A desktop without a notification service says so here, once.
        d.started = d.init("Lamplight");
        return d;
    }();
    return desktop;
}

}  // namespace
#endif

DesktopNotifications::Shower DesktopNotifications::SystemShower() {
#ifdef LAMPLIGHT_HAVE_LIBNOTIFY
    return [](const ScheduledNotification& n) {
        const DesktopNotify& d = Desktop();
        if (!d.started) return false;
        NotifyNotification* shown = d.create(n.title.c_str(), n.text.c_str(), nullptr);
        if (!shown) return false;
        const bool ok = d.show(shown, nullptr);
        // The caller owns the reference that create returned; releasing it does not take the shown
        // notification off the desktop.
        d.unref(shown);
        return ok;
    };
#else
    return nullptr;
#endif
}

// Built at the first call, which is also when the saved schedule is read.
Notifications& NotificationsService::Get() {
    if (!notifications_)
        notifications_ = std::make_unique<DesktopNotifications>(PersistentDataPath() + "/" +
                                                                DesktopNotifications::kFileName);
    return *notifications_;
}

}  // namespace engine::platform
