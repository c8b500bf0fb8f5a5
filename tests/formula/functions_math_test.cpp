#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "formula/functions_math.h"
#include "sheet/number.h"
#include "working_values.h"

namespace zel {
namespace {

using Unary = WorkingValue (*)(const WorkingValue&);
using Binary = WorkingValue (*)(const WorkingValue&, const WorkingValue&);

using testing::W;
using testing::D;
using testing::kErr;
using testing::kNa;
using testing::within_ulps;

// The double one unit in the last place below d.
double below(double d) { return std::nextafter(d, -std::numeric_limits<double>::infinity()); }

TEST(MathFunctions, DomainErrorsGiveErr) {
    EXPECT_EQ(functions::sqrt(W(-1)), kErr);
    EXPECT_EQ(functions::ln(W(0)), kErr);
    EXPECT_EQ(functions::ln(W(-2)), kErr);
    EXPECT_EQ(functions::log10(W(-5)), kErr);
    EXPECT_EQ(functions::log10(W(0)), kErr);
    EXPECT_EQ(functions::mod(W(5), W(0)), kErr);
    EXPECT_EQ(functions::round(W(1), W(16)), kErr);
    EXPECT_EQ(functions::round(W(1), W(-16)), kErr);
    EXPECT_EQ(functions::round(W(1), W(70000)), kErr);  // the conversion fails
    // Places beyond 15 are refused whatever their 16-bit word reads as.
    EXPECT_EQ(functions::round(W(1234), W(65535)), kErr);
    EXPECT_EQ(functions::round(W(1234), W(-65521)), kErr);
    EXPECT_EQ(functions::round(W(1234), W(32768)), kErr);
}

TEST(MathFunctions, SpecialArgumentsComeBackUnchanged) {
    const Unary unary[] = {functions::abs, functions::int_part, functions::sqrt,
                           functions::ln,  functions::log10,    functions::exp};
    for (Unary f : unary) {
        EXPECT_EQ(f(kErr), kErr);
        EXPECT_EQ(f(kNa), kNa);
    }
    // Two arguments: the left one's special value wins.
    const Binary binary[] = {functions::round, functions::mod, functions::power};
    for (Binary f : binary) {
        EXPECT_EQ(f(kErr, kNa), kErr);
        EXPECT_EQ(f(kNa, kErr), kNa);
        EXPECT_EQ(f(W(2), kNa), kNa);
        EXPECT_EQ(f(kErr, W(2)), kErr);
    }
    // Even where the other argument alone would give ERR.
    EXPECT_EQ(functions::mod(kNa, W(0)), kNa);
    EXPECT_EQ(functions::round(kNa, W(99)), kNa);
}

TEST(MathFunctions, AbsDropsTheSign) {
    EXPECT_EQ(D(functions::abs(W(-2.5))), 2.5);
    EXPECT_EQ(D(functions::abs(W(2.5))), 2.5);
    EXPECT_EQ(D(functions::abs(W(0))), 0.0);
}

TEST(MathFunctions, IntTruncatesTowardZeroAfterTheNudge) {
    struct Case {
        double x, expected;
    } cases[] = {
        {-2.7, -2},
        {2.7, 2},
        {0.999, 0},
        {-0.999, 0},
        {5, 5},
        {below(3.0), 3},      // one unit below an integer reaches it
        {-below(3.0), -3},
        {below(below(3.0)), 2},  // two units below do not
        {1e15 + 0.5, 1e15},
        // From 2^52 on every double is an integer and stays as it is.
        {4503599627370496.0, 4503599627370496.0},
        {4503599627370497.0, 4503599627370497.0},
        {1e17, 1e17},
        {-1e17, -1e17},
        {18446744073709549568.0, 18446744073709549568.0},  // just below 2^64
        {1e300, 1e300},
    };
    for (const Case& c : cases) EXPECT_EQ(D(functions::int_part(W(c.x))), c.expected) << c.x;
}

TEST(MathFunctions, ModTakesTheSignOfX) {
    struct Case {
        double x, y, expected;
    } cases[] = {
        {-7, 3, -1}, {7, -3, 1}, {7, 3, 1}, {-7, -3, -1}, {6, 3, 0}, {5.5, 2, 1.5}, {2, 5, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(D(functions::mod(W(c.x), W(c.y))), c.expected) << c.x << " mod " << c.y;
}

TEST(MathFunctions, RoundHalvesAwayFromZeroAndNegativePlaces) {
    struct Case {
        double x, n, expected;
    } cases[] = {
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {2.4999, 0, 2},
        {-0.4, 0, 0},
        {9876.5432, 2, 9876.54},
        {1250, -2, 1300},
        {1249, -2, 1200},
        {-1250, -2, -1300},
        {0.125, 2, 0.13},
        {1.005, 2, 1.01},  // 1.005 is stored a little low; the nudge carries it
        {123.456, 1.9, 123.5},  // places are truncated
        {5e14, -15, 1e15},
        {4e14, -15, 0},
        {2.675, 2, 2.68},  // 267.49999999999997 after the multiplication
        {3.14159, 5, 3.14159},
        {1e17, 0, 1e17},  // large values keep their exact integer
        {-1e17, 0, -1e17},
    };
    for (const Case& c : cases) EXPECT_EQ(D(functions::round(W(c.x), W(c.n))), c.expected) << c.x << ", " << c.n;
}

TEST(MathFunctions, SqrtByNewtonSteps) {
    EXPECT_EQ(functions::sqrt(W(0)), WorkingValue::zero());
    // Exact squares give their roots exactly, for odd and even powers of two.
    for (double r : {1.0, 2.0, 3.0, 4.0, 5.0, 12.0, 0.5, 0.25, 0.75, 1024.0, 1e-150, 1e150, 123456789.0})
        EXPECT_EQ(D(functions::sqrt(W(r * r))), r) << r;
    EXPECT_EQ(D(functions::sqrt(W(2))), std::sqrt(2.0));
    EXPECT_EQ(D(functions::sqrt(W(0.125))), std::sqrt(0.125));
    EXPECT_EQ(D(functions::sqrt(W(1e-300))), 1e-150);
}

TEST(MathFunctions, LnAndLog) {
    EXPECT_EQ(functions::ln(W(1)), WorkingValue::zero());
    EXPECT_EQ(D(functions::ln(W(2))), std::log(2.0));
    EXPECT_EQ(D(functions::ln(W(0.5))), -std::log(2.0));
    EXPECT_EQ(D(functions::ln(W(M_E))), 1.0);
    EXPECT_EQ(D(functions::log10(W(1000))), 3.0);
    EXPECT_EQ(D(functions::log10(W(0.01))), -2.0);
}

TEST(MathFunctions, ExpLimits) {
    EXPECT_EQ(functions::exp(W(709.1)), kErr);
    EXPECT_EQ(functions::exp(W(709.089565712824)), kErr);  // the limit itself
    EXPECT_EQ(functions::exp(W(1000)), kErr);
    EXPECT_FALSE(functions::exp(W(709.08)).is_special());
    EXPECT_NEAR(D(functions::exp(W(709.08))), 8.9028945199862e307, 1e295);
    EXPECT_EQ(functions::exp(W(-710)), WorkingValue::zero());
    EXPECT_EQ(functions::exp(W(-1e300)), WorkingValue::zero());
    // At the lower limit the result is below the smallest double: 0, not ERR.
    EXPECT_EQ(D(functions::exp(W(-709.089565712824))), 0.0);
    EXPECT_EQ(D(functions::exp(W(-709.08956571282))), 0.0);
    EXPECT_TRUE(within_ulps(D(functions::exp(W(-708))), std::exp(-708.0), 260));
    EXPECT_EQ(D(functions::exp(W(1e-300))), 1.0);  // the tiny square vanishes, no ERR
    EXPECT_EQ(D(functions::exp(W(0))), 1.0);
    // e to the working precision: e * 2^62 is 0xADF85458A2BB4A9A.8...
    const WorkingValue e = functions::exp(W(1));
    EXPECT_EQ(e.exponent, WorkingValue::kBias + 1);
    const auto diff = static_cast<std::int64_t>(e.significand - 0xADF85458A2BB4A9AULL);
    EXPECT_LE(diff < 0 ? -diff : diff, 32);
    EXPECT_EQ(D(e), M_E);
}

TEST(MathFunctions, PowerFollowsTheOperatorRules) {
    struct Case {
        WorkingValue x, y, expected;
    } cases[] = {
        {W(2), W(0.5), W(std::sqrt(2.0))},
        {W(-8), W(1.0 / 3.0), kErr},
        {W(-2), W(3), W(-8)},
        {W(0), W(0), kErr},
        {W(0), W(-1), kErr},
        {W(0), W(0.5), W(0)},
        {W(2), W(-1), W(0.5)},
        {W(10), W(32767), kErr},  // overflow
        {W(4), W(32768), kErr},   // not a small integer: exp(32768 ln 4) overflows
        {W(4), W(-0.5), W(0.5)},
        {W(1.5), W(2), W(2.25)},
    };
    for (const Case& c : cases) {
        const WorkingValue r = functions::power(c.x, c.y);
        if (c.expected.is_special()) {
            EXPECT_EQ(r, c.expected) << D(c.x) << " ^ " << D(c.y);
        } else {
            EXPECT_EQ(D(r), D(c.expected)) << D(c.x) << " ^ " << D(c.y);
        }
    }
}

TEST(MathFunctions, RandFirstValuesFromSeedZero) {
    std::uint32_t seed = 0;
    EXPECT_EQ(D(functions::rand_next(seed)), 0.14750659675337374);
    EXPECT_EQ(seed, 633536009U);
    EXPECT_EQ(D(functions::rand_next(seed)), 0.41410053288564086);
    EXPECT_EQ(D(functions::rand_next(seed)), 0.690568191697821);
    // Every value lies from 0 to below 1, and is exactly seed / 2^32.
    for (int i = 0; i < 1000; ++i) {
        const double r = D(functions::rand_next(seed));
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        ASSERT_EQ(r, std::ldexp(static_cast<double>(seed), -32));
    }
}

}  // namespace
}  // namespace zel
