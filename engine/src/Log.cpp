/*
 * Passes each message through an enabled flag and a level filter to one sink, stderr by default,
 * and then to the listeners. A LogHold diverts its own thread's messages into a list that can be
 * taken and replayed later; a LogCapture replaces the sink while it lives and collects what
 * passes. Sinks and listeners run with the log's mutex held, so they must not call Log themselves.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    LogLevel filter = LogLevel::Log;
    Log::Sink sink;
    std::vector<std::pair<Log::ListenerId, Log::Sink>> listeners;
    Log::ListenerId nextListener = 1;
};

// Built on first use, so logging also works while other files' static objects are being
// constructed.
LogState& State() {
    static LogState state;
    return state;
}

// The innermost hold on this thread; null lets messages through.
thread_local LogHold* t_hold = nullptr;

void ConsoleSink(LogLevel level, std::string_view message) {
    // Indexed by the level's numeric value, so the order here must match LogLevel.
    static constexpr const char* kPrefix[] = {"", "[warning] ", "[error] "};
    std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(message.size()),
                 message.data());
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // Tested before the enabled flag and the filter, so held lines meet those settings only when
    // they are replayed.
    if (t_hold) {
        t_hold->lines_.push_back({level, std::string(message)});
        return;
    }
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.enabled || level < s.filter) return;
    if (s.sink) {
        s.sink(level, message);
    } else {
        ConsoleSink(level, message);
    }
    for (const auto& [id, listener] : s.listeners) listener(level, message);
}

Log::ListenerId Log::AddListener(Sink listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const ListenerId id = s.nextListener++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(ListenerId id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}
bool Log::Enabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}
void Log::SetFilter(LogLevel minimum) {
    std::lock_guard lock(State().mutex);
    State().filter = minimum;
}
LogLevel Log::Filter() {
    std::lock_guard lock(State().mutex);
    return State().filter;
}
void Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

// Holds nest per thread: each must end on the thread that made it, in reverse order, or t_hold is
// left pointing at the wrong one.
LogHold::LogHold() : previous_(t_hold) { t_hold = this; }
LogHold::~LogHold() { t_hold = previous_; }

std::vector<LogHold::Line> LogHold::Take() {
    std::vector<Line> out;
    // Leaves the hold empty but still collecting.
    out.swap(lines_);
    return out;
}

// Goes through Write, so a hold live on the calling thread catches the lines again.
void LogHold::Replay(const std::vector<Line>& lines) {
    for (const Line& line : lines) Log::Write(line.level, line.text);
}

// The old settings are read before the body changes them, for the destructor to put back.
LogCapture::LogCapture() : wasEnabled_(Log::Enabled()), oldFilter_(Log::Filter()) {
    Log::SetEnabled(true);
    Log::SetFilter(LogLevel::Log);
    // The sink runs under the log's lock, so appending here is race-free.
    Log::SetSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() {
    // First, because the sink refers to this object's lines_; a null sink sends Write back to
    // ConsoleSink.
    Log::SetSink(nullptr);
    Log::SetEnabled(wasEnabled_);
    Log::SetFilter(oldFilter_);
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const Line& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const Line& line : lines_)
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
