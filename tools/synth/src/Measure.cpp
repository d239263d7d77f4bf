/*
 * Reduces mono samples to level figures and judges whether a loop's end runs on into its start.
 * The seam is compared with the loop's own movement near its ends, so lively material is allowed
 * larger steps than quiet material.
 */
#include "synth/Measure.h"

#include <algorithm>
#include <cmath>

namespace synth {

Levels Measure(std::span<const float> s, int rate) {
    Levels l;
    if (s.empty() || rate <= 0) return l;
    l.seconds = static_cast<double>(s.size()) / rate;
    double sum = 0;
    for (float x : s) {
        l.peak = std::max(l.peak, static_cast<double>(std::fabs(x)));
        sum += static_cast<double>(x) * x;
    }
    l.rms = std::sqrt(sum / s.size());
    // A tenth of a second, 4410 samples at 44100 Hz, or the whole sound if that is shorter.
    const size_t w = std::min(s.size(), static_cast<size_t>(rate / 10));
    double win = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        win += static_cast<double>(s[i]) * s[i];
        if (i >= w) win -= static_cast<double>(s[i - w]) * s[i - w];
        // Rounding in the running sum can leave it just below zero, where sqrt would give NaN.
        if (i + 1 >= w) l.loudestRms = std::max(l.loudestRms, std::sqrt(std::max(0.0, win) / w));
    }
    return l;
}

double ToDb(double linear) { return linear > 0 ? 20 * std::log10(linear) : -200.0; }

bool Seam::Continuous(double stepFactor, double bendFactor, double floor) const {
    return step <= stepFactor * typicalStep + floor && bend <= bendFactor * typicalStep + floor;
}

Seam MeasureSeam(std::span<const float> s, size_t window) {
    Seam r;
    const size_t n = s.size();
    if (n < 8) return r;
    window = std::clamp<size_t>(window, 3, n / 2);
    // Sample i of the loop as heard on repeat: index n wraps to 0.
    auto at = [&](long i) { return static_cast<double>(s[static_cast<size_t>((i % long(n) + long(n)) % long(n))]); };
    double steps = 0;
    size_t count = 0;
    auto add = [&](long i) {
        const double d = at(i) - at(i - 1);
        steps += d * d;
        ++count;
    };
    // Steps touching the join are left out so a break cannot raise its own yardstick; a window of
    // at least 3 keeps count above zero.
    for (long i = 2; i < long(window); ++i) add(i);
    for (long i = long(n - window); i < long(n) - 1; ++i) add(i);
    r.typicalStep = std::sqrt(steps / count);
    r.step = std::fabs(at(0) - at(-1));
    r.bend = std::max({std::fabs(at(1) - 2 * at(0) + at(-1)), std::fabs(at(0) - 2 * at(-1) + at(-2)),
                       std::fabs(at(2) - 2 * at(1) + at(0))});
    return r;
}

}  // namespace synth
