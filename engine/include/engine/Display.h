#pragma once
// Where frames are drawn: a real, resizable window with an accelerated (or software) renderer,
// or, headless, SDL's software renderer on an RGBA32 surface, which needs no video driver.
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
    // Writes what has been drawn since the last Clear to a PNG file.
    bool SavePng(const std::string& path, std::string& error) const;

private:
    Display() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    bool vsync_ = false;
};

}  // namespace engine
