#include "audio/SoundMgr.h"

#include <optional>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/SettingsStore.h"
#include "ui/UIFeedback.h"

namespace {
struct SoundState {
    std::optional<float> bgmVolume;
};
SoundState& State() {
    return engine::Context::Current().Get<SoundState>();
}
}  // namespace

void SoundMgr::Initialize() { ui::UIFeedback::SetSoundPlayer([](const std::string& id) { PlaySound(id); }); }

void SoundMgr::PlaySound(const std::string& id) {
    if (id.empty()) return;
    engine::Log::Info("PlaySound " + id);
}

float SoundMgr::BGMVolume() {
    SoundState& s = State();
    if (!s.bgmVolume) s.bgmVolume = engine::SettingsStore::GetFloat("BGMVolume", 1.f);
    return *s.bgmVolume;
}

void SoundMgr::SetBgmVolume(float value) {
    State().bgmVolume = value;
    engine::SettingsStore::SetFloat("BGMVolume", value);
}
