// The loop-seam and level measurements must tell a smooth loop from a broken one, or the asset
// tests that rely on them prove nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "synth/Measure.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<float> Wave(size_t n, double (*f)(double)) {
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<float>(f(static_cast<double>(i) / n));
    return s;
}

struct SeamCase {
    const char* name;
    double (*shape)(double);  // of the position 0..1 along the loop
    bool continuous;
};

const SeamCase kSeams[] = {
    {"whole cycles", [](double x) { return 0.5 * std::sin(2 * kPi * 40 * x); }, true},
    {"two tones in whole cycles", [](double x) { return 0.3 * std::sin(2 * kPi * 40 * x) + 0.2 * std::cos(2 * kPi * 97 * x); }, true},
    // Level meets at zero but the wave turns round: half a cycle short.
    {"half a cycle short", [](double x) { return 0.5 * std::sin(2 * kPi * 39.5 * x); }, false},
    {"quarter cycle short", [](double x) { return 0.5 * std::sin(2 * kPi * 39.75 * x); }, false},
    {"step at the seam", [](double x) { return 0.3 * std::sin(2 * kPi * 40 * x) + (x < 0.5 ? 0.0 : 0.05); }, false},
    // The level meets but the slope turns round: humps that start rising and end falling.
    {"kink at the seam", [](double x) { return 0.5 * std::fabs(std::sin(10 * kPi * x)); }, false},
};

class SeamTest : public testing::TestWithParam<SeamCase> {};

TEST_P(SeamTest, TellsSmoothFromBroken) {
    const auto s = Wave(44100, GetParam().shape);
    const auto seam = synth::MeasureSeam(s);
    EXPECT_EQ(seam.Continuous(), GetParam().continuous)
        << "step " << seam.step << ", bend " << seam.bend << ", typical step " << seam.typicalStep;
}

INSTANTIATE_TEST_SUITE_P(Shapes, SeamTest, testing::ValuesIn(kSeams), [](const auto& info) {
    std::string n = info.param.name;
    for (auto& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
});

TEST(LevelsTest, PeakRmsAndLoudestWindow) {
    // One second of silence, then 0.2 s of a full-scale square wave at half amplitude.
    std::vector<float> s(44100, 0.0f);
    for (int i = 0; i < 8820; ++i) s.push_back(i % 100 < 50 ? 0.5f : -0.5f);
    const auto l = synth::Measure(s, 44100);
    EXPECT_NEAR(l.seconds, 1.2, 1e-9);
    EXPECT_FLOAT_EQ(l.peak, 0.5);
    EXPECT_NEAR(l.loudestRms, 0.5, 1e-6);
    EXPECT_NEAR(l.rms, 0.5 * std::sqrt(0.2 / 1.2), 1e-6);
    EXPECT_NEAR(synth::ToDb(0.5), -6.0206, 1e-3);
}

}  // namespace
