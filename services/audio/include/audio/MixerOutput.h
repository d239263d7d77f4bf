#pragma once
// Where the mixer's sound goes. On a desktop with a sound card it is the system's audio device,
// whose callback mixes under the device's lock. Without one (a window on a machine without
// sound, or a headless run that keeps its output) the mixer is stepped in lock-step with the
// game's clock: each frame the game thread mixes exactly as much sound as the clock has
// advanced, so clips end, loop and overlap on the game's (possibly virtual) time. In that mode
// the mixed output can be kept and written to a WAV file (--audio-out), which is how a scripted
// run can be listened to and how tests check what played. (A headless run that keeps nothing
// opens no mixer at all: SoundMgr.)
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/Mixer.h"

namespace audio {

class MixerOutput {
public:
    static constexpr int kRate = kMixRate;
    static constexpr int kChannels = kMixChannels;

    enum class Kind { None, Device, Stepped };

    MixerOutput() = default;
    ~MixerOutput();
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    // preferDevice: try the system's audio device first (a window run). Otherwise, or when no
    // device opens, the stepped mixer (which always opens). capture: keep every mixed sample
    // (stepped mode only). error says why the device did not open.
    Kind Open(bool preferDevice, bool capture, std::string& error);
    void Close();
    Kind GetKind() const { return kind_; }
    bool IsOpen() const { return kind_ != Kind::None; }

    // The mixer, held for the caller: the device's callback waits while an Access lives.
    class Access {
    public:
        explicit Access(MixerOutput& out);
        ~Access();
        Access(const Access&) = delete;
        Access& operator=(const Access&) = delete;
        Mixer* operator->() { return &out_.mixer_; }
        Mixer& operator*() { return out_.mixer_; }

    private:
        MixerOutput& out_;
    };
    Access Use() { return Access(*this); }

    // Stepped mode: mixes until the output has reached `seconds` of sound since Open. Called by
    // the game thread once a frame, before the frame's sounds are started.
    void AdvanceTo(double seconds);
    // Frames (one sample per channel) mixed since Open.
    std::int64_t MixedFrames() const { return produced_.load(); }

    // Stepped mode: keep the mixed output from now on.
    void StartCapture();
    bool Capturing() const { return capture_; }

    // The kept output, interleaved stereo 16-bit at kRate (empty unless capturing).
    const std::vector<std::int16_t>& Captured() const { return captured_; }
    // Writes the kept output as a 16-bit PCM WAV file. False with the reason in error.
    bool WriteWav(const std::string& path, std::string& error) const;

private:
    static void DeviceMix(void* self, std::uint8_t* stream, int len);

    Kind kind_ = Kind::None;
    bool capture_ = false;
    std::uint32_t device_ = 0;
    Mixer mixer_;
    std::atomic<std::int64_t> produced_{0};
    std::vector<std::int16_t> captured_;
};

// A 16-bit PCM WAV file of interleaved samples.
std::string EncodeWav(const std::vector<std::int16_t>& samples, int rate, int channels);

}  // namespace audio
