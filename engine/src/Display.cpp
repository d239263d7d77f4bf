/*
 * Puts one SDL renderer over either a window that starts hidden or an offscreen RGBA surface, so
 * the same drawing calls serve both, and saves the current frame as a PNG. The two factory
 * functions return a complete object, or null with an error text, and the destructor releases
 * whichever parts were made. Whether surface_ is set tells the two kinds apart afterwards: SavePng
 * encodes it directly, or copies the pixels back from the renderer when there is none.
 */
#include "engine/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/Files.h"

namespace engine {

// The renderer goes first because it draws into the window or surface. A half-built object from a
// failed factory also ends here, so each part is tested.
Display::~Display() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<Display> Display::OpenWindow(const std::string& title, int width, int height, std::string& error) {
    std::unique_ptr<Display> d(new Display);
    d->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!d->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Tried in falling order: accelerated with vsync, software with vsync, software without it.
    // The error text describes the last attempt only.
    d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!d->renderer_) d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!d->renderer_) d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!d->renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    d->revealed_ = false;
    SDL_RendererInfo info{};
    // Read back from the renderer, since the last fallback does not ask for vsync. A failed query
    // counts as no vsync.
    d->vsync_ = SDL_GetRendererInfo(d->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetRenderDrawBlendMode(d->renderer_, SDL_BLENDMODE_BLEND);
    return d;
}

std::unique_ptr<Display> Display::OpenHeadless(int width, int height, std::string& error) {
    std::unique_ptr<Display> d(new Display);
    d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!d->surface_) {
        error = std::string("cannot create the offscreen surface: ") + SDL_GetError();
        return nullptr;
    }
    d->renderer_ = SDL_CreateSoftwareRenderer(d->surface_);
    if (!d->renderer_) {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(d->renderer_, SDL_BLENDMODE_BLEND);
    return d;
}

// In output pixels, which on a high-DPI screen can be more than the window size asked for.
int Display::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Display::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void Display::Clear(unsigned char r, unsigned char g, unsigned char b) {
    SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
    SDL_RenderClear(renderer_);
}

void Display::Present() { SDL_RenderPresent(renderer_); }

// Only the first call shows the window; on a headless display it just sets the flag.
void Display::Reveal() {
    if (revealed_) return;
    revealed_ = true;
    if (window_) SDL_ShowWindow(window_);
}

bool Display::SavePng(const std::string& path, std::string& error) const {
    // Runs before any pixel is read, so drawing done in it can still reach the picture.
    if (beforeRead_) beforeRead_();
    SDL_Surface* shot = surface_;
    // Set only for a copy made here. surface_ belongs to the display and must not be freed with
    // it.
    SDL_Surface* owned = nullptr;
    if (!surface_) {
        int w = Width(), h = Height();
        owned = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!owned || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, owned->pixels, owned->pitch) != 0) {
            error = std::string("cannot read the frame: ") + SDL_GetError();
            if (owned) SDL_FreeSurface(owned);
            return false;
        }
        shot = owned;
    } else {
        // SDL batches draw commands; without the flush the surface could lack the latest ones.
        SDL_RenderFlush(renderer_);
    }
    // Encoded in memory first, then written in one go: a failure (a full disk, a folder that is
    // not there) leaves no empty or cut-off picture behind.
    std::string png;
    int rc = -1;
    if (SDL_RWops* rw = SDL_AllocRW()) {
        rw->type = SDL_RWOPS_UNKNOWN;
        // The stream writes into the local string, so it must be closed before png goes out of
        // scope.
        rw->hidden.unknown.data1 = &png;
        rw->size = [](SDL_RWops* ctx) -> Sint64 { return static_cast<std::string*>(ctx->hidden.unknown.data1)->size(); };
        rw->seek = [](SDL_RWops* ctx, Sint64, int whence) -> Sint64 {
            // Only appending is supported; the encoder asks where it is, never moves back.
            return whence == RW_SEEK_CUR || whence == RW_SEEK_END
                       ? static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size())
                       : -1;
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
            static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
            return count;
        };
        rw->close = [](SDL_RWops* ctx) -> int {
            SDL_FreeRW(ctx);
            return 0;
        };
        // The final 1 makes the encoder close the stream, which frees rw through the close
        // callback above; rw must not be used after this.
        rc = IMG_SavePNG_RW(shot, rw, 1);
    }
    if (owned) SDL_FreeSurface(owned);
    if (rc != 0 || png.empty()) {
        error = "cannot encode the picture for " + path + ": " + IMG_GetError();
        return false;
    }
    std::string why;
    bool diskFull = false;
    // diskFull only adds a prefix to the reason in why; either way the save has failed.
    if (!platform::WriteFile(path, png, why, &diskFull)) {
        error = (diskFull ? "disk full: " : "") + why;
        return false;
    }
    return true;
}

}  // namespace engine
