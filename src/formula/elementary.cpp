/*
 * Computes logarithms and exponentials by shrinking the argument to a narrow interval, evaluating
 * a quotient of polynomials there and putting the power of two back. Every step goes through the
 * working arithmetic.
 */
#include "formula/elementary.h"

namespace zel {

namespace {

WorkingValue k(double d) { return WorkingValue::from_double(d); }
WorkingValue add(const WorkingValue& a, const WorkingValue& b) { return wv_add(a, b); }
WorkingValue sub(const WorkingValue& a, const WorkingValue& b) { return wv_sub(a, b); }
WorkingValue mul(const WorkingValue& a, const WorkingValue& b) { return wv_mul(a, b); }
WorkingValue div(const WorkingValue& a, const WorkingValue& b) { return wv_div(a, b); }

}  // namespace

WorkingValue wv_scale2(const WorkingValue& x, int n) {
    if (x.is_special() || x.is_zero()) return x;
    // The sum is formed in int, so a result out of range is seen before it is narrowed to 16 bits.
    const int e = x.exponent + n;
    if (e >= WorkingValue::kSpecialExponent || e < 0) return WorkingValue::err();
    WorkingValue r = x;
    r.exponent = static_cast<std::uint16_t>(e);
    return r;
}

WorkingValue wv_ln(const WorkingValue& x) {
    if (x.is_special()) return x;
    if (x.is_zero() || x.is_negative()) return WorkingValue::err();
    // x = f * 2^n with f from 0.5 to below 1.
    int n = x.exponent - 1022;
    WorkingValue f = x;
    f.exponent = 1022;
    const WorkingValue half = k(0.5);
    WorkingValue z;
    if (wv_compare(f, k(0.7071067811865475)) < 0) {
        --n;
        const WorkingValue num = sub(f, half);
        z = div(num, add(mul(num, half), half));
    } else {
        z = div(sub(f, k(1.0)), add(mul(f, half), half));
    }
    const WorkingValue w = mul(z, z);
    const WorkingValue a = sub(mul(add(mul(k(-0.7895611288749125), w), k(16.383943563021532)), w),
                               k(64.12494342374558));
    const WorkingValue b = sub(mul(add(mul(sub(w, k(35.66797773903464)), w), k(312.0322209192453)), w),
                               k(769.4993210849487));
    WorkingValue r = add(z, div(mul(mul(z, w), a), b));
    const WorkingValue kn = WorkingValue::from_int64(n);
    // The logarithm of 2 is split in two. The large part, 355/512, has few bits, so its product
    // with n is exact; the small correction goes in first.
    r = add(r, mul(kn, k(-0.00021219444005469057)));
    return add(r, mul(kn, k(0.693359375)));
}

WorkingValue wv_exp(const WorkingValue& x) {
    if (x.is_special()) return x;
    if (x.is_zero()) return k(1.0);
    const WorkingValue limit = k(709.089565712824);
    if (!x.is_negative() && wv_compare(x, limit) >= 0) return WorkingValue::err();
    if (x.is_negative() && wv_compare(x, wv_neg(limit)) < 0) return WorkingValue::zero();
    const auto n = wv_round_to_int16(mul(x, k(1.4426950408889634)));
    if (!n) return WorkingValue::err();  // cannot happen within the limits above
    const WorkingValue r = sub(x, mul(WorkingValue::from_int64(*n), k(0.6931471805599453)));
    const WorkingValue w = mul(r, r);
    const WorkingValue p =
        mul(r, add(k(0.24999999999999997), mul(w, add(k(0.006943600015117928), mul(w, k(0.000016520330026827912))))));
    const WorkingValue q = add(k(0.5), mul(w, add(k(0.055553866696900114), mul(w, k(0.0004958628849054413)))));
    // This is half of e^r, which is why the scaling uses n + 1: for x = 1, n is 1, r about 0.307
    // and e about 0.680, and four times that is 2.718.
    const WorkingValue e = add(k(0.5), div(p, sub(q, p)));
    return wv_scale2(e, *n + 1);
}

}  // namespace zel
