#pragma once
// The sound manager: the background music, the sound effects of the sound table and vibration.
//
// Sounds are named by the ids of the sound table; the music plays on its own channel, effects
// on a pool of channels that grows to the most effects busy at once and reuses idle ones. The
// music and effect volumes, the master mute and the vibration switch are kept in the settings
// store, so the settings screen only calls the setters below:
//
//     SoundMgr::SetBgmVolume(SoundMgr::BGMVolume() > 0.99f ? 0.f : 1.f);
//     SoundMgr::SetSoundVolume(...);  SoundMgr::SetMuted(true);  SoundMgr::SetVibrateDisabled(true);
//
// Without an audio device the mixer runs on the game's clock into nowhere (or into the WAV file
// of --audio-out), so every rule below holds the same way in a window, headless and in tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/UIFeedback.h"

namespace frame {
class Timer;
}
namespace audio {
struct Clip;
}

class SoundMgr {
public:
    // The names are the settings-store keys of the three stored settings.
    enum class Setting { BGMVolume = 0, SoundVolume = 1, VibrateDisabled = 2 };
    static const char* SettingKey(Setting setting);
    static constexpr const char* kMutedKey = "SoundMuted";
    static constexpr const char* kSoundFolder = "Assets/App/Res/Sound/";

    // One playback channel.
    struct MyAudio {
        int source = -1;           // the mixer channel
        bool idle = false;
        float volume = 1;          // the sound's own volume from the table
        bool checkFinishedCo = false;  // the end-watcher runs
        bool paused = false;
        std::string noOverlapId;
        std::shared_ptr<frame::Timer> overlapTimer;
        bool inLoadRes = false;
        bool stopInLoad = false;

        // The watcher's work, the clip and the play request it carries.
        std::function<void()> callback;
        bool autoFree = false;
        bool loop = false;
        std::string id;
        std::shared_ptr<const audio::Clip> clip;  // the decoded clip once it arrived
        float noOverlapTime = 0;
        bool started = false;        // handed to the mixer (it may have ended since)
        bool pausedByApp = false;
    };

    // Reads the stored settings, opens the audio output, installs the UI's click sounds and
    // vibration, and follows the application's pause and focus.
    static void Initialize();
    // Keep the mixed output of the run for a WAV file (headless): from the start when called
    // before Initialize, else from the moment of the call.
    static void SetAudioOut(const std::string& wavPath);
    // Writes the kept output to the --audio-out file; true when there was nothing to write.
    static bool WriteAudioOut(std::string& error);

    static void PlayBgm(const std::string& id);
    static void PauseBgm();
    static void ResumeBgm();
    static void StopBgm();

    static MyAudio* PlaySound(const std::string& id, std::function<void()> callback = nullptr, bool loop = false,
                              bool manualRecover = false);
    static void StopSound(MyAudio* audio);
    static void PauseSound(MyAudio* audio);
    static void ResumeSound(MyAudio* audio);
    static void StopSoundAll();
    static void PauseSoundAll();
    static void ResumeSoundAll();
    static void SetOneSoundVolume(MyAudio* audio, float value);

    // Stored settings; each setter applies at once and persists (a failed write is logged).
    static float BGMVolume();
    static void SetBgmVolume(float value);
    static float SoundVolume();
    static void SetSoundVolume(float value);
    static bool Muted();
    static void SetMuted(bool muted);
    static bool VibrateDisabled();
    static void SetVibrateDisabled(bool disabled);

    // Vibrates with the pulse of that type unless vibration is switched off.
    static void Vibrate(ui::HapticType type);

    // What the mixer does, for the game's own checks and tests.
    static bool HasAudioDevice();
    static bool IsBgmPlaying();
    static const std::string& CurrentBgmId();
    static bool IsNoOverlapPlaying(const std::string& id);
    static const std::vector<std::unique_ptr<MyAudio>>& SoundAudioList();
    // The kept output (interleaved stereo, 44.1 kHz), or empty when none is kept.
    static std::vector<std::int16_t> CapturedOutput();
    static std::int64_t MixedFrames();
};
