#include "formula/functions_trig.h"

#include <bit>
#include <cstdint>

#include "formula/functions_handlers.h"
#include "formula/functions_math.h"
#include "sheet/number_stack.h"

namespace zel::functions {

namespace {

constexpr int kBias = WorkingValue::kBias;
constexpr WorkingValue kOne = constant(1.0);

// The sine of f * pi/4, f from 0 to 1: f * (s0 + s1 f^2 + ... + s6 f^12).
constexpr WorkingValue kSin[] = {
    constant(0.7853981633974483),       constant(-0.08074551218828052),   constant(0.002490394570188736),
    constant(-0.00003657620415845569),  constant(0.000000313361621661904), constant(-0.000000001757149292755),
    constant(0.000000000006877100349),
};
// The cosine of f * pi/4: c0 + c1 f^2 + ... + c6 f^12; c4 is given by its bits.
constexpr WorkingValue kCos[] = {
    constant(0.9999999999999999),       constant(-0.3084251375340372),      constant(0.015854344243734567),
    constant(-0.00032599188645404),     WorkingValue::from_bits(0x3ECE1F4FAE0F3ECCULL),
    constant(-0.00000002460945716614),  constant(1.1363812696999999E-10),
};

// @ATAN: atan(x) = x + x g P(g) / Q(g) for |x| below 2 - sqrt(3), g = x^2.
constexpr WorkingValue kAtanP[] = {  // p3, p2, p1, p0
    constant(-0.8375829936815006), constant(-8.494624035132068), constant(-20.50585519586165),
    constant(-13.688768894191925),
};
constexpr WorkingValue kAtanQ[] = {  // q3, q2, q1, q0 (the leading coefficient is 1)
    constant(15.024001160028575), constant(59.57843614259734), constant(86.15734959713023),
    constant(41.06630668257578),
};
constexpr WorkingValue kTwoMinusSqrt3 = constant(0.2679491924311227);
constexpr WorkingValue kSqrt3 = constant(1.7320508075688772);
// What R grows by for N = 0..3.
constexpr WorkingValue kAtanOffset[] = {
    WorkingValue::zero(), constant(0.5235987755982988), constant(1.5707963267948966),
    constant(1.0471975511965976),
};

WorkingValue add(const WorkingValue& a, const WorkingValue& b) { return wv_add(a, b); }
WorkingValue sub(const WorkingValue& a, const WorkingValue& b) { return wv_sub(a, b); }
WorkingValue mul(const WorkingValue& a, const WorkingValue& b) { return wv_mul(a, b); }
WorkingValue div(const WorkingValue& a, const WorkingValue& b) { return wv_div(a, b); }

WorkingValue pi() { return NumberStack::constant(NumberStack::Constant::Pi); }

// c[0] + g (c[1] + g (c[2] + ...)), lowest power first.
template <std::size_t N>
WorkingValue poly_in(const WorkingValue (&c)[N], const WorkingValue& g) {
    WorkingValue r = c[N - 1];
    for (std::size_t i = N - 1; i-- > 0;) r = add(c[i], mul_or_zero(g, r));
    return r;
}

WorkingValue sine_part(const WorkingValue& f) { return mul_or_zero(f, poly_in(kSin, mul_or_zero(f, f))); }
// The polynomial's constant term lies one unit below 1, which fits it best
// near f = 1; at f = 0 exactly (the peaks of the sine: @COS(0), @SIN(@PI/2))
// the cosine is 1 itself, so that @COS(0)=1 holds.
WorkingValue cosine_part(const WorkingValue& f) {
    if (f.is_zero()) return kOne;
    return poly_in(kCos, mul_or_zero(f, f));
}

}  // namespace

WorkingValue sin(const WorkingValue& x) {
    if (x.is_special()) return x;
    const bool negative = x.is_negative();
    const WorkingValue y = div(scale2(abs(x), 2), pi());
    if (y.is_special()) return WorkingValue::err();
    // q, the integer part of y, and f = y - q.
    std::uint32_t q = 0;
    WorkingValue f = y;
    if (!y.is_zero() && y.exponent >= kBias) {
        const int k = y.exponent - kBias;
        if (k >= 16) return WorkingValue::err();
        q = static_cast<std::uint32_t>(y.significand >> (63 - k));
        f = sub(y, WorkingValue::from_int64(q));
    }
    const unsigned octant = (q + (negative ? 4U : 0U)) & 7U;
    const WorkingValue rest = sub(kOne, f);
    switch (octant) {
        case 0: return sine_part(f);
        case 1: return cosine_part(rest);
        case 2: return cosine_part(f);
        case 3: return sine_part(rest);
        case 4: return wv_neg(sine_part(f));
        case 5: return wv_neg(cosine_part(rest));
        case 6: return wv_neg(cosine_part(f));
        default: return wv_neg(sine_part(rest));
    }
}

WorkingValue cos(const WorkingValue& x) { return sin(add(x, scale2(pi(), -1))); }

WorkingValue tan(const WorkingValue& x) { return div(sin(x), cos(x)); }

WorkingValue atan(const WorkingValue& x) {
    if (x.is_special()) return x;
    const bool negative = x.is_negative();
    WorkingValue v = abs(x);
    int n = 0;
    if (wv_compare(v, kOne) >= 0) {
        v = div(kOne, v);
        n = 2;
    }
    if (wv_compare(v, kTwoMinusSqrt3) >= 0) {
        v = div(sub(mul(kSqrt3, v), kOne), add(v, kSqrt3));
        ++n;
    }
    const WorkingValue g = mul_or_zero(v, v);
    WorkingValue p = kAtanP[0];  // Horner's rule, highest power first
    for (int i = 1; i < 4; ++i) p = add(mul_or_zero(p, g), kAtanP[i]);
    WorkingValue q = add(g, kAtanQ[0]);
    for (int i = 1; i < 4; ++i) q = add(mul_or_zero(q, g), kAtanQ[i]);
    WorkingValue r = add(v, div(mul_or_zero(mul_or_zero(v, g), p), q));
    if (n >= 2) r = wv_neg(r);
    r = add(r, kAtanOffset[n]);
    return negative ? wv_neg(r) : r;
}

WorkingValue atan2(const WorkingValue& x, const WorkingValue& y) {
    if (x.is_special()) return x;
    if (y.is_special()) return y;
    const WorkingValue pi_value = pi();
    const WorkingValue half_pi = scale2(pi_value, -1);
    if (x.is_zero()) {
        if (y.is_zero()) return WorkingValue::err();
        return y.is_negative() ? wv_neg(half_pi) : half_pi;
    }
    // y / x beyond the working range at the large end is an angle of pi/2
    // (at the small end it is 0) rather than an error.
    const WorkingValue q = div_or_zero(y, x);
    const WorkingValue a =
        !q.is_special() ? atan(q) : (y.is_negative() != x.is_negative() ? wv_neg(half_pi) : half_pi);
    if (!x.is_negative()) return a;
    return y.is_negative() ? sub(a, pi_value) : add(a, pi_value);
}

WorkingValue asin(const WorkingValue& x) {
    if (x.is_special()) return x;
    if (wv_compare(abs(x), kOne) > 0) return WorkingValue::err();
    return atan2(sqrt(sub(kOne, mul_or_zero(x, x))), x);
}

WorkingValue acos(const WorkingValue& x) {
    if (x.is_special()) return x;
    if (wv_compare(abs(x), kOne) > 0) return WorkingValue::err();
    return atan2(x, sqrt(sub(kOne, mul_or_zero(x, x))));
}

void run_sin(Evaluator& ev, std::uint8_t) { apply1<sin>(ev); }
void run_cos(Evaluator& ev, std::uint8_t) { apply1<cos>(ev); }
void run_tan(Evaluator& ev, std::uint8_t) { apply1<tan>(ev); }
void run_atan2(Evaluator& ev, std::uint8_t) { apply2<atan2>(ev); }
void run_atan(Evaluator& ev, std::uint8_t) { apply1<atan>(ev); }
void run_asin(Evaluator& ev, std::uint8_t) { apply1<asin>(ev); }
void run_acos(Evaluator& ev, std::uint8_t) { apply1<acos>(ev); }

}  // namespace zel::functions
