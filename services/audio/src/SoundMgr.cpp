#include "audio/SoundMgr.h"

#include <optional>

#include "engine/Context.h"
#include "engine/platform/SettingsStore.h"

namespace {
struct SoundState {
    std::optional<float> bgmVolume;
};
SoundState& State() {
    return engine::Context::Current().Get<SoundState>();
}
}  // namespace

float SoundMgr::BGMVolume() {
    SoundState& s = State();
    if (!s.bgmVolume) s.bgmVolume = engine::SettingsStore::GetFloat("BGMVolume", 1.f);
    return *s.bgmVolume;
}

void SoundMgr::SetBgmVolume(float value) {
    State().bgmVolume = value;
    engine::SettingsStore::SetFloat("BGMVolume", value);
}
