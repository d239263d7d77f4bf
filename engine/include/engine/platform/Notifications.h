#pragma once
// Local notifications: channels, and notifications scheduled for a moment that the system shows
// when they fall due. A phone's notification service is one implementation; the desktop form
// keeps the schedule in a file ("reminders.json" in the data folder, replaced atomically) and
// shows what falls due while the game runs as a desktop notification where the desktop offers
// one, else as a log line.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::platform {

struct NotificationChannelGroup {
    std::string id;
    std::string name;
};

struct NotificationChannel {
    std::string id;
    std::string name;
    int importance = 3;  // 3 default, 4 high
    std::string description;
    std::string group;
};

struct ScheduledNotification {
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime;
    int badge = 0;
    std::string channel;
};

class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void RegisterChannelGroup(const NotificationChannelGroup& group) = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void DeleteChannel(const std::string& id) = 0;
    virtual void DeleteChannelGroup(const std::string& id) = 0;
    // Cancels every scheduled notification and takes down every shown one.
    virtual void CancelAllNotifications() = 0;
    virtual void Schedule(const ScheduledNotification& notification) = 0;
    // Hands the changes made since the last call to the system.
    virtual void Commit() {}
    // Shows what has fallen due by now (systems that show by themselves do nothing).
    virtual void Poll(std::chrono::system_clock::time_point /*now*/) {}
    virtual std::vector<ScheduledNotification> Pending() const = 0;
    virtual std::vector<NotificationChannel> Channels() const = 0;
};

class DesktopNotifications : public Notifications {
public:
    // Shows one notification; false when it could not be shown (then it is logged instead).
    using Shower = std::function<bool(const ScheduledNotification&)>;
    static constexpr const char* kFileName = "reminders.json";

    // Reads the schedule kept in `file`; reminders that fell due while the game was closed are
    // dropped (nothing was running to show them).
    explicit DesktopNotifications(std::string file, Shower shower = SystemShower(),
                                  std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

    void RegisterChannelGroup(const NotificationChannelGroup& group) override;
    void RegisterChannel(const NotificationChannel& channel) override;
    void DeleteChannel(const std::string& id) override;
    void DeleteChannelGroup(const std::string& id) override;
    void CancelAllNotifications() override;
    void Schedule(const ScheduledNotification& notification) override;
    // Writes the schedule file when it changed; a failed write is logged and tried again next time.
    void Commit() override;
    void Poll(std::chrono::system_clock::time_point now) override;
    std::vector<ScheduledNotification> Pending() const override { return pending_; }
    std::vector<NotificationChannel> Channels() const override { return channels_; }

    // The desktop's notification service when the build has one (libnotify), else none.
    static Shower SystemShower();
    // The file's text for a schedule (fire times as local ISO 8601 with the UTC offset).
    std::string ToJson() const;

private:
    std::string file_;
    Shower shower_;
    std::vector<NotificationChannelGroup> groups_;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> pending_;
    bool dirty_ = false;
};

// "2026-12-29T22:00:00+01:00": local time with its offset from UTC.
std::string FormatLocalIso(std::chrono::system_clock::time_point t);
// Reads FormatLocalIso's form (any offset, or "Z"); false when the text is not of that form.
bool ParseIso(const std::string& text, std::chrono::system_clock::time_point& out);

// The context's notifications: the desktop form over the data folder until another is installed.
class NotificationsService {
public:
    Notifications& Get();
    void Use(std::unique_ptr<Notifications> notifications) { notifications_ = std::move(notifications); }

private:
    std::unique_ptr<Notifications> notifications_;
};

}  // namespace engine::platform
