/*
 * Checks the sine, cosine, tangent and inverse tangent, sine and cosine functions on working
 * values. W turns a double into an argument and D brings a result back to a double, so most checks
 * compare after that last rounding, exactly or within a few units in the last place. Comparisons
 * with kErr, kNa or WorkingValue::zero() are made on the working value itself. The cases cover
 * special arguments, limits of the domain, quadrants and magnitudes near 1e300 and 1e-300.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "formula/functions_math.h"
#include "formula/functions_trig.h"
#include "sheet/number_stack.h"
#include "sheet/number.h"
#include "working_values.h"

namespace zel {
namespace {

using Unary = WorkingValue (*)(const WorkingValue&);

using testing::W;
using testing::D;
using testing::kErr;
using testing::kNa;
using testing::within_ulps;

TEST(TrigFunctions, SpecialArgumentsComeBackUnchanged) {
    const Unary unary[] = {functions::sin,  functions::cos,  functions::tan,
                           functions::atan, functions::asin, functions::acos};
    for (Unary f : unary) {
        EXPECT_EQ(f(kErr), kErr);
        EXPECT_EQ(f(kNa), kNa);
    }
    // With two special arguments the first one comes back, whichever of the two kinds it is.
    EXPECT_EQ(functions::atan2(kNa, kErr), kNa);
    EXPECT_EQ(functions::atan2(kErr, kNa), kErr);
    EXPECT_EQ(functions::atan2(W(0), kNa), kNa);  // before the test for x = 0
}

TEST(TrigFunctions, SinLimitOfTheArgument) {
    EXPECT_EQ(functions::sin(W(100000)), kErr);
    EXPECT_EQ(functions::sin(W(-100000)), kErr);
    EXPECT_EQ(functions::cos(W(100000)), kErr);
    EXPECT_EQ(functions::tan(W(1e300)), kErr);
    // 4|x|/pi reaches 65536 at about 51471.854.
    EXPECT_FALSE(functions::sin(W(51471.85)).is_special());
    EXPECT_EQ(functions::sin(W(51471.86)), kErr);
    // 16384 pi is about 51471.85404, so this argument lies some 0.00404 below a whole number of
    // turns and the sine is near -0.004. Reducing it cancels most leading digits, hence an
    // absolute tolerance instead of units in the last place.
    EXPECT_NEAR(D(functions::sin(W(51471.85))), std::sin(51471.85), 1e-14);
}

TEST(TrigFunctions, KnownValues) {
    // The peaks reached exactly are 1 itself, so that @COS(0)=1 holds;
    // arguments that only come near them are one unit short at most.
    EXPECT_EQ(D(functions::cos(W(0))), 1.0);
    // Halving the working constant keeps the bits of pi that a double drops. M_PI / 2 below has
    // already lost them, so it merely comes near the peak and gets a tolerance of one unit.
    EXPECT_EQ(D(functions::sin(functions::scale2(NumberStack::constant(NumberStack::Constant::Pi), -1))), 1.0);
    EXPECT_EQ(D(functions::sin(wv_neg(functions::scale2(NumberStack::constant(NumberStack::Constant::Pi), -1)))), -1.0);
    EXPECT_TRUE(within_ulps(D(functions::sin(W(-M_PI / 2))), -1.0, 1));
    EXPECT_TRUE(within_ulps(D(functions::sin(W(M_PI / 2))), 1.0, 1));
    EXPECT_TRUE(within_ulps(D(functions::cos(W(M_PI))), -1.0, 1));
    EXPECT_TRUE(within_ulps(D(functions::tan(W(M_PI / 4))), 1.0, 1));
    EXPECT_EQ(functions::sin(W(0)), WorkingValue::zero());
    EXPECT_EQ(D(functions::sin(W(1e-300))), 1e-300);  // the tiny square vanishes, no ERR
    EXPECT_EQ(D(functions::sin(W(M_PI / 6))), std::sin(M_PI / 6));
    // Every octant, both signs.
    for (int k = -8; k < 8; ++k) {
        // The offset 0.3 is less than pi/4 (about 0.785), so each x falls inside its octant, clear
        // of the boundaries. k = -8 gives about -5.98 and k = 7 about 5.80, one full turn on
        // either side of zero.
        const double x = k * M_PI / 4 + 0.3;
        EXPECT_TRUE(within_ulps(D(functions::sin(W(x))), std::sin(x), 2)) << x;
        EXPECT_TRUE(within_ulps(D(functions::cos(W(x))), std::cos(x), 2)) << x;
    }
}

TEST(TrigFunctions, Atan2Quadrants) {
    struct Case {
        // The arguments go x first, then y, the reverse of std::atan2: x = -1, y = 1 is the second
        // quadrant, 3 pi/4.
        double x, y, expected;
    } cases[] = {
        {1, 1, M_PI / 4},     {-1, -1, -3 * M_PI / 4}, {-1, 1, 3 * M_PI / 4}, {1, -1, -M_PI / 4},
        {-1, 0, M_PI},        {2, 1, std::atan(0.5)},  {-2, -1, std::atan(0.5) - M_PI},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(within_ulps(D(functions::atan2(W(c.x), W(c.y))), c.expected, 1)) << c.x << ", " << c.y;
    // On the axes the angles are exact.
    EXPECT_EQ(D(functions::atan2(W(0), W(-2))), -M_PI / 2);
    EXPECT_EQ(D(functions::atan2(W(0), W(2))), M_PI / 2);
    EXPECT_EQ(D(functions::atan2(W(1), W(0))), 0.0);
    EXPECT_EQ(D(functions::atan2(W(-1), W(0))), M_PI);
    EXPECT_EQ(functions::atan2(W(0), W(0)), kErr);
    // A quotient beyond the working range is an angle, not ERR.
    EXPECT_EQ(D(functions::atan2(W(1e-300), W(1e300))), M_PI / 2);
    // y/x would be -1e600. The angle passes pi/2 by far less than a double can show, so the sign
    // of x leaves no trace.
    EXPECT_EQ(D(functions::atan2(W(-1e-300), W(1e300))), M_PI / 2);
    EXPECT_EQ(D(functions::atan2(W(1e-300), W(-1e300))), -M_PI / 2);
    EXPECT_EQ(D(functions::atan2(W(1e300), W(1e-300))), 0.0);
    // Here y/x is about -1e-600, which vanishes, yet the negative x must still turn the angle to
    // pi.
    EXPECT_EQ(D(functions::atan2(W(-1e300), W(1e-300))), M_PI);
}

TEST(TrigFunctions, AtanAsinAcos) {
    EXPECT_EQ(functions::atan(W(0)), WorkingValue::zero());
    EXPECT_TRUE(within_ulps(D(functions::atan(W(1))), M_PI / 4, 1));
    EXPECT_TRUE(within_ulps(D(functions::atan(W(-1))), -M_PI / 4, 1));
    EXPECT_EQ(D(functions::atan(W(1e300))), M_PI / 2);  // 1/x squared vanishes, no ERR
    EXPECT_EQ(D(functions::atan(W(-1e300))), -M_PI / 2);
    EXPECT_EQ(D(functions::atan(W(1e-300))), 1e-300);
    EXPECT_EQ(D(functions::asin(W(1))), M_PI / 2);
    EXPECT_EQ(D(functions::asin(W(-1))), -M_PI / 2);
    EXPECT_EQ(functions::asin(W(0)), WorkingValue::zero());
    EXPECT_TRUE(within_ulps(D(functions::asin(W(1e-300))), 1e-300, 1));
    EXPECT_EQ(D(functions::acos(W(1))), 0.0);
    EXPECT_EQ(D(functions::acos(W(-1))), M_PI);
    EXPECT_EQ(D(functions::acos(W(0))), M_PI / 2);
    EXPECT_TRUE(within_ulps(D(functions::asin(W(0.5))), M_PI / 6, 1));
    EXPECT_EQ(functions::asin(W(1.5)), kErr);
    // Just outside -1 to 1 is already ERR; the argument is not pulled back to the limit.
    EXPECT_EQ(functions::asin(W(-1.0000001)), kErr);
    EXPECT_EQ(functions::acos(W(1.0000001)), kErr);
}

}  // namespace
}  // namespace zel
