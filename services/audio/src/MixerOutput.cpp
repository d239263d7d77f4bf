#include "audio/MixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <fstream>

namespace audio {
namespace {

// The disk driver writes what it mixes to a file; the stepped mixer keeps its own copy, so the
// driver's goes nowhere. One millisecond between buffers keeps the driver's thread from spinning
// while the game waits, and still mixes many times faster than real time.
#ifdef _WIN32
constexpr const char* kNowhere = "NUL";
#else
constexpr const char* kNowhere = "/dev/null";
#endif
constexpr int kBufferFrames = 1024;

bool OpenMixer(const char* driver, std::string& error) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("audio: ") + SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(MixerOutput::kRate, AUDIO_S16SYS, MixerOutput::kChannels, kBufferFrames) != 0) {
        error = std::string("mixer: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || rate != MixerOutput::kRate || format != AUDIO_S16SYS ||
        channels != MixerOutput::kChannels) {
        error = "mixer: the device would not take 44.1 kHz 16-bit stereo";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

MixerOutput::~MixerOutput() { Close(); }

MixerOutput::Kind MixerOutput::Open(bool preferDevice, bool capture, std::string& error) {
    Close();
    capture_ = capture;
    if (preferDevice && !capture && OpenMixer(nullptr, error)) {
        kind_ = Kind::Device;
        subsystemStarted_ = true;
        return kind_;
    }
    // The disk driver announces itself on the log at the highest priority; it is expected here.
    const SDL_LogPriority before = SDL_LogGetPriority(SDL_LOG_CATEGORY_AUDIO);
    SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
    SDL_setenv("SDL_DISKAUDIOFILE", kNowhere, 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "1", 1);
    std::string steppedError;
    bool opened = OpenMixer("disk", steppedError) || OpenMixer("dummy", steppedError);
    SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, before);
    if (!opened) {
        error = error.empty() ? steppedError : error + "; " + steppedError;
        return kind_;
    }
    // The mixer starts playing as it opens; hold it until the game's clock moves. The mixer does
    // not say which device it opened; it is the one playing (ids from 2: 1 is SDL's legacy id).
    device_ = 0;
    for (SDL_AudioDeviceID id = 2; id < 64 && !device_; ++id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) device_ = id;
    if (!device_) {
        error = "mixer: its output device could not be found";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return kind_;
    }
    SDL_PauseAudioDevice(device_, 1);
    produced_ = 0;
    target_ = 0;
    Mix_SetPostMix(&MixerOutput::PostMix, this);
    kind_ = Kind::Stepped;
    subsystemStarted_ = true;
    return kind_;
}

void MixerOutput::Close() {
    if (kind_ == Kind::Stepped) Mix_SetPostMix(nullptr, nullptr);
    if (kind_ != Kind::None) Mix_CloseAudio();
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
    kind_ = Kind::None;
}

void MixerOutput::PostMix(void* self, std::uint8_t* stream, int len) {
    auto* out = static_cast<MixerOutput*>(self);
    const int frames = len / static_cast<int>(sizeof(std::int16_t) * kChannels);
    {
        std::lock_guard<std::mutex> lock(out->mutex_);
        if (out->capture_) {
            auto* samples = reinterpret_cast<const std::int16_t*>(stream);
            out->captured_.insert(out->captured_.end(), samples, samples + frames * kChannels);
        }
        out->produced_ += frames;
        // The mixer holds itself the moment it reaches the clock, so it never runs ahead by more
        // than this one buffer, however the threads are scheduled (SDL's lock is re-entrant).
        if (out->produced_.load() >= out->target_.load()) SDL_PauseAudioDevice(out->device_, 1);
    }
    out->mixed_.notify_all();
}

void MixerOutput::AdvanceTo(double seconds) {
    if (kind_ != Kind::Stepped) return;
    const auto target = static_cast<std::int64_t>(std::llround(seconds * kRate));
    if (produced_.load() >= target) return;
    target_ = target;
    // A mix already under way may have read the old target and be about to hold the device;
    // taking the device's lock waits for it, so the release below always comes after that hold
    // (else the device stays held short of the target and this wait never ends).
    SDL_LockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
    SDL_UnlockAudioDevice(device_);
    std::unique_lock<std::mutex> lock(mutex_);
    mixed_.wait(lock, [&] { return produced_.load() >= target; });
}

void MixerOutput::StartCapture() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (kind_ == Kind::Stepped) capture_ = true;
}

bool MixerOutput::Capturing() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return capture_;
}

std::vector<std::int16_t> MixerOutput::Captured() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return captured_;
}

bool MixerOutput::WriteWav(const std::string& path, std::string& error) const {
    const std::string bytes = EncodeWav(Captured(), kRate, kChannels);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string EncodeWav(const std::vector<std::int16_t>& samples, int rate, int channels) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, static_cast<std::uint32_t>(channels), 2);
    PutLe(out, static_cast<std::uint32_t>(rate), 4);
    PutLe(out, static_cast<std::uint32_t>(rate * channels * 2), 4);
    PutLe(out, static_cast<std::uint32_t>(channels * 2), 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    for (std::int16_t s : samples) PutLe(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

}  // namespace audio
