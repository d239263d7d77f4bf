#pragma once
// The game's own mixer: Ogg Vorbis clips on a set of effect channels and one music stream decoded
// as it plays, summed into interleaved stereo 16-bit at 44.1 kHz.
//
// Each source is scaled by its volume (0..kMaxVolume, as sample * volume / kMaxVolume) and added
// to the output, which is clipped to 16 bits after every addition: the music first, then the
// channels in order. The mixer itself does no locking; MixerOutput runs Mix on the audio thread
// under the device's lock and callers take MixerOutput::Lock around every other call.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace audio {

struct VorbisDecoder;

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;
constexpr int kMaxVolume = 128;

// A decoded clip in the mixer's format.
struct Clip {
    std::vector<std::int16_t> samples;  // interleaved stereo at kMixRate
    std::int64_t Frames() const { return static_cast<std::int64_t>(samples.size() / kMixChannels); }
    double Seconds() const { return static_cast<double>(Frames()) / kMixRate; }
};

// Decodes a whole Ogg Vorbis file (mono or stereo, any rate: resampled to kMixRate). Damaged or
// foreign data gives nullptr with the reason in error; nothing of it is kept.
std::shared_ptr<const Clip> DecodeClip(std::span<const std::uint8_t> bytes, std::string& error);

// An Ogg Vorbis file decoded as it plays, from bytes it shares. Looping follows the file's
// LOOPSTART / LOOPLENGTH (or LOOPEND) tags, in samples; without them the whole file loops.
class MusicStream {
public:
    static std::unique_ptr<MusicStream> Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string& error);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Writes up to `frames` frames of stereo; fewer only at the end (not looping) or on damaged
    // data, after which Failed() says why and the stream stays silent.
    int Read(std::int16_t* out, int frames, bool loop);
    bool Ended() const { return ended_; }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    double Seconds() const;
    // The loop, in frames of the file's own rate: [loopStart, loopEnd).
    std::int64_t LoopStart() const { return loopStart_; }
    std::int64_t LoopEnd() const { return loopEnd_; }

private:
    MusicStream() = default;
    std::unique_ptr<VorbisDecoder> decoder_;
    std::int64_t loopStart_ = 0;
    std::int64_t loopEnd_ = 0;
    bool ended_ = false;
    std::string error_;
};

class Mixer {
public:
    Mixer() = default;
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Grows or shrinks the channel set; channels beyond the new count stop.
    void AllocateChannels(int count);
    int Channels() const { return static_cast<int>(channels_.size()); }

    // Starts the clip on the channel from its beginning (replacing what played there), unpaused.
    void Play(int channel, std::shared_ptr<const Clip> clip, bool loop);
    void Halt(int channel);
    void HaltAll();
    void Pause(int channel);
    void Resume(int channel);
    void SetVolume(int channel, int volume);
    // True from Play until the clip ends or is halted; a paused clip is still playing.
    bool Playing(int channel) const;
    bool Paused(int channel) const;
    // Frames of the clip already mixed (for tests and the watcher).
    std::int64_t Position(int channel) const;

    // Music: one stream, always looping. Play replaces (and frees) the stream before it.
    void PlayMusic(std::unique_ptr<MusicStream> stream);
    void HaltMusic();
    void PauseMusic();
    void ResumeMusic();
    void SetMusicVolume(int volume);
    bool MusicPlaying() const { return music_ != nullptr; }
    bool MusicPaused() const { return musicPaused_; }
    // Why the music stopped by itself (damaged data met while playing), until the next PlayMusic.
    std::string MusicError() const;

    // Mixes the next `frames` frames into out (overwritten).
    void Mix(std::int16_t* out, int frames);

private:
    struct Channel {
        std::shared_ptr<const Clip> clip;
        std::int64_t position = 0;  // frames
        int volume = kMaxVolume;
        bool loop = false;
        bool paused = false;
    };
    Channel* At(int channel);
    const Channel* At(int channel) const;

    std::vector<Channel> channels_;
    std::unique_ptr<MusicStream> music_;
    int musicVolume_ = kMaxVolume;
    bool musicPaused_ = false;
    std::string musicError_;
    std::vector<std::int16_t> scratch_;
};

// Adds `count` samples of src scaled by volume (0..kMaxVolume) to dst, clipping to 16 bits.
void MixInto(std::int16_t* dst, const std::int16_t* src, std::size_t count, int volume);

}  // namespace audio
