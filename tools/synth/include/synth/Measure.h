#pragma once
// Level and loop measurements shared by the renderer's report and the asset tests.
#include <span>

namespace synth {

struct Levels {
    double seconds = 0;
    double peak = 0;          // largest absolute sample, full scale = 1
    double rms = 0;           // over the whole sound
    double loudestRms = 0;    // loudest 100 ms window, what the ear takes as the sound's level
};
Levels Measure(std::span<const float> samples, int rate);
double ToDb(double linear);

// How smoothly the last sample runs on into the first when the sound loops. step is the jump
// across the seam; bend is how far the samples on one side miss the straight line the two samples
// on the other side point along (a change of slope). Both are compared with the typical step of
// the signal just before and after the seam, so a quiet passage is held to a quiet standard.
// floor is about one step of 16-bit audio.
struct Seam {
    double step = 0, bend = 0, typicalStep = 0;
    bool Continuous(double stepFactor = 4.0, double bendFactor = 2.0, double floor = 3e-5) const;
};
Seam MeasureSeam(std::span<const float> samples, size_t window = 2048);

}  // namespace synth
