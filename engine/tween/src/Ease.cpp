/*
 * Turns an easing curve and a time fraction into an eased fraction with closed formulas, and
 * converts curves to and from their names. Evaluate limits the time, settles the two ends exactly,
 * then picks one formula per curve; the bounce family shares one helper. Both name lookups scan
 * the same constant table, so a new curve needs an entry there as well as a case in Evaluate. No
 * state is kept between calls.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::tween {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kPi = std::numbers::pi_v<float>;

// Four pieces of the same parabola, each shifted so that neighbours meet at 1. At t = 1/d the
// first gives n/d² = 1, and the second gives 0.25 + 0.75 = 1. The added constants are the low
// points of the later arcs, so each dip is shallower than the one before.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

struct Named {
    Ease ease;
    std::string_view name;
};

// The array size follows from the entries and is not checked against the enum. A curve left out
// here would still evaluate, but its name would not parse and EaseName would report "Linear".
constexpr std::array kNames{
    Named{Ease::Linear, "Linear"},
    Named{Ease::InSine, "InSine"}, Named{Ease::OutSine, "OutSine"}, Named{Ease::InOutSine, "InOutSine"},
    Named{Ease::InQuad, "InQuad"}, Named{Ease::OutQuad, "OutQuad"}, Named{Ease::InOutQuad, "InOutQuad"},
    Named{Ease::InCubic, "InCubic"}, Named{Ease::OutCubic, "OutCubic"}, Named{Ease::InOutCubic, "InOutCubic"},
    Named{Ease::InQuart, "InQuart"}, Named{Ease::OutQuart, "OutQuart"}, Named{Ease::InOutQuart, "InOutQuart"},
    Named{Ease::InQuint, "InQuint"}, Named{Ease::OutQuint, "OutQuint"}, Named{Ease::InOutQuint, "InOutQuint"},
    Named{Ease::InExpo, "InExpo"}, Named{Ease::OutExpo, "OutExpo"}, Named{Ease::InOutExpo, "InOutExpo"},
    Named{Ease::InCirc, "InCirc"}, Named{Ease::OutCirc, "OutCirc"}, Named{Ease::InOutCirc, "InOutCirc"},
    Named{Ease::InBack, "InBack"}, Named{Ease::OutBack, "OutBack"}, Named{Ease::InOutBack, "InOutBack"},
    Named{Ease::InElastic, "InElastic"}, Named{Ease::OutElastic, "OutElastic"},
    Named{Ease::InOutElastic, "InOutElastic"},
    Named{Ease::InBounce, "InBounce"}, Named{Ease::OutBounce, "OutBounce"}, Named{Ease::InOutBounce, "InOutBounce"},
};

}  // namespace

float Evaluate(Ease ease, float t) {
    // Some formulas break down outside the range: InCirc at t = 1.5 would take the root of 1 -
    // 2.25 and give NaN.
    t = std::clamp(t, 0.0f, 1.0f);
    // Exact ends for every curve, so a finished tween lands on its end value bit for bit.
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // In the second half -2t + 2 runs from 1 down to 0, mirroring the first. Both halves give 0.5
    // at t = 0.5, and t = 0.75 gives 1 - 0.25 / 2 = 0.875. The higher powers below work the same
    // way.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    // The exponentials only approach their ends: at t = 0 this would give 2^-10, about 0.001,
    // which is why the early returns matter.
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                        : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    // The subtracted square wins early on, so the curve first dips below 0: about -0.088 at t =
    // 0.5.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        // u runs from -1 to 0, which makes this InBack reversed in time and value.
        const float u = t - 1;
        return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                        : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InElastic: {
        constexpr float c = 2 * kPi / 3;
        return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c);
    }
    case Ease::OutElastic: {
        constexpr float c = 2 * kPi / 3;
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
    }
    case Ease::InOutElastic: {
        // The phase makes the sine -1 at t = 0.5, so both halves meet there at 0.5.
        constexpr float c = 2 * kPi / 4.5f;
        return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                        : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumerators, which then behaves as Linear.
    return t;
}

// The match is exact, including case: "outback" yields nullopt.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& n : kNames) {
        if (n.name == name) return n.ease;
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    for (const auto& n : kNames) {
        if (n.ease == ease) return n.name;
    }
    return "Linear";
}

}  // namespace engine::tween
