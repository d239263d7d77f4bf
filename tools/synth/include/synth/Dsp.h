#pragma once
// Small synthesis toolkit: oscillators, envelopes, filters, reverb and mixing on mono float buffers.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
using Buffer = std::vector<float>;

int Samples(double seconds);
double MidiHz(double midi);
double DbToGain(double db);

// Deterministic noise so every render of a sound is the same.
class Noise {
public:
    explicit Noise(uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1u) {}
    double Next();  // uniform in [-1, 1)
private:
    uint32_t state_;
};

// Attack, decay to sustain, release after the gate closes; all times in seconds.
struct Adsr {
    double attack = 0.005, decay = 0.1, sustain = 1.0, release = 0.1;
    double Level(double t, double gate) const;
};

// Exponential decay with a short linear attack, the envelope of struck and plucked sounds.
double Strike(double t, double attack, double decay);

// Band-limited sawtooth step correction (PolyBLEP).
double PolyBlep(double phase, double dt);

// Robert Bristow-Johnson biquad.
class Biquad {
public:
    static Biquad LowPass(double hz, double q = 0.7071);
    static Biquad HighPass(double hz, double q = 0.7071);
    static Biquad BandPass(double hz, double q);
    void SetLowPass(double hz, double q = 0.7071);
    float Process(float x);
private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// Freeverb-style room: parallel damped combs into series allpasses.
class Reverb {
public:
    Reverb(double roomSize, double damping, double scale = 1.0);
    float Process(float x);
private:
    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        float store = 0;
    };
    struct Allpass {
        std::vector<float> line;
        std::size_t pos = 0;
    };
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
    float feedback_, damp_;
};

// Adds wet reverb to a one-shot sound (the tail must fit in the buffer).
void AddReverb(Buffer& buf, double wet, double roomSize = 0.8, double damping = 0.4);
// Adds wet reverb to a loop as if it had always been playing: the tail of the end wraps to the start.
void AddLoopReverb(Buffer& buf, double wet, double roomSize, double damping);
// Feedback echo.
void AddEcho(Buffer& buf, double delaySeconds, double feedback, double wet);

// Mixes src into dst at startSample with gain; with wrap, whatever runs past the end wraps to the start.
void MixAt(Buffer& dst, const Buffer& src, long startSample, double gain, bool wrap = false);

// Soft saturation, unity gain for small signals.
void Saturate(Buffer& buf, double drive);
// Scales so the absolute peak is exactly peak (linear).
void NormalizePeak(Buffer& buf, double peak);
// Fades the last seconds to silence (cosine) and the first samples in, so no edge clicks.
void FadeEdges(Buffer& buf, double inSeconds, double outSeconds);
// Cuts trailing samples below the threshold (linear), keeping at least minSeconds.
void TrimTail(Buffer& buf, double threshold, double minSeconds);
// Removes DC offset with a gentle high-pass.
void HighPass(Buffer& buf, double hz);

}  // namespace synth
