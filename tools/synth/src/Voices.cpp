/*
 * Renders single notes and effects as mono buffers, one sample at a time, from sines, detuned saws
 * or filtered noise shaped by an envelope. Piano, Pad and Bass take the time a note is held and
 * add their release after it, so their buffers outlast the gate; the other voices are given their
 * whole length. Nothing is kept between calls, and noise is seeded from the arguments, so a render
 * can be repeated and compared with a stored file.
 */
#include "synth/Voices.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {
constexpr double kTwoPi = 2 * kPi;
// Frequency ratio for an interval in cents: 1200 gives 2, an octave up, and -1200 gives 0.5.
double Cents(double c) { return std::pow(2.0, c / 1200.0); }
}  // namespace

Buffer Bell(double hz, double velocity, const BellTone& tone) {
    Buffer out(static_cast<size_t>(Samples(tone.length)));
    // Louder notes are brighter, as with a struck bar.
    const double index = tone.index * (0.6 + 0.4 * velocity);
    const double pairs[2][2] = {{1.0, 1.0}, {Cents(tone.shimmerCents), 0.45}};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = Strike(t, tone.attack, tone.decay);
        // The modulation fades on its own clock, so the strike starts rich in overtones and
        // settles towards a plain sine.
        const double mod = index * std::exp(-t / tone.indexDecay);
        double v = 0;
        for (const auto& p : pairs) {
            const double fc = hz * p[0];
            v += p[1] * std::sin(kTwoPi * fc * t + mod * std::sin(kTwoPi * fc * tone.ratio * t));
        }
        // 1.45 is the sum of the two pair weights, 1 and 0.45, so v stays within -1 to 1.
        out[i] = static_cast<float>(velocity * env * v / 1.45);
    }
    // The envelope knows nothing of the buffer's end, so the tail is faded to avoid a click: 50 ms
    // at most, or a quarter of a very short note.
    FadeEdges(out, 0, std::min(0.05, tone.length / 4));
    return out;
}

Buffer Piano(double hz, double gate, double velocity) {
    const double release = 0.35;
    Buffer out(static_cast<size_t>(Samples(gate + release)));
    // Higher notes ring for less time; a soft touch has fewer upper partials.
    const double pitchDecay = std::sqrt(261.6 / hz);
    const double inharm = 0.00035;
    struct Partial {
        double hz, amp, decay;
    };
    std::vector<Partial> partials;
    for (int n = 1; n <= 12; ++n) {
        // Stiff strings stretch their overtones; the twelfth lands about 2.5% above twelve times
        // hz.
        const double f = n * hz * std::sqrt(1 + inharm * n * n);
        // Frequencies rise with n, so stopping here keeps the remaining partials below half the
        // sample rate, where they would alias.
        if (f > kRate * 0.42) break;
        const double amp = std::pow(n, -1.3) * std::exp(-(n - 1) * (0.55 - 0.25 * velocity));
        const double decay = 2.6 * pitchDecay / (1 + 0.7 * (n - 1));
        partials.push_back({f, amp, decay});
    }
    double norm = 0;
    for (const auto& p : partials) norm += p.amp;
    Noise noise(static_cast<uint32_t>(hz * 1000));
    auto thump = Biquad::BandPass(hz * 3, 1.2);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (const auto& p : partials) {
            const double e = Strike(t, 0.004, p.decay);
            // Two strings, a fraction of a cent apart, give the slow beating of a real unison.
            v += p.amp * e * (std::sin(kTwoPi * p.hz * t) + std::sin(kTwoPi * p.hz * Cents(0.7) * t + 0.3));
        }
        // Each partial contributes two sines, hence twice the sum of the amplitudes.
        v /= 2 * norm;
        const double hammer = thump.Process(static_cast<float>(noise.Next())) * Strike(t, 0.001, 0.012);
        // A straight ramp that reaches zero as the buffer ends, so no separate fade is needed.
        double gateEnv = t < gate ? 1.0 : std::max(0.0, 1.0 - (t - gate) / release);
        out[i] = static_cast<float>(velocity * gateEnv * (v + 0.35 * hammer));
    }
    return out;
}

Buffer Pad(const std::vector<double>& hz, double gate, double velocity, const PadTone& tone, unsigned seed) {
    Adsr env{tone.attack, tone.decay, tone.sustain, tone.release};
    Buffer out(static_cast<size_t>(Samples(gate + tone.release)));
    Noise noise(seed * 2654435761u + 1);
    struct Osc {
        double phase, dt;
    };
    std::vector<Osc> oscs;
    // Three saws per note, one flat, one true and one sharp. Scattered starting phases keep them
    // from all jumping together at the onset.
    for (double f : hz)
        for (double c : {-tone.detuneCents, 0.0, tone.detuneCents})
            oscs.push_back({(noise.Next() + 1) / 2, f * Cents(c) / kRate});
    Biquad lp1, lp2;
    // Saws with unrelated phases add in power, so the level is scaled by the root of their number:
    // four notes make 12 saws and a factor of about 0.29.
    const double norm = 1.0 / std::sqrt(static_cast<double>(oscs.size()));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (i % 64 == 0) {
            // The filter breathes slowly so a long chord does not sound static.
            const double cutoff = tone.cutoff * (1 + 0.18 * std::sin(kTwoPi * 0.13 * t + seed));
            lp1.SetLowPass(cutoff, 0.6);
            lp2.SetLowPass(cutoff * 1.3, 0.55);
        }
        double v = 0;
        for (auto& o : oscs) {
            // A plain saw jumps when its phase wraps, which aliases; PolyBlep rounds off that
            // jump.
            v += 2 * o.phase - 1 - PolyBlep(o.phase, o.dt);
            o.phase += o.dt;
            if (o.phase >= 1) o.phase -= 1;
        }
        v = lp2.Process(lp1.Process(static_cast<float>(v * norm)));
        out[i] = static_cast<float>(velocity * env.Level(t, gate) * v);
    }
    return out;
}

Buffer Bass(double hz, double gate, double velocity) {
    Adsr env{0.02, 0.7, 0.55, 0.35};
    Buffer out(static_cast<size_t>(Samples(gate + env.release)));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double p = kTwoPi * hz * t;
        const double v = std::sin(p) + 0.18 * std::sin(2 * p) + 0.05 * std::sin(3 * p);
        out[i] = static_cast<float>(velocity * env.Level(t, gate) * v / 1.2);
    }
    return out;
}

Buffer Glide(double hzFrom, double hzTo, double seconds, const Adsr& env, double harmonics) {
    Buffer out(static_cast<size_t>(Samples(seconds)));
    // The release is counted inside the requested length, so it finishes with the buffer.
    const double gate = seconds - env.release;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Moves by equal ratios, so the pitch changes evenly to the ear: from 200 to 800 Hz the
        // halfway point is 400, not 500. Both ends must be above zero.
        const double hz = hzFrom * std::pow(hzTo / hzFrom, std::min(1.0, t / seconds));
        // Phase is summed step by step because hz changes; sin of hz times t would bend the pitch
        // wrongly.
        phase += kTwoPi * hz / kRate;
        const double v = std::sin(phase) + harmonics * std::sin(2 * phase) + harmonics * 0.4 * std::sin(3 * phase);
        out[i] = static_cast<float>(env.Level(t, gate) * v / (1 + 1.4 * harmonics));
    }
    return out;
}

Buffer NoiseBurst(double seconds, double centreHz, double q, double attack, double decay, unsigned seed) {
    Buffer out(static_cast<size_t>(Samples(seconds)));
    Noise noise(seed + 7);
    auto bp = Biquad::BandPass(centreHz, q);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] = static_cast<float>(bp.Process(static_cast<float>(noise.Next())) * Strike(t, attack, decay));
    }
    return out;
}

Buffer Coin(double hz, double velocity, double length) {
    Buffer out(static_cast<size_t>(Samples(length)));
    // Each row holds a frequency ratio, a level and a decay. The ratios are not whole multiples,
    // which sounds metallic, and higher partials die away sooner.
    const double partials[][3] = {{1.0, 1.0, 0.30}, {1.52, 0.45, 0.20}, {2.31, 0.30, 0.12},
                                  {3.28, 0.18, 0.07}, {4.57, 0.10, 0.04}};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (const auto& p : partials) v += p[1] * Strike(t, 0.0015, p[2]) * std::sin(kTwoPi * hz * p[0] * t);
        out[i] = static_cast<float>(velocity * v / 1.6);
    }
    FadeEdges(out, 0, std::min(0.03, length / 4));
    return out;
}

}  // namespace synth
