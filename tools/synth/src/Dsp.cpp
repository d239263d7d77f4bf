/*
 * Sample-level maths for building sounds: pure functions of time give envelope levels, while
 * filters, noise and reverb advance hidden state by one sample per call and so must be fed in
 * order. The buffer functions work in place and run such an object, or a plain gain, across the
 * samples. Apart from TrimTail, which may shorten its buffer, they leave the length alone, so room
 * for echoes and tails has to be there beforehand.
 */
#include "synth/Dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
// Note 69 is 440 Hz and each 12 steps double it, so 81 gives 880 Hz; fractions are valid.
double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

double Noise::Next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // A nonzero xorshift state never becomes zero, so the result stays strictly above -1 here.
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

double Adsr::Level(double t, double gate) const {
    if (t < 0) return 0;
    auto held = [&](double u) {
        if (u < attack) return attack > 0 ? u / attack : 1.0;
        u -= attack;
        if (u < decay) return 1.0 - (1.0 - sustain) * (decay > 0 ? u / decay : 1.0);
        return sustain;
    };
    if (t <= gate) return held(t);
    // Release starts from the level reached at the gate, not from sustain. With attack 0.1 and
    // gate 0.05 it falls from 0.5, so a short note doesn't jump.
    double r = t - gate;
    // This also catches a release of zero before the division below.
    if (r >= release) return 0;
    return held(gate) * (1.0 - r / release);
}

double Strike(double t, double attack, double decay) {
    if (t < 0) return 0;
    // A zero attack skips this branch, as t is not negative here, so nothing divides by zero.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

double PolyBlep(double phase, double dt) {
    // phase runs from 0 to 1 and dt is its advance per sample. The correction is -1 just after the
    // wrap and nears +1 just before it; subtracted from a saw of 2 * phase - 1, it brings both
    // sides of the jump to 0.
    if (phase < dt) {
        double x = phase / dt;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - dt) {
        double x = (phase - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

namespace {
struct Coeffs {
    double b0, b1, b2, a0, a1, a2;
};
}  // namespace

// Dividing by a0 once here lets Process leave it out.
static void Assign(double& b0, double& b1, double& b2, double& a1, double& a2, const Coeffs& c) {
    b0 = c.b0 / c.a0;
    b1 = c.b1 / c.a0;
    b2 = c.b2 / c.a0;
    a1 = c.a1 / c.a0;
    a2 = c.a2 / c.a0;
}

// Only the coefficients change; z1_ and z2_ carry on, so the cutoff can move mid-signal without
// restarting the filter. The cutoff is capped at 19845 Hz, below half the sample rate.
void Biquad::SetLowPass(double hz, double q) {
    double w = 2 * kPi * std::min(hz, kRate * 0.45) / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    Assign(b0_, b1_, b2_, a1_, a2_, {(1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha});
}

Biquad Biquad::LowPass(double hz, double q) {
    Biquad f;
    f.SetLowPass(hz, q);
    return f;
}

Biquad Biquad::HighPass(double hz, double q) {
    Biquad f;
    double w = 2 * kPi * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    Assign(f.b0_, f.b1_, f.b2_, f.a1_, f.a2_, {(1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha});
    return f;
}

Biquad Biquad::BandPass(double hz, double q) {
    Biquad f;
    double w = 2 * kPi * std::min(hz, kRate * 0.45) / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    Assign(f.b0_, f.b1_, f.b2_, f.a1_, f.a2_, {alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha});
    return f;
}

float Biquad::Process(float x) {
    double y = b0_ * x + z1_;
    // z1_ must be updated first, because it needs the z2_ of the previous sample.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
}

Reverb::Reverb(double roomSize, double damping, double scale)
    : feedback_(static_cast<float>(roomSize * 0.28 + 0.7)), damp_(static_cast<float>(damping * 0.4)) {
    for (int len : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617})
        combs_.push_back({std::vector<float>(static_cast<size_t>(len * scale), 0.0f)});
    for (int len : {556, 441, 341, 225})
        allpasses_.push_back({std::vector<float>(static_cast<size_t>(len * scale), 0.0f)});
}

float Reverb::Process(float x) {
    float in = x * 0.015f, out = 0;
    for (auto& c : combs_) {
        float y = c.line[c.pos];
        // One-pole low-pass inside the loop: highs fade faster than lows with each trip round the
        // line.
        c.store = y * (1 - damp_) + c.store * damp_;
        c.line[c.pos] = in + c.store * feedback_;
        if (++c.pos == c.line.size()) c.pos = 0;
        out += y;
    }
    for (auto& a : allpasses_) {
        float b = a.line[a.pos];
        // The allpasses run in series, each taking the previous one's output through out.
        float y = b - out;
        a.line[a.pos] = out + b * 0.5f;
        if (++a.pos == a.line.size()) a.pos = 0;
        out = y;
    }
    return out * 3.0f;
}

void AddReverb(Buffer& buf, double wet, double roomSize, double damping) {
    Reverb r(roomSize, damping);
    for (auto& s : buf) s = static_cast<float>(s + wet * r.Process(s));
}

void AddLoopReverb(Buffer& buf, double wet, double roomSize, double damping) {
    // First pass fills the room with the end of the loop; the second pass is what a listener hears
    // on every repeat after the first.
    Reverb r(roomSize, damping);
    // The output is dropped and buf stays dry, so the second pass feeds the room the same input.
    for (float s : buf) r.Process(s);
    for (auto& s : buf) s = static_cast<float>(s + wet * r.Process(s));
}

void AddEcho(Buffer& buf, double delaySeconds, double feedback, double wet) {
    std::vector<float> line(static_cast<size_t>(Samples(delaySeconds)), 0.0f);
    size_t pos = 0;
    auto tone = Biquad::LowPass(4000);
    for (auto& s : buf) {
        float d = line[pos];
        // The filter sits inside the feedback path, so each repeat is duller than the last. With
        // feedback 0.3 and wet 0.35, repeats start at about 0.35, 0.105 and 0.03 of the dry level
        // before filtering.
        line[pos] = tone.Process(static_cast<float>(s + d * feedback));
        if (++pos == line.size()) pos = 0;
        s = static_cast<float>(s + wet * d);
    }
}

void MixAt(Buffer& dst, const Buffer& src, long startSample, double gain, bool wrap) {
    const long n = static_cast<long>(dst.size());
    if (n == 0) return;
    for (size_t i = 0; i < src.size(); ++i) {
        long j = startSample + static_cast<long>(i);
        if (wrap) {
            j %= n;
            // The remainder keeps the sign of j: with n = 10, -3 stays -3 and becomes 7 here.
            if (j < 0) j += n;
        } else if (j < 0 || j >= n) {
            continue;
        }
        dst[static_cast<size_t>(j)] += static_cast<float>(src[i] * gain);
    }
}

void Saturate(Buffer& buf, double drive) {
    // Output stays within 1 / drive, so more drive also means a lower ceiling: at drive 2 a sample
    // of 1.0 becomes about 0.48.
    for (auto& s : buf) s = static_cast<float>(std::tanh(drive * s) / drive);
}

void NormalizePeak(Buffer& buf, double peak) {
    float m = 0;
    for (float s : buf) m = std::max(m, std::fabs(s));
    // Silence has no peak to scale and is left as it is.
    if (m <= 0) return;
    const double g = peak / m;
    for (auto& s : buf) s = static_cast<float>(s * g);
}

void FadeEdges(Buffer& buf, double inSeconds, double outSeconds) {
    const size_t in = std::min(buf.size(), static_cast<size_t>(Samples(inSeconds)));
    const size_t out = std::min(buf.size(), static_cast<size_t>(Samples(outSeconds)));
    for (size_t i = 0; i < in; ++i) buf[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
    for (size_t i = 0; i < out; ++i) {
        // i + 1 makes the very last gain 0; over four samples the gains are about 0.85, 0.5, 0.15
        // and 0. In a short buffer the two fades may overlap and multiply.
        double g = 0.5 + 0.5 * std::cos(kPi * (i + 1) / out);
        buf[buf.size() - out + i] *= static_cast<float>(g);
    }
}

void TrimTail(Buffer& buf, double threshold, double minSeconds) {
    size_t keep = buf.size();
    while (keep > 0 && std::fabs(buf[keep - 1]) < threshold) --keep;
    // The inner min stops the minimum length from growing a shorter buffer.
    keep = std::max(keep, std::min(buf.size(), static_cast<size_t>(Samples(minSeconds))));
    buf.resize(keep);
}

void HighPass(Buffer& buf, double hz) {
    auto f = Biquad::HighPass(hz);
    for (auto& s : buf) s = f.Process(s);
}

}  // namespace synth
