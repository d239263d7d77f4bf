#pragma once
// The main loop on SDL: opens the display (window or headless), turns SDL events into focus,
// pause and quit notices and hands every event to the listeners (the input system), runs the
// frame driver and presents. Lives in the Context so other systems can find it.
#include <SDL_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Display.h"

namespace engine {

class Context;

struct AppOptions {
    bool headless = false;
    int frames = -1;          // stop after this many frames; < 0 runs until quit
    double fixedDt = 0;       // virtual frame time; 0 = real time
    std::string screenshot;   // PNG of the last frame
    int drawEvery = 0;        // headless: also draw every Nth frame (0: only frames looked at)
    int width = 540;
    int height = 960;
    std::string title = "Lamplight";
};

class App {
public:
    App(Context& context, AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Initialises SDL and opens the display. False with the reason in error.
    bool Open(std::string& error);
    // Runs frames until quit is requested or the frame budget is spent; returns the exit code.
    int Run();
    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return quit_; }

    const AppOptions& Options() const { return options_; }
    Display& GetDisplay() { return *display_; }
    bool HasDisplay() const { return display_ != nullptr; }

    using EventListener = std::function<void(const SDL_Event&)>;
    void AddEventListener(EventListener listener) { eventListeners_.push_back(std::move(listener)); }

    std::function<void(bool focus)> onFocusChanged;
    std::function<void(bool pause)> onPauseChanged;

    // Background colour of every frame before anything is drawn.
    void SetClearColour(std::uint8_t r, std::uint8_t g, std::uint8_t b);

private:
    void PumpEvents();
    void HandleEvent(const SDL_Event& event);

    Context& context_;
    AppOptions options_;
    std::unique_ptr<Display> display_;
    std::vector<EventListener> eventListeners_;
    bool sdlStarted_ = false;
    bool quit_ = false;
    bool paused_ = false;
    int exitCode_ = 0;
    double hiddenFor_ = 0;  // frame time run while the window waited for a picture
    std::uint8_t clear_[3] = {18, 28, 58};
};

}  // namespace engine
