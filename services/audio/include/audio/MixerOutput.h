#pragma once
// Where the mixer's sound goes. On a desktop with a sound card it is the system's audio device.
// Without one (a window on a machine without sound, or a headless run that keeps its output)
// the mixer still runs, on SDL's disk driver writing to nowhere, and is stepped in lock-step with the game's clock: it mixes
// exactly as much sound as the frames have advanced, so clips end, loop and overlap on the
// game's (possibly virtual) time. In that mode the mixed output can be kept and written to a
// WAV file (--audio-out), which is how a scripted run can be listened to and how tests check
// what played. (A headless run that keeps nothing opens no mixer at all: SoundMgr.)
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace audio {

class MixerOutput {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    enum class Kind { None, Device, Stepped };

    MixerOutput() = default;
    ~MixerOutput();
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    // preferDevice: try the system's audio device first (a window run). Otherwise, or when no
    // device opens, the stepped mixer. capture: keep every mixed sample (stepped mode only).
    // Returns the kind that opened; None when not even the stepped mixer could start (then
    // error says why and nothing plays).
    Kind Open(bool preferDevice, bool capture, std::string& error);
    void Close();
    Kind GetKind() const { return kind_; }
    bool IsOpen() const { return kind_ != Kind::None; }

    // Stepped mode: mixes until the output has reached `seconds` of sound since Open. Called by
    // the game thread once a frame, before the frame's sounds are started.
    void AdvanceTo(double seconds);
    // Frames (one sample per channel) mixed since Open.
    std::int64_t MixedFrames() const { return produced_.load(); }

    // Stepped mode: keep the mixed output from now on.
    void StartCapture();
    bool Capturing() const;

    // The kept output, interleaved stereo 16-bit at kRate (empty unless capturing).
    std::vector<std::int16_t> Captured() const;
    // Writes the kept output as a 16-bit PCM WAV file. False with the reason in error.
    bool WriteWav(const std::string& path, std::string& error) const;

private:
    static void PostMix(void* self, std::uint8_t* stream, int len);

    Kind kind_ = Kind::None;
    bool capture_ = false;
    bool subsystemStarted_ = false;
    std::uint32_t device_ = 0;
    std::atomic<std::int64_t> produced_{0};
    std::atomic<std::int64_t> target_{0};
    mutable std::mutex mutex_;
    std::condition_variable mixed_;
    std::vector<std::int16_t> captured_;
};

// A 16-bit PCM WAV file of interleaved samples.
std::string EncodeWav(const std::vector<std::int16_t>& samples, int rate, int channels);

}  // namespace audio
