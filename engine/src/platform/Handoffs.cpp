/*
 * Passes things on to the desktop: links to SDL's URL opener, shared text to the clipboard, and a
 * store review to the store's page. The desktop opener and share sheet first ask HaveDisplay and
 * fail with "no display" on a headless run. The Recording classes take their place without
 * touching the desktop: they note each request and answer with a preset result.
 */
#include "engine/platform/Handoffs.h"

#include <SDL.h>

#include <cstring>

namespace engine::platform {

namespace {

// A display a person looks at: not headless (offscreen or dummy video), not before SDL's video.
bool HaveDisplay(std::string& error) {
    // Before SDL's video is started there is no driver to ask for, and that counts as having no
    // display.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        error = "no display";
        return false;
    }
    return true;
}

}  // namespace

std::string EnginePlatformName() { return SDL_GetPlatform(); }

bool DesktopUrlOpener::Open(const std::string& url, std::string& error) {
    if (!HaveDisplay(error)) return false;
    if (SDL_OpenURL(url.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

bool ClipboardShareSheet::Available(std::string& error) { return HaveDisplay(error); }

// The title is dropped; only the text reaches the clipboard.
bool ClipboardShareSheet::ShareText(const std::string&, const std::string& text, std::string& error) {
    if (!HaveDisplay(error)) return false;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

// Opens nothing yet: it only checks that there is a store address. done is called before this
// returns, here and in LaunchReviewFlow.
void UrlStoreReview::RequestReviewFlow(std::function<void(bool, std::string)> done) {
    if (url_.empty()) return done(false, "NO_STORE_URL");
    done(true, {});
}

void UrlStoreReview::LaunchReviewFlow(std::function<void(bool, std::string)> done) {
    std::string error;
    if (!opener_.Open(url_, error)) return done(false, error);
    done(true, {});
}

Handoffs::Handoffs() : urls_(std::make_unique<DesktopUrlOpener>()), share_(std::make_unique<ClipboardShareSheet>()) {}
Handoffs::~Handoffs() = default;

// Made on the first call with that call's address; later calls get the same object, whatever
// address they pass.
StoreReview& Handoffs::Review(const std::string& storeUrl) {
    if (!review_) review_ = std::make_unique<UrlStoreReview>(storeUrl, *urls_);
    return *review_;
}

bool RecordingUrlOpener::Open(const std::string& url, std::string& error) {
    // Noted before the failure check, so refused requests are recorded too.
    opened.push_back(url);
    if (!failWith.empty()) {
        error = failWith;
        return false;
    }
    return true;
}

bool RecordingShareSheet::Available(std::string& error) {
    if (!available) error = "no display";
    return available;
}

bool RecordingShareSheet::ShareText(const std::string& title, const std::string& text, std::string& error) {
    shared.push_back({title, text});
    if (!failWith.empty()) {
        error = failWith;
        return false;
    }
    return true;
}

void RecordingStoreReview::RequestReviewFlow(std::function<void(bool, std::string)> done) {
    ++requests;
    // An empty error text means success.
    done(requestError.empty(), requestError);
}

void RecordingStoreReview::LaunchReviewFlow(std::function<void(bool, std::string)> done) {
    ++launches;
    done(launchError.empty(), launchError);
}

}  // namespace engine::platform
