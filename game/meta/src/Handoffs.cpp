/*
 * Each hand-off calls the function set in the current table and returns, or goes to the platform
 * when none is set, so an installed function replaces the default entirely.
 */
#include "meta/Handoffs.h"

#include <SDL.h>

#include "engine/Context.h"
#include "engine/Log.h"
#include "frame/BaseUtil.h"

namespace meta {

Handoffs& Handoffs::Current() { return engine::Context::Current().Get<Handoffs>(); }

void Handoffs::StoreRate() {
    if (auto& f = Current().storeRate) return f();
    frame::BaseUtil::StoreRate();
}

void Handoffs::LowRateSendEmail(const std::string& to, const std::string& subject) {
    if (auto& f = Current().lowRateMail) return f(to, subject);
    (void)subject;  // the feedback mail writes its own subject and body
    frame::BaseUtil::LowRateSendEmail(to);
}

void Handoffs::OpenURL(const std::string& url) {
    if (auto& f = Current().openUrl) return f(url);
    if (SDL_OpenURL(url.c_str()) != 0) engine::Log::Warning(std::string("OpenURL failed: ") + SDL_GetError());
}

void Handoffs::Quit() {
    if (auto& f = Current().quit) return f();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The event is only queued: Quit returns and the program runs on until its event loop reads
    // it.
    SDL_PushEvent(&quit);
}

}  // namespace meta
