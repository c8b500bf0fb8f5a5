#include "graph/graph_scale.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "sheet/number.h"
#include "sheet/number_stack.h"

namespace zel {

namespace {

// The square roots of 2, 5 and 10 truncated to double precision, and
// 0.00002 likewise: the step thresholds and the rounding tolerance.
constexpr double kRoot2 = 1.4142135623730949;
constexpr double kRoot5 = 2.2360679774997894;
constexpr double kRoot10 = 3.1622776601683790;
constexpr double kTolerance = 1.9999999999999998e-05;

double stored(NumberStack::Constant c) { return NumberStack::constant(c).to_double(); }

// Truncation toward zero to a 32-bit value, saturating.
std::int64_t trunc32(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483648LL;
    return static_cast<std::int64_t>(v);
}

double power_of_ten(int e) { return std::pow(10.0, e); }

// A logarithm truncated toward zero; the overflowing spans of values near
// the largest doubles give infinities, which stay within the exponents a
// double has.
int trunc_log(double lg) {
    if (!(lg == lg)) return 0;
    if (lg > 400) return 400;
    if (lg < -400) return -400;
    return static_cast<int>(lg);
}

}  // namespace

ScaleBounds ScaleBounds::empty() {
    return ScaleBounds{stored(NumberStack::Constant::Largest), stored(NumberStack::Constant::NegLargest)};
}

Scale automatic_scale(ScaleBounds b, int aim) {
    const ScaleBounds start = ScaleBounds::empty();
    double lo = b.lo == start.lo ? 0.0 : b.lo;
    double hi = b.hi == start.hi ? 0.0 : b.hi;
    if (lo > hi) std::swap(lo, hi);
    double span = hi - lo;
    if (span == 0) span = 1;
    const double raw = span / (aim > 0 ? aim : 1);
    const double lg = std::log10(raw);
    int e = trunc_log(lg);
    if (lg < 0) --e;
    const double m = raw / power_of_ten(e);
    const double multiplier = m <= kRoot2 ? 1 : m <= kRoot5 ? 2 : m <= kRoot10 ? 5 : 10;

    Scale s;
    s.step = multiplier * power_of_ten(e);
    const double l = lo / s.step;
    s.k1 = trunc32(l);
    if (l < 0) --s.k1;
    if (std::fabs((static_cast<double>(s.k1) + 1) - l) < kTolerance) ++s.k1;
    s.lo = static_cast<double>(s.k1) * s.step;
    const double q = hi / s.step + 1;
    s.k2 = trunc32(q);
    if (q < 0) --s.k2;
    if (std::fabs(q - static_cast<double>(s.k2)) < kTolerance) --s.k2;
    if (s.k2 == s.k1) ++s.k2;
    s.hi = static_cast<double>(s.k2) * s.step;

    const double biggest = std::fmax(std::fabs(s.lo), std::fabs(s.hi));
    const double lm = std::log10(biggest);
    int E = trunc_log(lm);
    if (lm < 0) {
        --E;
        if (!(E < -4)) E = 0;
    } else {
        E = 3 * (E / 3);
    }
    s.exponent = E;
    s.divisor = power_of_ten(E);
    return s;
}

std::string exponent_label(int exponent) {
    if (exponent == 3) return "(Thousands)";
    if (exponent == 6) return "(Millions)";
    return "(Times 10E" + std::to_string(exponent) + ")";
}

}  // namespace zel
