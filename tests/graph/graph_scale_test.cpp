/*
 * Checks how a range of values becomes the scale of a graph's axis. A table of bounds goes through
 * automatic_scale, and the ends, step, interval count and exponent that come back are compared
 * with expected ones. Values near the largest double need only give at least one interval, and the
 * wording of exponent labels is tested apart.
 */
#include "graph/graph_scale.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace zel {
namespace {

ScaleBounds over(std::initializer_list<double> values) {
    ScaleBounds b = ScaleBounds::empty();
    for (double v : values) b.widen(v);
    return b;
}

struct ScaleCase {
    const char* what;
    ScaleBounds bounds;
    int aim;
    double lo, hi, step;
    int intervals, exponent;
};

TEST(GraphScale, RoundsOutwardsToWholeStepsAndChoosesTheLabelExponent) {
    const ScaleCase cases[] = {
        {"0 to 97", over({0, 97}), 10, 0, 100, 10, 10, 0},
        {"1200 to 56000", over({1200, 56000}), 10, 0, 60000, 10000, 6, 3},
        {"0 to 950 widens to 1000", over({0, 950}), 10, 0, 1000, 100, 10, 3},
        {"all equal to 5: span 1, one interval", over({5, 5}), 10, 5, 5.1, 0.1, 1, 0},
        {"0.000001 to 0.000005", over({0.000001, 0.000005}), 10, 0.000001, 0.000005, 0.000001, 4, -6},
        {"0 to 56000", over({0, 56000}), 10, 0, 60000, 10000, 6, 3},
        {"0 to 2000000", over({0, 2000000}), 10, 0, 2000000, 200000, 10, 6},
        {"negative values", over({-35, -2}), 10, -40, 0, 10, 4, 0},
        {"no value seen: 0 to 0 is span 1", ScaleBounds::empty(), 10, 0, 0.1, 0.1, 1, 0},
        {"bounds given the wrong way round", ScaleBounds{7, 3}, 10, 3, 7, 1, 4, 0},
        {"the picture's aim of 15", over({0, 97}), 15, 0, 100, 10, 10, 0},
        {"tiny values above 10^-4 keep exponent 0", over({0.001, 0.009}), 10, 0.001, 0.009, 0.001, 8, 0},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Scale s = automatic_scale(c.bounds, c.aim);
        // The absolute part serves an expected 0, where a relative tolerance would vanish; for
        // 60000 the relative part allows about 0.00006.
        EXPECT_NEAR(s.lo, c.lo, 1e-12 + 1e-9 * std::abs(c.lo));
        EXPECT_NEAR(s.hi, c.hi, 1e-12 + 1e-9 * std::abs(c.hi));
        EXPECT_DOUBLE_EQ(s.step, c.step);
        EXPECT_EQ(s.intervals(), c.intervals);
        EXPECT_EQ(s.exponent, c.exponent);
        // The lower end is a whole multiple of the step: for -35 to -2, k1 is -4 and the step 10,
        // giving -40.
        EXPECT_DOUBLE_EQ(s.lo, static_cast<double>(s.k1) * s.step);
    }
}

TEST(GraphScale, ManualLimitsOfABarGraphAreRoundedToo) {
    // A Bar graph's manual 3 to 7 becomes 0 to 7 before rounding.
    const Scale s = automatic_scale(ScaleBounds{0, 7}, 10);
    EXPECT_EQ(s.lo, 0);
    EXPECT_DOUBLE_EQ(s.hi, 7.0);
    EXPECT_EQ(s.intervals(), 7);
}

TEST(GraphScale, ValuesAtTheLimitsOfDoublesGiveAScaleWithoutFault) {
    // The span, 3.4e308, is more than a double can hold: subtracting the ends gives infinity.
    const Scale s = automatic_scale(over({-1.7e308, 1.7e308}), 10);
    EXPECT_GE(s.intervals(), 1);
    // At 1e300 adding 1 changes nothing, so equal values cannot be parted by a span of 1.
    const Scale t = automatic_scale(over({1e300, 1e300}), 10);
    EXPECT_GE(t.intervals(), 1);
}

TEST(GraphScale, ExponentLabels) {
    EXPECT_EQ(exponent_label(3), "(Thousands)");
    EXPECT_EQ(exponent_label(6), "(Millions)");
    EXPECT_EQ(exponent_label(9), "(Times 10E9)");
    EXPECT_EQ(exponent_label(-6), "(Times 10E-6)");
}

}  // namespace
}  // namespace zel
