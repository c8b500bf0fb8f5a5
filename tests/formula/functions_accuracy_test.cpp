// How far the approximations of @LN, @EXP, @SQRT, @SIN, @COS, @ATAN, @ASIN
// and @ACOS lie from the C library's correctly reduced results, in units in
// the last place of a double, over a spread of arguments. The bounds are
// what the approximations achieve; where they grow with the argument the
// reason is given.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "formula/functions_math.h"
#include "formula/functions_trig.h"
#include "sheet/number.h"

namespace zel {
namespace {

using Ours = WorkingValue (*)(const WorkingValue&);
using Theirs = double (*)(double);

double ours(Ours f, double x) { return f(WorkingValue::from_double(x)).to_double(); }

// The distance between two finite doubles in units in the last place.
std::int64_t ulps_apart(double a, double b) {
    if (a == b) return 0;
    std::int64_t interaction, ib;
    std::memcpy(&interaction, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    if (interaction < 0) interaction = INT64_MIN - interaction;
    if (ib < 0) ib = INT64_MIN - ib;
    return interaction > ib ? interaction - ib : ib - interaction;
}

enum class Spacing { Linear, Logarithmic };

struct Sweep {
    const char* name;
    Ours f;
    Theirs reference;
    double lo, hi;
    Spacing spacing;
    // The bound in ulps at x.
    double (*bound)(double x);
    // Results smaller than this are compared absolutely instead (see below).
    double small_result;
};

double one(double) { return 1; }
double two(double) { return 2; }
double three(double) { return 3; }
// r = x - k ln 2 takes ln 2 as the double 0.6931471805599453, which is
// 2.3E-17 below ln 2; the result is off by that times k, about 0.3 ulps for
// each unit of |x|.
double exp_bound(double x) { return 3 + 0.35 * std::fabs(x); }

constexpr int kPoints = 20001;

const Sweep kSweeps[] = {
    {"ln", functions::ln, std::log, 1e-300, 1e300, Spacing::Logarithmic, one, 0},
    {"ln near 1", functions::ln, std::log, 0.5, 2, Spacing::Linear, two, 0},
    {"exp small", functions::exp, std::exp, -2, 2, Spacing::Linear, one, 0},
    {"exp", functions::exp, std::exp, -708, 709, Spacing::Linear, exp_bound, 0},
    {"sqrt", functions::sqrt, std::sqrt, 1e-300, 1e300, Spacing::Logarithmic, one, 0},
    {"sqrt linear", functions::sqrt, std::sqrt, 0, 1000, Spacing::Linear, one, 0},
    // Near the zeros of the sine the reduction 4x/pi, with pi to 64 bits,
    // leaves an absolute error of about |x| * 2^-63; results below 1/16
    // are held to an absolute bound instead.
    {"sin", functions::sin, std::sin, -100, 100, Spacing::Linear, two, 0.0625},
    {"cos", functions::cos, std::cos, -100, 100, Spacing::Linear, two, 0.0625},
    {"atan", functions::atan, std::atan, -1e6, 1e6, Spacing::Linear, one, 0},
    {"atan small", functions::atan, std::atan, 1e-10, 1e10, Spacing::Logarithmic, two, 0},
    {"asin", functions::asin, std::asin, -1, 1, Spacing::Linear, three, 0.0625},
    {"acos", functions::acos, std::acos, -1, 1, Spacing::Linear, three, 0},
};

double point(const Sweep& s, int i) {
    const double t = static_cast<double>(i) / (kPoints - 1);
    if (s.spacing == Spacing::Logarithmic) return s.lo * std::pow(s.hi / s.lo, t);
    return s.lo + (s.hi - s.lo) * t;
}

TEST(FunctionAccuracy, WithinAFewUlpsOfTheCLibrary) {
    for (const Sweep& s : kSweeps) {
        std::int64_t worst = 0;
        double worst_x = 0;
        for (int i = 0; i < kPoints; ++i) {
            const double x = point(s, i);
            const double want = s.reference(x);
            const double got = ours(s.f, x);
            if (std::fabs(want) < s.small_result) {
                // Absolute error, as for a result of magnitude 1/16.
                ASSERT_LE(std::fabs(got - want), 2.3e-16) << s.name << " at " << x;
                continue;
            }
            const std::int64_t d = ulps_apart(got, want);
            ASSERT_LE(static_cast<double>(d), s.bound(x)) << s.name << " at " << x << ": " << got << " vs " << want;
            if (d > worst) {
                worst = d;
                worst_x = x;
            }
        }
        RecordProperty(std::string("worst_ulps_") + s.name, std::to_string(worst) + " at " + std::to_string(worst_x));
    }
}

TEST(FunctionAccuracy, SinOfLargeArgumentsLosesOnlyTheReductionError) {
    // 4x/pi is formed with pi to 64 bits: the absolute error grows as
    // |x| * 2^-63 up to the limit of the argument.
    for (int i = 0; i < kPoints; ++i) {
        const double x = 100 + (51471.0 - 100) * i / (kPoints - 1);
        const double err = std::fabs(ours(functions::sin, x) - std::sin(x));
        ASSERT_LE(err, 2.3e-16 + x * 2.0e-19) << x;
    }
}

TEST(FunctionAccuracy, ExpBelowTheSmallestDoubleIsZero) {
    for (double x = -708.5; x > -709.2; x -= 0.01) {
        const double got = ours(functions::exp, x);
        if (std::exp(x) < DBL_MIN) {
            EXPECT_EQ(got, 0.0) << x;
        } else {
            EXPECT_LE(ulps_apart(got, std::exp(x)), 260) << x;
        }
    }
}

}  // namespace
}  // namespace zel
