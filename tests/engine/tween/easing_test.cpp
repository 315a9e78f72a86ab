/*
 * Tests the easing functions, which map a time from 0 to 1 to a progress value, and the conversion
 * between eases and their names. Evaluate is compared with fixed points first, then with
 * properties that hold for whole groups of curves: exact end values, clamping, mirror symmetry and
 * overshoot. AllEases drives the tests that must cover the whole set, while the point and family
 * tables are kept separately.
 */
#include "engine/tween/easing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine::tween {
namespace {

// Linear and ten families of three, listed by hand. A new ease is not covered by the end-value and
// name tests until it is added here.
const std::vector<Ease>& AllEases() {
    static const std::vector<Ease> all = {
        Ease::Linear,      Ease::InSine,     Ease::OutSine,      Ease::InOutSine, Ease::InQuad,
        Ease::OutQuad,     Ease::InOutQuad,  Ease::InCubic,      Ease::OutCubic,  Ease::InOutCubic,
        Ease::InQuart,     Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint,   Ease::OutQuint,
        Ease::InOutQuint,  Ease::InExpo,     Ease::OutExpo,      Ease::InOutExpo, Ease::InCirc,
        Ease::OutCirc,     Ease::InOutCirc,  Ease::InBack,       Ease::OutBack,   Ease::InOutBack,
        Ease::InElastic,   Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
        Ease::InOutBounce,
    };
    return all;
}

// Holds doubles so that the expected value is more precise than the float result it judges.
struct Point {
    Ease ease;
    double t;
    double expected;
};

// Values worked out by hand from the published curves.
const double kBack = 1.70158;
// Two worked examples: out-expo at 0.1 is 1 - 2^-1 = 0.5, and out-elastic at 0.1 is 0.5 * sin(30
// degrees) + 1 = 1.25, already past the end value. In-elastic at 0.9 mirrors that as 1 - 1.25 =
// -0.25.
const Point kPoints[] = {
    {Ease::Linear, 0.3, 0.3},
    {Ease::InSine, 0.5, 1 - std::cos(M_PI / 4)},
    {Ease::OutSine, 0.5, std::sin(M_PI / 4)},
    {Ease::InOutSine, 0.25, (1 - std::cos(M_PI / 4)) / 2},
    {Ease::InQuad, 0.5, 0.25},
    {Ease::OutQuad, 0.5, 0.75},
    {Ease::InOutQuad, 0.25, 0.125},
    {Ease::InOutQuad, 0.75, 0.875},
    {Ease::InCubic, 0.5, 0.125},
    {Ease::OutCubic, 0.5, 0.875},
    {Ease::InOutCubic, 0.25, 0.0625},
    {Ease::InQuart, 0.5, 0.0625},
    {Ease::OutQuart, 0.5, 0.9375},
    {Ease::OutQuart, 0.2, 1 - std::pow(0.8, 4)},
    {Ease::OutQuart, 0.9, 1 - std::pow(0.1, 4)},
    {Ease::InOutQuart, 0.25, 0.03125},
    {Ease::InQuint, 0.5, 0.03125},
    {Ease::OutQuint, 0.5, 0.96875},
    {Ease::InOutQuint, 0.75, 1 - std::pow(0.5, 5) / 2},
    {Ease::InExpo, 0.5, std::pow(2.0, -5)},
    {Ease::OutExpo, 0.5, 1 - std::pow(2.0, -5)},
    {Ease::OutExpo, 0.1, 0.5},
    {Ease::InOutExpo, 0.25, std::pow(2.0, -5) / 2},
    {Ease::InCirc, 0.5, 1 - std::sqrt(0.75)},
    {Ease::OutCirc, 0.5, std::sqrt(0.75)},
    {Ease::InOutCirc, 0.25, (1 - std::sqrt(0.75)) / 2},
    {Ease::InBack, 0.5, (kBack + 1) * 0.125 - kBack * 0.25},
    {Ease::OutBack, 0.5, 1 - (kBack + 1) * 0.125 + kBack * 0.25},
    {Ease::InOutBack, 0.25, 0.25 * ((kBack * 1.525 + 1) * 0.5 - kBack * 1.525) / 2},
    {Ease::OutElastic, 0.1, 0.5 * std::sin((1 - 0.75) * 2 * M_PI / 3) + 1},
    {Ease::InElastic, 0.9, -0.5 * std::sin((9 - 10.75) * 2 * M_PI / 3)},
    // Out-bounce: each arc touches 1 and dips to 0.75, 0.9375, 0.984375 between arcs.
    {Ease::OutBounce, 0.5 / 2.75, 7.5625 * (0.5 / 2.75) * (0.5 / 2.75)},
    {Ease::OutBounce, 1 / 2.75, 1},
    {Ease::OutBounce, 1.5 / 2.75, 0.75},
    {Ease::OutBounce, 0.5, 0.765625},
    {Ease::OutBounce, 2 / 2.75, 1},
    {Ease::OutBounce, 2.25 / 2.75, 0.9375},
    {Ease::OutBounce, 2.625 / 2.75, 0.984375},
    {Ease::InBounce, 1 - 1.5 / 2.75, 0.25},
    {Ease::InOutBounce, 0.25, (1 - 0.765625) / 2},
};

TEST(Easing, MatchesTheStandardCurves) {
    // The tolerance covers the rounding of t to float. At a corner such as 1 / 2.75 the rounded t
    // may fall into either arc of the bounce, but the arcs meet there, so both give nearly 1.
    for (const Point& p : kPoints)
        EXPECT_NEAR(Evaluate(p.ease, static_cast<float>(p.t)), p.expected, 2e-5)
            << EaseName(p.ease) << " at " << p.t;
}

TEST(Easing, EveryCurveRunsFromZeroToOneAndClampsOutside) {
    for (Ease e : AllEases()) {
        // Equality is exact at the ends. The bare formula for in-expo gives 2^-10, about 0.001, at
        // 0, so such curves need their end values set apart.
        EXPECT_EQ(Evaluate(e, 0), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1), 1.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 2), 1.0f) << EaseName(e);
        // NaN fails every ordered comparison and can slip through a simple clamp; the rule is that
        // it counts as the start.
        EXPECT_EQ(Evaluate(e, std::nanf("")), 0.0f) << EaseName(e);
        // Near the ends the curve is close to its end values: no jump at either end.
        EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 0.01f) << EaseName(e);
        // The tolerance leaves room for steep ends: in-circ at this t is already about 0.0014
        // below 1.
        EXPECT_NEAR(Evaluate(e, 1 - 1e-6f), 1.0f, 0.01f) << EaseName(e);
    }
}

// In, out and in-out of one family are mirror images of each other.
TEST(Easing, FamiliesAreMirrorImages) {
    // The columns are in, out and in-out; the checks below use them by index, so the order within
    // a row matters.
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& f : families) {
        for (float t : {0.1f, 0.27f, 0.5f, 0.63f, 0.9f}) {
            EXPECT_NEAR(Evaluate(f[0], t), 1 - Evaluate(f[1], 1 - t), 1e-5) << EaseName(f[0]) << " at " << t;
            // An in-out curve is its own mirror image, which also fixes its middle: at t = 0.5 it
            // must be 0.5.
            EXPECT_NEAR(Evaluate(f[2], t), 1 - Evaluate(f[2], 1 - t), 1e-5) << EaseName(f[2]) << " at " << t;
            // Back and elastic in-out curves use their own constants, not the in curve's.
            const bool ownConstants = f[0] == Ease::InBack || f[0] == Ease::InElastic;
            // The first half of an in-out curve is the in curve at double speed and half height.
            // For quad at 0.27 that is 0.54 squared / 2 = 0.1458. Beyond 0.5, 2 * t would leave
            // the range and be clamped.
            if (t <= 0.5f && !ownConstants) {
                EXPECT_NEAR(Evaluate(f[2], t), Evaluate(f[0], 2 * t) / 2, 1e-5)
                    << EaseName(f[2]) << " at " << t;
            }
        }
    }
}

TEST(Easing, BackCurvesOvershoot) {
    // Each extreme starts at the opposite end of the range, so the first samples replace it.
    float lowest = 1;
    float highest = 0;
    for (int i = 1; i < 100; ++i) {
        lowest = std::min(lowest, Evaluate(Ease::InBack, i / 100.0f));
        highest = std::max(highest, Evaluate(Ease::OutBack, i / 100.0f));
    }
    // The standard overshoot of 1.70158 dips about 10% below the start.
    EXPECT_NEAR(lowest, -0.0998f, 1e-3f);
    // Out-back is in-back mirrored, so its peak lies as far above 1 as the dip lies below 0. The
    // dip is near t = 0.42 and the peak near 0.58, both close enough to a sample for this
    // tolerance.
    EXPECT_NEAR(highest, 1.0998f, 1e-3f);
}

TEST(Easing, NamesReadBackInEveryForm) {
    for (Ease e : AllEases()) {
        const auto parsed = ParseEase(EaseName(e));
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(parsed.has_value()) << EaseName(e);
        EXPECT_EQ(*parsed, e);
    }
    EXPECT_EQ(ParseEase("OutQuart"), Ease::OutQuart);
    EXPECT_EQ(ParseEase("out-bounce"), Ease::OutBounce);
    EXPECT_EQ(ParseEase("InOutBack"), Ease::InOutBack);
    // A valid prefix with an unknown family gives no value at all, not a default curve.
    EXPECT_FALSE(ParseEase("out-wobble").has_value());
    EXPECT_FALSE(ParseEase("").has_value());
}

}  // namespace
}  // namespace engine::tween
