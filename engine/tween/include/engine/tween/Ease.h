#pragma once
// Easing curves: f(0) = 0 and f(1) = 1; Back and Elastic overshoot in between.
#include <functional>
#include <optional>
#include <string_view>

namespace engine::tween {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// A custom curve (for instance sampled from a layout). Takes and returns a fraction.
using EaseFunction = std::function<float(float)>;

// t in 0..1 (clamped). Back curves use the classic overshoot 1.70158.
float Evaluate(Ease ease, float t);

// Name as written in code ("OutBack"), for layout files; nullopt for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine::tween
