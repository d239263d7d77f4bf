#pragma once
// How the UI reaches sound and haptics. The sound manager lives in a layer above the UI, so it
// installs itself here at start-up; until it does, a played id is only logged ("PlaySound " + id).
#include <functional>
#include <string>

namespace ui {

// Haptic types of buttons: 0 none, 1 selection, 2 success, 3 warning, 4 failure, 5 light,
// 6 medium, 7 heavy impact.
enum class HapticType : int { None = 0, Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

class UIFeedback {
public:
    using SoundPlayer = std::function<void(const std::string& id)>;
    using Vibrator = std::function<void(HapticType)>;

    // An empty id plays nothing.
    static void PlaySound(const std::string& id);
    // HapticType::None does nothing.
    static void Vibrate(HapticType type);

    static void SetSoundPlayer(SoundPlayer player);
    static void SetVibrator(Vibrator vibrator);
};

}  // namespace ui
