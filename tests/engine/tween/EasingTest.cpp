// The easing curves at known points, and their names.
#include <gtest/gtest.h>

#include "engine/tween/Easing.h"

namespace engine {
namespace {

// The expected values follow from the curve formulas: InOutQuad at 0.25 is 2 × 0.25² = 0.125, and
// InBounce at 0.5 is 1 - 0.765625 = 0.234375. InBack and OutBack expect results below 0 and above
// 1, so the output of Evaluate must not be clamped.
TEST(Easing, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},      {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f}, {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.292893f},     {Ease::OutSine, 0.5f, 0.707107f},
        {Ease::InOutSine, 0.25f, 0.146447f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.133975f},     {Ease::OutCirc, 0.5f, 0.866025f},
        {Ease::InOutCirc, 0.25f, 0.066987f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},    {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::OutBounce, 0.2f, 0.3025f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

// The loop walks the enum's numbers, so the curves must run without gaps from 0 and InOutBounce
// must stay the last one for all to be covered.
TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndIsNamed) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5f) << EaseName(e);
        // The ends need care in exponential curves: 2^(10t - 10) gives InExpo its 0.03125 at 0.5
        // but would leave about 0.00098 at 0, far outside this tolerance.
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5f) << EaseName(e);
        EXPECT_NEAR(Evaluate(e, -1), 0, 1e-5f) << "progress is clamped: " << EaseName(e);
        EXPECT_EQ(EaseFromName(EaseName(e)), e);
    }
    // Lookup ignores case and accepts an "ease" prefix; an unknown name gives no value instead of
    // a default curve.
    EXPECT_EQ(EaseFromName("EASEOUTBACK"), Ease::OutBack);
    EXPECT_EQ(EaseFromName("wobble"), std::nullopt);
}

}  // namespace
}  // namespace engine
