/*
 * Feeds one software mixer from one of two clocks: SDL's audio thread pulls blocks through
 * DeviceMix, or AdvanceTo mixes on the calling thread until a given time is reached. Open picks
 * the mode; Close ends it and silences the mixer. Both modes add to the same frame counter. Access
 * holds the device lock while a caller touches the mixer and does nothing in stepped mode, which
 * has no audio thread. Stepped output can be kept and written as a WAV file.
 */
#include "audio/MixerOutput.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <fstream>

namespace audio {
namespace {

constexpr int kDeviceFrames = 1024;
// The stepped mixer works through a frame's sound in blocks of this many frames.
constexpr int kStepFrames = 4096;

// Byte i takes the bits from 8 * i up, so the lowest byte goes out first on any machine: 0x1234 in
// 2 bytes becomes 34 12.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

MixerOutput::Access::Access(MixerOutput& out) : out_(out) {
    if (out_.kind_ == Kind::Device) SDL_LockAudioDevice(out_.device_);
}

MixerOutput::Access::~Access() {
    if (out_.kind_ == Kind::Device) SDL_UnlockAudioDevice(out_.device_);
}

MixerOutput::~MixerOutput() { Close(); }

// Capture rules out the device. A device that fails leads to stepped mode with error telling why,
// so a filled error does not mean there is no mixer.
MixerOutput::Kind MixerOutput::Open(bool preferDevice, bool capture, std::string& error) {
    Close();
    capture_ = capture;
    produced_ = 0;
    captured_.clear();
    if (preferDevice && !capture) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("audio: ") + SDL_GetError();
        } else {
            SDL_AudioSpec want{};
            want.freq = kRate;
            want.format = AUDIO_S16SYS;
            want.channels = kChannels;
            want.samples = kDeviceFrames;
            want.callback = &MixerOutput::DeviceMix;
            want.userdata = this;
            SDL_AudioSpec have{};
            // No changes allowed: SDL converts to what the card takes, the mixer always makes this.
            device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (device_ != 0) {
                // SDL opens a device paused, so the callback cannot run before kind_ is set.
                kind_ = Kind::Device;
                SDL_PauseAudioDevice(device_, 0);
                return kind_;
            }
            error = std::string("audio: ") + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    kind_ = Kind::Stepped;
    return kind_;
}

void MixerOutput::Close() {
    if (kind_ == Kind::Device) {
        // SDL ends the callback before this returns, so the mixer can be halted below without the
        // lock.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
    }
    kind_ = Kind::None;
    mixer_.HaltAll();
    mixer_.HaltMusic();
}

void MixerOutput::DeviceMix(void* self, std::uint8_t* stream, int len) {
    auto* out = static_cast<MixerOutput*>(self);
    // len counts bytes: with two channels of 16 bits, 4096 bytes are 1024 frames.
    const int frames = len / static_cast<int>(sizeof(std::int16_t) * kChannels);
    out->mixer_.Mix(reinterpret_cast<std::int16_t*>(stream), frames);
    out->produced_ += frames;
}

void MixerOutput::AdvanceTo(double seconds) {
    if (kind_ != Kind::Stepped) return;
    const auto target = static_cast<std::int64_t>(std::llround(seconds * kRate));
    std::vector<std::int16_t> block;
    // With 10000 frames due, the blocks are 4096, 4096 and 1808. A time already reached mixes
    // nothing.
    while (produced_.load() < target) {
        const int frames = static_cast<int>(std::min<std::int64_t>(kStepFrames, target - produced_.load()));
        std::int16_t* into = nullptr;
        if (capture_) {
            captured_.resize(captured_.size() + static_cast<std::size_t>(frames) * kChannels);
            // Taken after the resize, which may move the samples.
            into = captured_.data() + captured_.size() - static_cast<std::size_t>(frames) * kChannels;
        } else {
            block.resize(static_cast<std::size_t>(frames) * kChannels);
            into = block.data();
        }
        mixer_.Mix(into, frames);
        produced_ += frames;
    }
}

void MixerOutput::StartCapture() {
    if (kind_ == Kind::Stepped) capture_ = true;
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
    // Closing flushes the stream, so a failed write may show only here.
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
    // The RIFF size leaves out its own first 8 bytes: 100 stereo frames are 400 data bytes, giving
    // 436 here and a file of 444.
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
