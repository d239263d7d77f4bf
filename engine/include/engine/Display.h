#pragma once
// Where frames are drawn: a real, resizable window with an accelerated (or software) renderer,
// or, headless, SDL's software renderer on an RGBA32 surface, which needs no video driver.
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Display {
public:
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Null with the reason in error on failure.
    static std::unique_ptr<Display> OpenWindow(const std::string& title, int width, int height, std::string& error);
    static std::unique_ptr<Display> OpenHeadless(int width, int height, std::string& error);

    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Window* Window() const { return window_; }
    bool IsHeadless() const { return window_ == nullptr; }
    // Whether presenting waits for the display's refresh (a window whose renderer can).
    bool HasVsync() const { return vsync_; }
    // Size of the drawable area in pixels.
    int Width() const;
    int Height() const;

    void Clear(unsigned char r, unsigned char g, unsigned char b);
    void Present();
    // Writes what has been drawn since the last Clear to a PNG file. The before-read hook runs
    // first, so a target that skips frames nobody looks at is brought up to date.
    bool SavePng(const std::string& path, std::string& error) const;
    void SetBeforeRead(std::function<void()> hook) { beforeRead_ = std::move(hook); }

    // The window lost its picture (shown again, resized, renderer reset): the next frame must
    // be drawn even when nothing in it changed.
    void Invalidate() { invalid_ = true; }
    bool Invalid() const { return invalid_; }
    void ClearInvalid() { invalid_ = false; }

    // A window opens hidden and is shown with the first frame that has a picture in it, so the
    // player never sees it empty (the start's first frames draw only the background colour).
    void Reveal();
    bool Revealed() const { return revealed_; }

private:
    Display() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    bool vsync_ = false;
    bool invalid_ = true;
    bool revealed_ = true;  // a headless target has nothing to show
    std::function<void()> beforeRead_;
};

}  // namespace engine
