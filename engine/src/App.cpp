#include "engine/App.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/assets/RasterCache.h"

namespace engine {
namespace {

constexpr double kRevealAnywayAfter = 1.0;  // seconds of frames

}  // namespace

App::App(Context& context, AppOptions options) : context_(context), options_(std::move(options)) {}

App::~App() {
    display_.reset();
    if (sdlStarted_) {
        raster_cache::Flush();
        IMG_Quit();
        SDL_Quit();
    }
}

bool App::Open(std::string& error) {
    if (options_.headless) {
        // No video driver is needed: headless frames are drawn by the software renderer on a
        // surface. Audio must use the dummy driver or initialisation fails without a sound card.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            error = std::string("SDL_Init failed: ") + SDL_GetError();
            return false;
        }
    } else {
        // The game goes on while another window has the focus (its timers and music run), and a
        // full-screen window is not minimised by losing it.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            error = std::string("SDL_Init failed: ") + SDL_GetError();
            return false;
        }
        // One input path: mouse events that SDL makes up from touches are dropped by the input
        // system, touches made up from the mouse are not wanted at all.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    }
    sdlStarted_ = true;
    IMG_Init(IMG_INIT_PNG);

    display_ = options_.headless ? Display::OpenHeadless(options_.width, options_.height, error)
                                 : Display::OpenWindow(options_.title, options_.width, options_.height, error);
    if (!display_) return false;
    if (!options_.headless) {
        // A window keeps its large rasters between runs (headless runs make theirs afresh, so
        // what they draw depends on nothing left by an earlier run).
        raster_cache::SetFolder(platform::PersistentDataPath() + "/cache/rasters");
        SDL_DisableScreenSaver();  // a player reading a question is not idle
        Log::Info(std::string("window: ") + (display_->HasVsync() ? "vsync" : "no vsync, 60 frames a second cap") +
                  ", screen saver " + (SDL_IsScreenSaverEnabled() ? "on" : "off"));
    }
    if (options_.fixedDt > 0) context_.GetClock().SetVirtual(true);
    // Headless, a frame costs its drawing only when it is looked at (a screenshot, a progress
    // picture every Nth frame); a screenshot draws the frame it reads when that was left out.
    if (options_.headless) context_.Frame().SetDrawPolicy(FrameDriver::DrawPolicy::WhenLookedAt, options_.drawEvery);
    display_->SetBeforeRead([this] { context_.Frame().DrawNow(); });
    return true;
}

void App::SetClearColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (clear_[0] == r && clear_[1] == g && clear_[2] == b) return;
    clear_[0] = r, clear_[1] = g, clear_[2] = b;
    if (display_) display_->Invalidate();
}

void App::RequestQuit(int exitCode) {
    quit_ = true;
    exitCode_ = exitCode;
}

void App::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            RequestQuit(0);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (display_) display_->Invalidate();
            break;
        case SDL_WINDOWEVENT:
            // The window's picture may be gone or the wrong size: draw the next frame in full.
            if (display_ && (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                             event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESTORED))
                display_->Invalidate();
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && onFocusChanged) onFocusChanged(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && onFocusChanged) onFocusChanged(false);
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !paused_) {
                paused_ = true;
                if (onPauseChanged) onPauseChanged(true);
            }
            if (event.window.event == SDL_WINDOWEVENT_RESTORED && paused_) {
                paused_ = false;
                if (onPauseChanged) onPauseChanged(false);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (!paused_) {
                paused_ = true;
                if (onPauseChanged) onPauseChanged(true);
            }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (paused_) {
                paused_ = false;
                if (onPauseChanged) onPauseChanged(false);
            }
            break;
        default:
            break;
    }
    for (auto& listener : eventListeners_) listener(event);
}

void App::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

int App::Run() {
    using clock = std::chrono::steady_clock;
    FrameDriver& frame = context_.Frame();
    auto eventsId = frame.Add(FramePhase::Events, [this] { PumpEvents(); }, -1000);
    auto clearId = frame.Add(FramePhase::Draw, [this] { display_->Clear(clear_[0], clear_[1], clear_[2]); }, -1000000);

    const bool virtualTime = options_.fixedDt > 0;
    const auto targetFrame = std::chrono::microseconds(16667);  // 60 frames per second
    auto last = clock::now();
    int frames = 0;
    while (!quit_) {
        auto start = clock::now();
        double dt = virtualTime ? options_.fixedDt : std::chrono::duration<double>(start - last).count();
        if (!virtualTime && frames == 0) dt = 1.0 / 60.0;
        if (dt > 0.25) dt = 0.25;  // a stall (debugger, drag of the window) is not a time jump
        last = start;

        frame.RunFrame(dt);
        ++frames;
        bool drew = frame.Drew();
        const bool lastFrame = quit_ || (options_.frames >= 0 && frames >= options_.frames);
        if (lastFrame && !options_.screenshot.empty()) {
            drew = true;  // the screenshot draws a frame that was left out
            std::string error;
            if (!display_->SavePng(options_.screenshot, error)) {
                // Said on stderr as well: a release build logs nothing.
                Log::Error(error);
                std::fprintf(stderr, "lamplight: --screenshot: %s\n", error.c_str());
                exitCode_ = 1;
            }
        }
        // A window still without a picture after a second is shown as it is (a screen that
        // draws nothing but its background).
        if (!display_->Revealed() && (hiddenFor_ += dt) >= kRevealAnywayAfter) display_->Reveal();
        // A frame left out (unchanged, or headless and not looked at) presents nothing: the
        // target keeps its last picture.
        if (drew) display_->Present();
        if (lastFrame) break;
        if (!virtualTime) {  // real time, windowed or not: 60 frames a second, not a busy loop
            auto spent = clock::now() - start;
            if (spent < targetFrame) std::this_thread::sleep_for(targetFrame - spent);
        }
    }
    frame.Remove(eventsId);
    frame.Remove(clearId);
    return exitCode_;
}

}  // namespace engine
