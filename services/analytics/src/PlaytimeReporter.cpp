/*
 * Remembers when the player last gave input and logs, from a per-frame update, whether they count
 * as idle or playing. The constructor hooks one callback for input events and one for the frame
 * update, both leading back into this object. Each holds a weak reference to a flag the reporter
 * owns, so after destruction they do nothing.
 */
#include "PlaytimeReporter.h"

#include <SDL.h>

#include "engine/App.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "frame/UpdateMgr.h"

namespace analytics {
namespace {

double Now() {
    return engine::Context::Current().GetClock().RealtimeSinceStartup();
}

}  // namespace

PlaytimeReporter::PlaytimeReporter() : lastInput_(Now()), lastReport_(Now()), alive_(std::make_shared<bool>(true)) {
    // Captured weakly on purpose: a shared copy inside the callbacks would keep the flag alive,
    // and expired() would never turn true.
    std::weak_ptr<bool> alive = alive_;
    if (auto* app = engine::Context::Current().Find<engine::App>()) {
        app->AddEventListener([this, alive](const SDL_Event& event) {
            if (alive.expired()) return;
            if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN)
                OnInput();
        });
    }
    // The listeners outlive the reporter when the context goes down (the dispatcher may be gone
    // before it): they check the flag instead of being removed.
    frame::UpdateMgr::AddUpdate(frame::EventCallback<frame::UpdateMgr::UpdateData>::Keyed(
        alive_.get(), [this, alive](const frame::UpdateMgr::UpdateData&) {
            if (!alive.expired()) Tick();
        }));
}

PlaytimeReporter::~PlaytimeReporter() = default;

void PlaytimeReporter::OnInput() {
    lastInput_ = Now();
}

bool PlaytimeReporter::Idle() const {
    return Now() - lastInput_ >= kIdleSeconds;
}

void PlaytimeReporter::Tick() {
    const double now = Now();
    if (now - lastReport_ < kReportSeconds) return;
    // Restarts the period from now, so a 95 s stall gives one line instead of three.
    lastReport_ = now;
    engine::Log::Info(Idle() ? "PlaytimeReporter: idle" : "PlaytimeReporter: playing");
}

}  // namespace analytics
