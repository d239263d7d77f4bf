/*
 * Plays vibration pulses on the first haptic device that can rumble, opened at the first Play and
 * held until destruction.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Log.h"

namespace engine::platform {

// The device is closed before its subsystem. The subsystem is released only if our own start of it
// succeeded, since SDL counts the starts.
SdlHaptics::~SdlHaptics() {
    if (device_) SDL_HapticClose(static_cast<SDL_Haptic*>(device_));
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Play(const HapticPulse& pulse) {
    // The search runs once, even if it finds nothing, so a device plugged in later is not noticed.
    if (!tried_) {
        tried_ = true;
        subsystem_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
        for (int i = 0; subsystem_ && i < SDL_NumHaptics() && !device_; ++i) {
            SDL_Haptic* haptic = SDL_HapticOpen(i);
            if (!haptic) continue;
            if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
                device_ = haptic;
            else
                SDL_HapticClose(haptic);
        }
        Log::Info(device_ ? "vibration: on the haptic device" : "vibration: no haptic device");
    }
    // A strength of 1.5 plays as 1, while 0 or less plays nothing.
    if (!device_ || pulse.milliseconds <= 0 || pulse.strength <= 0) return;
    SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(device_), std::min(pulse.strength, 1.f),
                         static_cast<Uint32>(pulse.milliseconds));
}

Haptics& HapticsService::Get() {
    if (!haptics_) haptics_ = std::make_unique<SdlHaptics>();
    return *haptics_;
}

}  // namespace engine::platform
