#pragma once
// The value scale of a graph axis: bounds widened over the values seen,
// then rounded outwards to whole steps of 1, 2 or 5 times a power of ten
// so that about `aim` intervals result, and the power of a thousand (or of
// ten for tiny values) the tick labels are divided by.
#include <cstdint>
#include <string>

namespace zel {

struct ScaleBounds {
    double lo, hi;
    // Bounds that widen from nothing: lo at the largest working value, hi
    // at its negative, both as stored doubles. Bounds still holding these
    // mean no value was seen.
    static ScaleBounds empty();
    void widen(double v) {
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    }
};

struct Scale {
    double lo = 0, hi = 0, step = 1;
    // lo = k1 * step, hi = k2 * step: 32-bit counters, held wider so that
    // the steps past a counter at its limit cannot overflow.
    std::int64_t k1 = 0, k2 = 1;
    int exponent = 0;             // E: tick labels are divided by 10^E
    double divisor = 1;           // 10^E
    std::int64_t intervals() const { return k2 - k1; }
};

// Rounds the bounds to whole steps aiming at `aim` intervals (at least one
// interval results) and chooses the label exponent.
Scale automatic_scale(ScaleBounds bounds, int aim);

// The label for a nonzero exponent: "(Thousands)", "(Millions)",
// otherwise "(Times 10E" E ")".
std::string exponent_label(int exponent);

}  // namespace zel
