#pragma once
// The engine log: three levels, a level filter, an on/off switch (off in a Release environment)
// and a capture hook so tests can see exactly what was logged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Log = 0, Warning = 1, Error = 2 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Log, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // A disabled logger drops everything; the filter drops levels below it.
    static void SetEnabled(bool enabled);
    static bool Enabled();
    static void SetFilter(LogLevel minimum);
    static LogLevel Filter();

    // Replaces the console sink (pass nullptr to restore it). Thread-safe.
    static void SetSink(Sink sink);

    // Listeners see every line that passes the switch and the filter, besides the sink (the
    // development log viewer keeps the recent ones). They run under the log's lock: a listener
    // must not log. Thread-safe.
    using ListenerId = unsigned;
    static ListenerId AddListener(Sink listener);
    static void RemoveListener(ListenerId id);
};

// Holds back the lines logged on the calling thread while it lives, for the main thread to write
// later with Replay: work done on a worker then logs in the order the main thread hands its results
// over, and no sink or listener runs off the main thread.
class LogHold {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogHold();
    ~LogHold();
    LogHold(const LogHold&) = delete;
    LogHold& operator=(const LogHold&) = delete;
    // The lines held so far, leaving none.
    std::vector<Line> Take();
    static void Replay(const std::vector<Line>& lines);

private:
    friend class Log;
    std::vector<Line> lines_;
    LogHold* previous_;
};

// Collects every line logged while it lives; restores the previous sink afterwards.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    bool wasEnabled_;
    LogLevel oldFilter_;
};

}  // namespace engine
