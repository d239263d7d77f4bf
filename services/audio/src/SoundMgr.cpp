/*
 * Plays the game's music and sounds over one mixer, with its state kept in the engine context.
 * PlaySound takes an idle slot, whose index is also its mixer channel, and asks for the clip;
 * OnClipArrived starts it, and WatchChannels notices its end, runs the callback and frees the
 * slot. Music has a single place, where a newer request cancels an older one. Pauses by the game
 * and by the application are kept in separate flags. Before Initialize, play calls are only
 * logged; without an open mixer, sounds still go through the same steps silently.
 */
#include "audio/SoundMgr.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "audio/Mixer.h"
#include "audio/MixerOutput.h"
#include "content/CfgMgr.h"
#include "content/ResMgr.h"
#include "engine/App.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SettingsStore.h"
#include "frame/BaseUtil.h"
#include "frame/Timer.h"

using engine::SettingsStore;
using MyAudio = SoundMgr::MyAudio;

namespace {

struct SoundState {
    bool loaded = false;
    float bgmVolume = 1;
    float soundVolume = 1;
    bool vibrateDisabled = false;
    bool muted = false;

    bool initialized = false;
    std::string audioOutPath;
    audio::MixerOutput output;
    engine::FrameDriver* frame = nullptr;
    engine::FrameDriver::HandlerId advanceId = 0;
    engine::FrameDriver::HandlerId watchId = 0;

    MyAudio bgmAudio;
    std::shared_ptr<const engine::Bytes> music;  // the music's file, also once it stopped by itself
    std::string musicPath;
    std::string bgmId;
    // Number of the newest music request. A load that comes back with an older number is dropped.
    int bgmRequest = 0;
    // The game's own pause outlives an application hold: releasing the hold resumes the music only
    // when this is false.
    bool bgmPausedByGame = false;
    bool bgmPausedByApp = false;

    // Slots are reused but not removed, and each is a separate heap object, so a MyAudio pointer
    // stays valid when the list grows.
    std::vector<std::unique_ptr<MyAudio>> soundAudioList;
    // Only the presence of an id counts; the stored bool is not read.
    std::map<std::string, bool> soundNoOverlapPlaying;
    std::map<std::string, std::shared_ptr<const audio::Clip>> clips;  // decoded, by path; nullptr: could not be had
    std::set<std::string> reportedClips;

    bool appPaused = false;
    bool appUnfocused = false;
    // True while the application is paused or unfocused. What starts during that time is paused at
    // once.
    bool holding = false;

    ~SoundState() {
        // The frame handlers and timers reach back into this state, so they are detached before
        // its members go away. frame is null when Initialize never got that far.
        if (frame) {
            frame->Remove(advanceId);
            frame->Remove(watchId);
        }
        for (auto& audio : soundAudioList)
            if (audio->overlapTimer) audio->overlapTimer->Stop();
        output.Close();
    }
};

SoundState& State() {
    SoundState& s = engine::Context::Current().Get<SoundState>();
    // Settings are read on first use, and again after Initialize clears the flag.
    if (!s.loaded) {
        s.loaded = true;
        s.bgmVolume = SettingsStore::GetFloat(SoundMgr::SettingKey(SoundMgr::Setting::BGMVolume), 1.f);
        s.soundVolume = SettingsStore::GetFloat(SoundMgr::SettingKey(SoundMgr::Setting::SoundVolume), 1.f);
        // The key's presence alone means disabled, whatever value is stored under it.
        s.vibrateDisabled = SettingsStore::HasKey(SoundMgr::SettingKey(SoundMgr::Setting::VibrateDisabled));
        s.muted = SettingsStore::HasKey(SoundMgr::kMutedKey);
    }
    return s;
}

bool MixerOpen() { return State().output.IsOpen(); }

audio::MixerOutput::Access Mixer() { return State().output.Use(); }

// Volumes are clamped here, at the last step: 1.5 plays as loud as 1, and 0.5 gives half of
// kMaxVolume.
int MixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * audio::kMaxVolume)); }

// A table volume of 0 stands for full volume, so a row cannot ask for silence this way.
float TableVolume(const cfg::Sound& row) { return row.Volume == 0 ? 1.f : row.Volume; }

const cfg::Sound* FindSound(const std::string& id) {
    if (!content::CfgMgr::HasTables()) {
        engine::Log::Error("不存在的音效id " + id);
        return nullptr;
    }
    const cfg::Sound* row = content::CfgMgr::Tables().TbSound().GetOrDefault(id);
    if (!row) engine::Log::Error("不存在的音效id " + id);
    return row;
}

// The row's volume and the player's setting multiply: 0.5 and 0.8 give 0.4. Muting sends 0 and
// leaves both factors as they were, so unmuting can restore the level.
void ApplyMusicVolume() {
    SoundState& s = State();
    if (MixerOpen()) Mixer()->SetMusicVolume(MixerVolume(s.muted ? 0.f : s.bgmAudio.volume * s.bgmVolume));
}

// extra scales this one call and is not stored; the next change of sound volume or mute computes
// the level without it.
void ApplyChannelVolume(MyAudio& audio, float extra = 1) {
    SoundState& s = State();
    if (MixerOpen() && audio.source >= 0)
        Mixer()->SetVolume(audio.source, MixerVolume(s.muted ? 0.f : audio.volume * s.soundVolume * extra));
}

// Once per clip path: a clip that is missing or does not decode is reported the first time only.
void ReportClip(const std::string& path, const std::string& why) {
    if (State().reportedClips.insert(path).second)
        engine::Log::Error("sound clip missing or undecodable: " + path + " (" + why + ")");
}

std::shared_ptr<const audio::Clip> DecodeClip(const std::string& path, const std::shared_ptr<const engine::Bytes>& bytes) {
    SoundState& s = State();
    auto it = s.clips.find(path);
    // A stored null is returned too, so a path that failed once is not decoded again, even when
    // bytes are passed this time.
    if (it != s.clips.end()) return it->second;
    std::shared_ptr<const audio::Clip> clip;
    std::string error = "missing";
    if (bytes) clip = audio::DecodeClip(std::span(*bytes), error);
    if (!clip) ReportClip(path, error);
    s.clips[path] = clip;
    return clip;
}

// Starts the loaded music from its beginning; false when it does not decode (reported once).
bool StartMusic() {
    SoundState& s = State();
    std::string error;
    // Opens a new stream over the kept bytes, since the earlier one may have been read to its end.
    auto stream = audio::MusicStream::Open(s.music, error);
    if (!stream) {
        ReportClip(s.musicPath, error);
        return false;
    }
    // One Access spans both calls, so the audio thread cannot mix a block of the new music between
    // its start and the pause.
    auto mixer = Mixer();
    mixer->PlayMusic(std::move(stream));
    if (s.holding) {
        mixer->PauseMusic();
        s.bgmPausedByApp = true;
    }
    return true;
}

void ClearNoOverlap(MyAudio& audio) {
    // The id is empty when the sound has no such rule or its window has run out, so a second call
    // does nothing.
    if (audio.noOverlapId.empty()) return;
    State().soundNoOverlapPlaying.erase(audio.noOverlapId);
    audio.noOverlapId.clear();
    if (audio.overlapTimer) audio.overlapTimer->Stop();
    audio.overlapTimer.reset();
}

// Hands the arrived clip to the mixer and starts the no-overlap window.
void StartChannel(MyAudio& audio) {
    SoundState& s = State();
    // Set even without a clip. In a muted game the slot then no longer counts as busy, and the
    // watcher can run its callback and free it.
    audio.started = true;
    if (audio.clip && MixerOpen()) {
        // Set before Play, so the first mixed block does not use the level of the channel's
        // previous sound.
        ApplyChannelVolume(audio);
        auto mixer = Mixer();
        mixer->Play(audio.source, audio.clip, audio.loop);
        if (s.holding) {
            mixer->Pause(audio.source);
            audio.pausedByApp = true;
        }
    }
    if (!audio.noOverlapId.empty()) {
        float window = audio.noOverlapTime;
        // Without a time in the table the window is the clip's own length: a clip of 1.5 s blocks
        // its id for 1.5 s.
        if (window <= 0 && audio.clip) window = static_cast<float>(audio.clip->Seconds());
        // The raw pointer holds because slots stay in the list, and ClearNoOverlap stops this
        // timer before the slot serves another sound.
        MyAudio* self = &audio;
        audio.overlapTimer = frame::Timer::Create(window, [self] {
            State().soundNoOverlapPlaying.erase(self->noOverlapId);
            self->noOverlapId.clear();
            self->overlapTimer.reset();
        });
    }
}

bool ChannelBusy(const MyAudio& audio) {
    // A clip still on its way counts as playing, or every loaded sound would end before it starts.
    if (audio.inLoadRes || audio.paused) return true;
    return audio.started && audio.clip && MixerOpen() && Mixer()->Playing(audio.source);
}

// The end-watcher of every channel, run once a frame after the frame's updates.
void WatchChannels() {
    SoundState& s = State();
    // Music that met damaged data stops; it is said once, as for a clip.
    if (s.music && MixerOpen()) {
        const std::string error = Mixer()->MusicError();
        if (!error.empty()) ReportClip(s.musicPath, error);
    }
    // Goes by index, because a callback may play a sound and grow the list, which would invalidate
    // iterators. The reference to the slot survives that growth.
    for (size_t i = 0; i < s.soundAudioList.size(); ++i) {
        MyAudio& audio = *s.soundAudioList[i];
        if (!audio.checkFinishedCo || audio.idle || ChannelBusy(audio)) continue;
        // The callback is taken out and the watch disarmed before the call, so it runs once even
        // if it plays or stops sounds itself.
        auto callback = std::move(audio.callback);
        audio.callback = nullptr;
        audio.checkFinishedCo = false;
        if (callback) callback();
        if (audio.autoFree) SoundMgr::StopSound(&audio);
    }
}

void OnClipArrived(MyAudio* audio, const std::string& path, std::shared_ptr<const engine::Bytes> bytes) {
    if (audio->idle || !audio->inLoadRes) return;
    // Cleared before a pending stop is carried out: the stop would otherwise only be noted again
    // and the channel would stay busy for good.
    audio->inLoadRes = false;
    // The sound was stopped while loading. Its slot is freed now, and its callback is dropped
    // without being run.
    if (audio->stopInLoad) {
        SoundMgr::StopSound(audio);
        return;
    }
    std::shared_ptr<const audio::Clip> clip = MixerOpen() ? DecodeClip(path, bytes) : nullptr;
    // An open mixer with no clip means a missing or undecodable file. The sound ends at once, and
    // its callback still runs so that whoever waits for the end is not left waiting. It is moved
    // out first because StopSound clears it.
    if (MixerOpen() && !clip) {
        auto callback = std::move(audio->callback);
        SoundMgr::StopSound(audio);
        if (callback) callback();
        return;
    }
    audio->clip = std::move(clip);
    if (audio->paused) return;  // started by ResumeSound
    StartChannel(*audio);
}

void HoldForApplication(bool hold) {
    SoundState& s = State();
    // Pause and focus events can overlap. Only a change of the combined state acts, so regaining
    // focus while still paused does nothing here.
    if (hold == s.holding) return;
    s.holding = hold;
    if (!MixerOpen()) return;
    auto mixer = Mixer();
    for (auto& audio : s.soundAudioList) {
        // Channels the game has paused are left unmarked, so that releasing the hold does not
        // resume them.
        if (hold && !audio->idle && audio->started && !audio->paused && !audio->pausedByApp) {
            mixer->Pause(audio->source);
            audio->pausedByApp = true;
        } else if (!hold && audio->pausedByApp) {
            audio->pausedByApp = false;
            // The game may have paused the sound during the hold; then only the mark is cleared
            // and the channel stays paused.
            if (!audio->paused) mixer->Resume(audio->source);
        }
    }
    if (hold && s.music && mixer->MusicPlaying() && !mixer->MusicPaused()) {
        mixer->PauseMusic();
        s.bgmPausedByApp = true;
    } else if (!hold && s.bgmPausedByApp) {
        s.bgmPausedByApp = false;
        if (!s.bgmPausedByGame) mixer->ResumeMusic();
    }
}

void OnApplicationPause(const frame::BaseUtil::ApplicationPauseData& data) {
    SoundState& s = State();
    s.appPaused = data.pause;
    HoldForApplication(s.appPaused || s.appUnfocused);
    if (data.pause) return;
    // Back in the game with the music player stopped (the system may have taken the device):
    // start it again a moment later.
    if (s.music && !s.bgmPausedByGame && !SoundMgr::IsBgmPlaying()) {
        // Everything is checked again when the timer fires, since the music may have been stopped
        // or may be playing by then. Music that ended on damaged data is not restarted.
        frame::Timer::Create(0.1f, [] {
            SoundState& st = State();
            if (st.music && MixerOpen() && !Mixer()->MusicPlaying() && Mixer()->MusicError().empty()) StartMusic();
        });
    }
}

void OnApplicationFocus(const frame::BaseUtil::ApplicationFocusData& data) {
    SoundState& s = State();
    s.appUnfocused = !data.focus;
    HoldForApplication(s.appPaused || s.appUnfocused);
}

engine::platform::HapticPulse PulseOf(ui::HapticType type) {
    using ui::HapticType;
    switch (type) {
        case HapticType::Selection: return {0.25f, 12};
        case HapticType::Success: return {0.5f, 40};
        case HapticType::Warning: return {0.65f, 60};
        case HapticType::Failure: return {0.8f, 90};
        case HapticType::LightImpact: return {0.35f, 15};
        case HapticType::MediumImpact: return {0.6f, 25};
        case HapticType::HeavyImpact: return {1.f, 35};
        case HapticType::None: break;
    }
    return {};
}

}  // namespace

const char* SoundMgr::SettingKey(Setting setting) {
    switch (setting) {
        case Setting::BGMVolume: return "BGMVolume";
        case Setting::SoundVolume: return "SoundVolume";
        case Setting::VibrateDisabled: return "VibrateDisabled";
    }
    return "";
}

void SoundMgr::SetAudioOut(const std::string& wavPath) {
    SoundState& s = State();
    s.audioOutPath = wavPath;
    // Asked for once the mixer runs: it is kept from here on.
    if (s.initialized && !wavPath.empty()) s.output.StartCapture();
}

void SoundMgr::Initialize() {
    SoundState& s = State();
    // Each call rereads the settings and sets the feedback hooks again; everything after the
    // initialized check happens once.
    s.loaded = false;  // read the stored settings afresh
    State();
    ui::UIFeedback::SetSoundPlayer([](const std::string& id) { PlaySound(id); });
    ui::UIFeedback::SetVibrator([](ui::HapticType type) { Vibrate(type); });
    if (s.initialized) return;
    s.initialized = true;

    engine::Context& ctx = engine::Context::Current();
    const engine::App* app = ctx.Find<engine::App>();
    // Without an App the context counts as headless.
    const bool window = app && !app->Options().headless;
    const bool capture = !s.audioOutPath.empty();
    std::string error;
    // Headless with no WAV to write, nobody hears the mix: a mixer stepped in lock-step with the
    // game's clock would only make every frame wait for the audio thread (most of a fast run's
    // time), so none is opened and the game runs muted.
    auto kind = audio::MixerOutput::Kind::None;
    // A window alone asks for the device, and a WAV path asks for stepped mode even when there is
    // a window.
    if (window || capture) kind = s.output.Open(window && !capture, capture, error);
    // Stepped without capture is what Open falls back to when the device fails. Nothing is heard,
    // but the mixer still advances with the clock.
    if (kind == audio::MixerOutput::Kind::None || (kind == audio::MixerOutput::Kind::Stepped && !capture)) {
        engine::Log::Warning(error.empty() ? "no audio device: the game runs muted"
                                           : "no audio device (" + error + "): the game runs muted");
    } else if (capture) {
        engine::Log::Info("audio: the mixed output is kept for " + s.audioOutPath);
    }
    if (s.output.IsOpen()) {
        // No slots exist yet, as PlaySound refuses to work before this point. It adds a channel
        // with each new slot.
        Mixer()->AllocateChannels(0);
        ApplyMusicVolume();
    }

    s.frame = &ctx.Frame();
    engine::Clock& clock = ctx.GetClock();
    // Does nothing while a device pulls the mix. In stepped mode the mixer is brought up to the
    // clock's unscaled time.
    s.advanceId = s.frame->Add(
        engine::FramePhase::Events, [&clock] { State().output.AdvanceTo(clock.UnscaledTime()); }, -2000);
    s.watchId = s.frame->Add(engine::FramePhase::LateUpdate, [] { WatchChannels(); }, 1000);

    frame::EventCenter& events = frame::BaseUtil::EventCenter();
    events.AddListener<frame::BaseUtil::ApplicationPauseData>(
        frame::EventCallback<frame::BaseUtil::ApplicationPauseData>(&OnApplicationPause));
    events.AddListener<frame::BaseUtil::ApplicationFocusData>(
        frame::EventCallback<frame::BaseUtil::ApplicationFocusData>(&OnApplicationFocus));
}

bool SoundMgr::WriteAudioOut(std::string& error) {
    SoundState& s = State();
    // Having nothing to write counts as success; false means that writing the file failed.
    if (s.audioOutPath.empty() || s.output.GetKind() != audio::MixerOutput::Kind::Stepped) return true;
    if (!s.output.WriteWav(s.audioOutPath, error)) return false;
    engine::Log::Info("audio: wrote " + s.audioOutPath);
    return true;
}

void SoundMgr::PlayBgm(const std::string& id) {
    if (id.empty()) return;
    SoundState& s = State();
    if (!s.initialized) {
        engine::Log::Info("PlayBgm " + id);
        return;
    }
    const cfg::Sound* row = FindSound(id);
    if (!row) return;
    s.bgmAudio.volume = TableVolume(*row);
    const std::string path = std::string(kSoundFolder) + row->Res;
    // If request 3 is still loading when request 4 is made, the arrival of 3 finds the number 4
    // and leaves everything alone.
    const int request = ++s.bgmRequest;
    content::ResMgr::Load<engine::Bytes>(
        path,
        [request, path, id](std::shared_ptr<const engine::Bytes> bytes) {
            SoundState& st = State();
            if (request != st.bgmRequest) return;  // replaced or stopped meanwhile
            if (!MixerOpen()) {
                st.bgmId = id;  // muted: the game's music is still this one
                return;
            }
            std::string error = "missing";
            // Opened before the current music is touched, so a bad file leaves the old music
            // playing.
            auto next = bytes ? audio::MusicStream::Open(bytes, error) : nullptr;
            if (!next) {
                ReportClip(path, error);
                return;
            }
            // The bytes are kept so that StartMusic can begin again without another load.
            st.music = std::move(bytes);
            st.musicPath = path;
            st.bgmId = id;
            st.bgmPausedByGame = false;
            st.bgmPausedByApp = false;
            ApplyMusicVolume();
            // Ogg loop tags (LOOPSTART/LOOPLENGTH) are followed when it loops.
            auto mixer = Mixer();
            mixer->PlayMusic(std::move(next));
            if (st.holding) {
                mixer->PauseMusic();
                st.bgmPausedByApp = true;
            }
        },
        true);
}

void SoundMgr::PauseBgm() {
    SoundState& s = State();
    // Noted even when no music is loaded, though the arrival of new music clears it.
    s.bgmPausedByGame = true;
    if (MixerOpen() && s.music) Mixer()->PauseMusic();
}

void SoundMgr::ResumeBgm() {
    SoundState& s = State();
    s.bgmPausedByGame = false;
    if (MixerOpen() && s.music && !s.holding) Mixer()->ResumeMusic();
}

void SoundMgr::StopBgm() {
    SoundState& s = State();
    // Counted up before the mixer check, so a load still under way is cancelled in a muted game
    // too.
    ++s.bgmRequest;
    if (!MixerOpen()) return;
    Mixer()->HaltMusic();
    // Without the bytes, coming back from an application pause cannot start the stopped music
    // again.
    s.music.reset();
    s.bgmId.clear();
    s.bgmPausedByGame = s.bgmPausedByApp = false;
}

MyAudio* SoundMgr::PlaySound(const std::string& id, std::function<void()> callback, bool loop, bool manualRecover) {
    if (id.empty()) return nullptr;
    SoundState& s = State();
    if (!s.initialized) {
        engine::Log::Info("PlaySound " + id);
        return nullptr;
    }
    const cfg::Sound* row = FindSound(id);
    if (!row) return nullptr;
    // Refused from the moment the first sound is asked for, while its clip may still be loading,
    // until its window ends or it is stopped.
    if (row->NoOverlap && s.soundNoOverlapPlaying.count(id)) return nullptr;

    MyAudio* audio = nullptr;
    for (auto& candidate : s.soundAudioList)
        if (candidate->idle) {
            audio = candidate.get();
            break;
        }
    if (!audio) {
        s.soundAudioList.push_back(std::make_unique<MyAudio>());
        audio = s.soundAudioList.back().get();
        // Slot and channel share one index: the third slot gets channel 2, and the mixer is grown
        // to 3 channels.
        audio->source = static_cast<int>(s.soundAudioList.size()) - 1;
        if (MixerOpen()) Mixer()->AllocateChannels(static_cast<int>(s.soundAudioList.size()));
    }
    audio->idle = false;
    audio->paused = false;
    audio->pausedByApp = false;
    audio->started = false;
    audio->stopInLoad = false;
    audio->clip = nullptr;
    audio->id = id;
    audio->loop = loop;
    audio->volume = TableVolume(*row);
    audio->noOverlapTime = row->NoOverlapTime;
    audio->inLoadRes = true;
    if (row->NoOverlap) {
        audio->noOverlapId = id;
        s.soundNoOverlapPlaying[id] = true;
    }
    // The end-watcher is armed before the clip is asked for: a clip already cached arrives at once.
    const bool watch = !loop && !(manualRecover && !callback);
    audio->checkFinishedCo = watch;
    audio->autoFree = !manualRecover;
    audio->callback = watch ? std::move(callback) : nullptr;

    const std::string path = std::string(kSoundFolder) + row->Res;
    content::ResMgr::Load<engine::Bytes>(
        path, [audio, path](std::shared_ptr<const engine::Bytes> bytes) { OnClipArrived(audio, path, std::move(bytes)); },
        true);
    // The clip may have arrived inside Load and failed to decode, which has already freed the
    // slot.
    return audio->idle ? nullptr : audio;
}

void SoundMgr::StopSound(MyAudio* audio) {
    if (!audio || audio->idle) return;
    // A loading slot must not become idle: the pending load holds its pointer and would deliver
    // the old clip to whatever sound took the slot next. The stop is noted and OnClipArrived
    // carries it out.
    if (audio->inLoadRes) {
        audio->stopInLoad = true;
        return;
    }
    audio->paused = audio->pausedByApp = false;
    audio->inLoadRes = audio->stopInLoad = false;
    audio->idle = true;
    if (MixerOpen() && audio->source >= 0) Mixer()->Halt(audio->source);
    audio->clip = nullptr;
    audio->started = false;
    audio->checkFinishedCo = false;
    // A stopped sound does not report its end.
    audio->callback = nullptr;
    ClearNoOverlap(*audio);
}

void SoundMgr::PauseSound(MyAudio* audio) {
    if (!audio || audio->idle || audio->paused) return;
    audio->paused = true;
    // Before the clip has started, the flag alone is enough, because OnClipArrived looks at it. A
    // channel held for the application is already paused in the mixer.
    if (MixerOpen() && audio->started && !audio->pausedByApp) Mixer()->Pause(audio->source);
    // The window stands still with the sound, so paused time does not use it up.
    if (audio->overlapTimer) audio->overlapTimer->Pause();
}

void SoundMgr::ResumeSound(MyAudio* audio) {
    if (!audio || audio->idle || !audio->paused) return;
    audio->paused = false;
    if (audio->started) {
        // A channel held for the application is left for HoldForApplication to resume.
        if (MixerOpen() && !audio->pausedByApp) Mixer()->Resume(audio->source);
    } else if (!audio->inLoadRes) {
        StartChannel(*audio);  // the clip arrived while paused
    }
    if (audio->overlapTimer) audio->overlapTimer->Resume();
}

void SoundMgr::StopSoundAll() {
    for (auto& audio : State().soundAudioList) StopSound(audio.get());
}
void SoundMgr::PauseSoundAll() {
    for (auto& audio : State().soundAudioList) PauseSound(audio.get());
}
void SoundMgr::ResumeSoundAll() {
    for (auto& audio : State().soundAudioList) ResumeSound(audio.get());
}

void SoundMgr::SetOneSoundVolume(MyAudio* audio, float value) {
    if (!audio || audio->idle) return;
    ApplyChannelVolume(*audio, value);
}

float SoundMgr::BGMVolume() { return State().bgmVolume; }

void SoundMgr::SetBgmVolume(float value) {
    // Kept and stored as given. Clamping happens only on the way to the mixer, so the getter
    // returns the value unchanged.
    State().bgmVolume = value;
    SettingsStore::SetFloat(SettingKey(Setting::BGMVolume), value);
    ApplyMusicVolume();
}

float SoundMgr::SoundVolume() { return State().soundVolume; }

void SoundMgr::SetSoundVolume(float value) {
    SoundState& s = State();
    s.soundVolume = value;
    SettingsStore::SetFloat(SettingKey(Setting::SoundVolume), value);
    // Idle slots are skipped; StartChannel sets their level when they are used again.
    for (auto& audio : s.soundAudioList)
        if (!audio->idle) ApplyChannelVolume(*audio);
}

bool SoundMgr::Muted() { return State().muted; }

void SoundMgr::SetMuted(bool muted) {
    SoundState& s = State();
    s.muted = muted;
    // Muting is stored as the presence of the key, so unmuting has to delete it: a stored 0 would
    // read back as muted.
    if (muted)
        SettingsStore::SetInt(kMutedKey, 1);
    else
        SettingsStore::DeleteKey(kMutedKey);
    ApplyMusicVolume();
    for (auto& audio : s.soundAudioList)
        if (!audio->idle) ApplyChannelVolume(*audio);
}

bool SoundMgr::VibrateDisabled() { return State().vibrateDisabled; }

void SoundMgr::SetVibrateDisabled(bool disabled) {
    State().vibrateDisabled = disabled;
    const char* key = SettingKey(Setting::VibrateDisabled);
    // Deleted rather than set to 0, because State only asks whether the key exists.
    if (disabled)
        SettingsStore::SetInt(key, 1);
    else
        SettingsStore::DeleteKey(key);
}

void SoundMgr::Vibrate(ui::HapticType type) {
    if (type == ui::HapticType::None || State().vibrateDisabled) return;
    engine::Context::Current().Get<engine::platform::HapticsService>().Get().Play(PulseOf(type));
}

bool SoundMgr::HasAudioDevice() { return State().output.GetKind() == audio::MixerOutput::Kind::Device; }

bool SoundMgr::IsBgmPlaying() {
    SoundState& s = State();
    if (!MixerOpen() || !s.music) return false;
    // One Access covers both questions, so the audio thread cannot change the answer between them.
    auto mixer = Mixer();
    return mixer->MusicPlaying() && !mixer->MusicPaused();
}

// In a muted game this names the music that would be playing, as PlayBgm sets the id there too.
const std::string& SoundMgr::CurrentBgmId() { return State().bgmId; }

bool SoundMgr::IsNoOverlapPlaying(const std::string& id) { return State().soundNoOverlapPlaying.count(id) > 0; }

const std::vector<std::unique_ptr<MyAudio>>& SoundMgr::SoundAudioList() { return State().soundAudioList; }

// Returns a copy of the samples kept so far, which grows with the length of the capture.
std::vector<std::int16_t> SoundMgr::CapturedOutput() { return State().output.Captured(); }

std::int64_t SoundMgr::MixedFrames() { return State().output.MixedFrames(); }
