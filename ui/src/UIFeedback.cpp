#include "ui/UIFeedback.h"

#include "engine/Context.h"
#include "engine/Log.h"

namespace ui {
namespace {
struct FeedbackState {
    UIFeedback::SoundPlayer player;
    UIFeedback::Vibrator vibrator;
};
FeedbackState& State() { return engine::Context::Current().Get<FeedbackState>(); }
}  // namespace

void UIFeedback::PlaySound(const std::string& id) {
    if (id.empty()) return;
    auto& s = State();
    if (s.player)
        s.player(id);
    else
        engine::Log::Info("PlaySound " + id);
}

void UIFeedback::Vibrate(HapticType type) {
    if (type == HapticType::None) return;
    auto& s = State();
    if (s.vibrator) s.vibrator(type);
}

void UIFeedback::SetSoundPlayer(SoundPlayer player) { State().player = std::move(player); }
void UIFeedback::SetVibrator(Vibrator vibrator) { State().vibrator = std::move(vibrator); }

}  // namespace ui
