/*
 * Checks the easing curves on their own, without any tween. One test compares single points with
 * values worked out by hand, one covers both ends of the range and the lookup by name, and one
 * uses the symmetry between the In, Out and InOut forms, which needs no table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/tween/Ease.h"

namespace engine::tween {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from each curve's formula.
TEST(EaseTest, CurvesMatchHandComputedValues) {
    // Sine and cosine of 45 degrees, about 0.7071, which the sine curves reach at half time.
    const double s = std::sqrt(2.0) / 2;
    // For example OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375. The Back and Elastic rows leave the
    // 0 to 1 range on purpose.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, static_cast<float>(1 - s)},
        {Ease::OutSine, 0.5f, static_cast<float>(s)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, static_cast<float>(1 - std::sqrt(0.75))},
        {Ease::OutCirc, 0.5f, static_cast<float>(std::sqrt(0.75))},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutElastic, 0.5f, 1.015625f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    }
}

TEST(EaseTest, EveryCurveStartsAndEndsExactlyAndHasAName) {
    // Walks the enum by number, so it covers only curves whose values lie between these two,
    // without gaps.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        const auto name = EaseName(ease);
        // Exact comparison: a tween has to land on its end value, not merely near it.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << name;
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << name;
        // Out of range inputs clamp rather than extrapolate.
        EXPECT_EQ(Evaluate(ease, -2.0f), 0.0f) << name;
        EXPECT_EQ(Evaluate(ease, 3.0f), 1.0f) << name;
        ASSERT_EQ(EaseFromName(name), ease) << name;
    }
    EXPECT_FALSE(EaseFromName("OutWobble").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
}

// InQuad at 0.25 is 0.0625, and OutQuad at 0.75 is 0.9375; together they make 1.
TEST(EaseTest, InOutCurvesArePointSymmetricAndInIsMirroredOut) {
    const Ease inOut[] = {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,
                          Ease::InOutQuint, Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack,
                          Ease::InOutBounce};
    const Ease pairs[][2] = {{Ease::InQuad, Ease::OutQuad}, {Ease::InCubic, Ease::OutCubic},
                             {Ease::InBack, Ease::OutBack}, {Ease::InBounce, Ease::OutBounce},
                             {Ease::InSine, Ease::OutSine}, {Ease::InCirc, Ease::OutCirc}};
    // The samples run from 0.05 to about 0.95, which keeps them off the ends and off the middle,
    // where the InOut curves change halves.
    for (float t = 0.05f; t < 1.0f; t += 0.1f) {
        for (Ease e : inOut) EXPECT_NEAR(Evaluate(e, t) + Evaluate(e, 1 - t), 1.0f, 1e-4f) << EaseName(e) << " " << t;
        for (const auto& p : pairs) {
            EXPECT_NEAR(Evaluate(p[0], t), 1 - Evaluate(p[1], 1 - t), 1e-4f) << EaseName(p[0]) << " " << t;
        }
    }
}

}  // namespace
}  // namespace engine::tween
