#include "formula/functions_math.h"

#include "formula/functions_handlers.h"

namespace zel::functions {

namespace {

constexpr int kBias = WorkingValue::kBias;

constexpr WorkingValue kZero = WorkingValue::zero();
constexpr WorkingValue kHalf = constant(0.5);
constexpr WorkingValue kOne = constant(1.0);
constexpr WorkingValue kTen = constant(10.0);
constexpr WorkingValue kSqrtHalf = constant(0.7071067811865475);
// @SQRT's factor for an odd power of two: the square root of one half to the
// working precision. Its double, 0.7071067811865475, lies 0.57 units of its
// last place low, enough to leave the roots of exact squares such as 1, 4
// and 16 one unit below them.
constexpr WorkingValue kSqrtHalfWorking{0, WorkingValue::kBias - 1, 0xB504F333F9DE6484ULL};

// @SQRT's first guess, y = a + b * m: the doubles just below 0.41731 and
// 0.59016.
constexpr WorkingValue kSqrtA = constant(0.41730999999999996);
constexpr WorkingValue kSqrtB = constant(0.5901599999999999);

// @LN: ln x = z + z w A(w) / B(w) + k c2 + k c1, with c1 + c2 = ln 2.
constexpr WorkingValue kLnA2 = constant(-0.7895611288749125);
constexpr WorkingValue kLnA1 = constant(16.383943563021532);
constexpr WorkingValue kLnA0 = constant(-64.12494342374558);
constexpr WorkingValue kLnB2 = constant(-35.66797773903464);
constexpr WorkingValue kLnB1 = constant(312.0322209192453);
constexpr WorkingValue kLnB0 = constant(-769.4993210849487);
constexpr WorkingValue kLn2Low = constant(-0.00021219444005469057);
constexpr WorkingValue kLn2High = constant(0.693359375);
constexpr WorkingValue kLog10E = constant(0.4342944819032518);

// @EXP: e^x = (0.5 + P / (Q - P)) * 2^(k + 1), r = x - k ln 2.
constexpr WorkingValue kExpLimit = constant(709.089565712824);
constexpr WorkingValue kLog2E = constant(1.4426950408889634);
constexpr WorkingValue kLn2 = constant(0.6931471805599453);
constexpr WorkingValue kExpP0 = constant(0.24999999999999997);
constexpr WorkingValue kExpP1 = constant(0.006943600015117928);
constexpr WorkingValue kExpP2 = constant(0.000016520330026827912);
constexpr WorkingValue kExpQ1 = constant(0.055553866696900114);
constexpr WorkingValue kExpQ2 = constant(0.0004958628849054413);

WorkingValue add(const WorkingValue& a, const WorkingValue& b) { return wv_add(a, b); }
WorkingValue sub(const WorkingValue& a, const WorkingValue& b) { return wv_sub(a, b); }
WorkingValue mul(const WorkingValue& a, const WorkingValue& b) { return wv_mul(a, b); }
WorkingValue div(const WorkingValue& a, const WorkingValue& b) { return wv_div(a, b); }

// Whether the magnitude of a (a nonzero number) is 2^p or more.
bool at_least_pow2(const WorkingValue& a, int p) { return a.exponent >= kBias + p; }

// The same value with the exponent set so that it lies from 0.5 to below 1;
// e receives the power of two taken out (x = m * 2^e).
WorkingValue split_half_to_one(const WorkingValue& x, int& e) {
    e = x.exponent - (kBias - 1);
    WorkingValue m = x;
    m.exponent = kBias - 1;
    return m;
}

}  // namespace

WorkingValue scale2(const WorkingValue& x, int n) {
    if (x.is_special() || x.significand == 0) return x;
    const int e = x.exponent + n;
    if (e >= WorkingValue::kSpecialExponent || e < 0) return WorkingValue::err();
    WorkingValue r = x;
    r.exponent = static_cast<std::uint16_t>(e);
    return r;
}

WorkingValue mul_or_zero(const WorkingValue& a, const WorkingValue& b) {
    const WorkingValue r = wv_mul(a, b);
    // Beyond the range at the small end: the exponents add up below the bias.
    if (r.is_special() && !a.is_special() && !b.is_special() && a.exponent + b.exponent < 2 * kBias) return kZero;
    return r;
}

WorkingValue div_or_zero(const WorkingValue& a, const WorkingValue& b) {
    const WorkingValue r = wv_div(a, b);
    if (r.is_special() && !a.is_special() && !b.is_special() && !b.is_zero() && a.exponent < b.exponent)
        return kZero;
    return r;
}

WorkingValue abs(const WorkingValue& x) {
    if (x.is_special()) return x;
    WorkingValue v = x;
    v.sign = 0;
    return v;
}

WorkingValue int_part(const WorkingValue& x) {
    if (x.is_special() || x.significand == 0) return x;
    if (at_least_pow2(x, 64)) return x;
    const WorkingValue v = at_least_pow2(x, 52) ? x : wv_nudge(x);
    if (v.is_special()) return v;
    if (v.exponent < kBias) return kZero;
    const int k = v.exponent - kBias;  // 0..63: the magnitude lies in [2^k, 2^(k+1))
    WorkingValue r = v;
    if (k < 63) r.significand &= ~((1ULL << (63 - k)) - 1);
    return r;
}

WorkingValue round(const WorkingValue& x, const WorkingValue& n) {
    if (x.is_special()) return x;
    if (n.is_special()) return n;
    // The places as an integer (nudged, truncated) must lie from -15 to 15;
    // a magnitude of 32768 to 65535 is out of that span too, not the 16-bit
    // word of a small negative count.
    const auto magnitude = wv_truncated_magnitude(n, 16);
    if (!magnitude || *magnitude > 15) return WorkingValue::err();
    const int places = n.is_negative() ? -static_cast<int>(*magnitude) : static_cast<int>(*magnitude);
    const WorkingValue scale = wv_pow_int(kTen, places);
    WorkingValue y = mul(x, scale);
    y = y.is_negative() ? sub(y, kHalf) : add(y, kHalf);
    if (!y.is_special() && !at_least_pow2(y, 52)) y = wv_nudge_bit(y, kHalfUnitBit);
    return div(int_part(y), scale);
}

WorkingValue mod(const WorkingValue& x, const WorkingValue& y) {
    if (x.is_special()) return x;
    if (y.is_special()) return y;
    if (y.is_zero()) return WorkingValue::err();
    return sub(x, mul(y, int_part(div(x, y))));
}

WorkingValue sqrt(const WorkingValue& x) {
    if (x.is_special() || x.is_zero()) return x;
    if (x.is_negative()) return WorkingValue::err();
    int e = 0;
    const WorkingValue m = split_half_to_one(x, e);
    WorkingValue y = add(kSqrtA, mul(kSqrtB, m));
    for (int i = 0; i < 4; ++i) y = scale2(add(y, div(m, y)), -1);
    if (e % 2 != 0) {
        ++e;
        y = mul(y, kSqrtHalfWorking);
    }
    return scale2(y, e / 2);
}

WorkingValue ln(const WorkingValue& x) {
    if (x.is_special()) return x;
    if (x.is_zero() || x.is_negative()) return WorkingValue::err();
    int k = 0;
    const WorkingValue f = split_half_to_one(x, k);
    WorkingValue z;
    if (wv_compare(f, kSqrtHalf) < 0) {
        --k;
        const WorkingValue num = sub(f, kHalf);
        z = div(num, add(scale2(num, -1), kHalf));
    } else {
        z = div(sub(f, kOne), add(scale2(f, -1), kHalf));
    }
    const WorkingValue w = mul(z, z);
    const WorkingValue a = add(mul(add(mul(kLnA2, w), kLnA1), w), kLnA0);
    const WorkingValue b = add(mul(add(mul(add(w, kLnB2), w), kLnB1), w), kLnB0);
    WorkingValue r = add(z, div(mul(mul(z, w), a), b));
    const WorkingValue kk = WorkingValue::from_int64(k);
    r = add(r, mul(kk, kLn2Low));
    return add(r, mul(kk, kLn2High));
}

WorkingValue log10(const WorkingValue& x) { return mul(ln(x), kLog10E); }

WorkingValue exp(const WorkingValue& x) {
    if (x.is_special()) return x;
    if (x.is_zero()) return kOne;
    if (!x.is_negative() && wv_compare(x, kExpLimit) >= 0) return WorkingValue::err();
    if (x.is_negative() && wv_compare(x, wv_neg(kExpLimit)) < 0) return kZero;
    // |x| < 709.09, so k lies within -1023 .. 1023.
    const int k = wv_round_to_int16(mul(x, kLog2E)).value_or(0);
    const WorkingValue r = sub(x, mul(WorkingValue::from_int64(k), kLn2));
    const WorkingValue w = mul_or_zero(r, r);
    const WorkingValue p = mul_or_zero(r, add(kExpP0, mul_or_zero(w, add(kExpP1, mul_or_zero(w, kExpP2)))));
    const WorkingValue q = add(kHalf, mul_or_zero(w, add(kExpQ1, mul_or_zero(w, kExpQ2))));
    const WorkingValue e = add(kHalf, div(p, sub(q, p)));
    // Just above the lower limit the result can fall below 2^-1023; it is
    // then too small for a double and is 0, like every smaller result.
    if (!e.is_special() && e.exponent + k + 1 < 0) return kZero;
    return scale2(e, k + 1);
}

WorkingValue power(const WorkingValue& x, const WorkingValue& y) {
    if (x.is_special()) return x;
    if (y.is_special()) return y;
    std::int16_t n = 0;
    if (wv_is_small_int(y, &n)) return wv_pow_int(x, n);
    if (x.is_zero()) return kZero;
    if (x.is_negative()) return WorkingValue::err();
    return exp(mul(y, ln(x)));
}

WorkingValue rand_next(std::uint32_t& seed) {
    seed = seed * 2997924581U + 633536009U;
    return scale2(WorkingValue::from_int64(seed), -32);
}

// ---------------------------------------------------------------------------
// Handlers.

void run_na(Evaluator& ev, std::uint8_t) { ev.stack().push_na(); }
void run_err(Evaluator& ev, std::uint8_t) { ev.stack().push_err(); }
void run_abs(Evaluator& ev, std::uint8_t) { apply1<abs>(ev); }
void run_int(Evaluator& ev, std::uint8_t) { apply1<int_part>(ev); }
void run_sqrt(Evaluator& ev, std::uint8_t) { apply1<sqrt>(ev); }
void run_log(Evaluator& ev, std::uint8_t) { apply1<log10>(ev); }
void run_ln(Evaluator& ev, std::uint8_t) { apply1<ln>(ev); }
void run_pi(Evaluator& ev, std::uint8_t) { ev.stack().push_constant(NumberStack::Constant::Pi); }
void run_exp(Evaluator& ev, std::uint8_t) { apply1<exp>(ev); }
void run_mod(Evaluator& ev, std::uint8_t) { apply2<mod>(ev); }
void run_round(Evaluator& ev, std::uint8_t) { apply2<round>(ev); }

void run_choose(Evaluator& ev, std::uint8_t) {
    NumberStack& s = ev.stack();
    const int n = ev.read_byte();  // i and the k + 1 choices
    if (n == 0) {                  // only damaged code has no index
        s.push_err();
        return;
    }
    const WorkingValue i = s.value(n - 1);
    WorkingValue result = i;
    if (!i.is_special()) {
        const auto index = wv_to_int16(i);
        // A failed conversion, a negative word (32768 and more included) or
        // an index past the last choice.
        result = (!index || *index < 0 || *index > n - 2) ? WorkingValue::err() : s.value(n - 2 - *index);
    }
    s.drop(n - 1);
    s.set(0, result);
}

void run_isna(Evaluator& ev, std::uint8_t) {
    NumberStack& s = ev.stack();
    s.set(0, WorkingValue::from_int64(s.value(0).special() == Special::Na ? 1 : 0));
}

void run_iserr(Evaluator& ev, std::uint8_t) {
    NumberStack& s = ev.stack();
    s.set(0, WorkingValue::from_int64(s.value(0).special() == Special::Err ? 1 : 0));
}

void run_false(Evaluator& ev, std::uint8_t) { ev.stack().push_zero(); }
void run_true(Evaluator& ev, std::uint8_t) { ev.stack().push_int16(1); }

void run_rand(Evaluator& ev, std::uint8_t) {
    NumberStack& s = ev.stack();
    s.push(rand_next(s.rand_seed));
}

void run_if(Evaluator& ev, std::uint8_t) {
    NumberStack& s = ev.stack();
    const WorkingValue c = s.value(2);
    const WorkingValue r = c.is_special() ? c : as_stored(c.is_zero() ? s.value(0) : s.value(1));
    s.drop(2);
    s.set(0, r);
}

}  // namespace zel::functions
