#pragma once
// The development log viewer: the recent log lines over the game, shown and hidden with F1.
// Made by the game start in every environment but Release; it keeps listening while hidden, so
// opening it shows what led up to a problem.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "engine/FrameDriver.h"
#include "engine/Log.h"
#include "engine/scene/World.h"

namespace engine {
class App;
}

namespace app {

class LogViewer {
public:
    static constexpr size_t kMaxLines = 40;
    static constexpr int kSortingOrder = 30000;  // above every layer of the panel manager

    LogViewer();
    ~LogViewer();
    LogViewer(const LogViewer&) = delete;
    LogViewer& operator=(const LogViewer&) = delete;

    // F1 on the app's window toggles the overlay.
    void Attach(engine::App& app);
    void Toggle();
    bool Visible() const;
    // The kept lines, oldest first, with "[warning] " / "[error] " before those levels.
    std::deque<std::string> Recent() const;
    // The text the overlay shows (refreshed while visible).
    std::string ShownText() const;

private:
    void Refresh();

    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
    std::uint64_t version_ = 0;  // lines taken in
    std::uint64_t shown_ = ~0ull;
    engine::Log::ListenerId listener_ = 0;
    engine::ObjectHandle root_;
    engine::FrameDriver::HandlerId refreshId_ = 0;
};

}  // namespace app
