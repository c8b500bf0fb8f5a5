#include "formula/functions_finance.h"

namespace zel::functions {

namespace {

constexpr WorkingValue kOne = constant(1.0);

// The first special value of three, counting from the left, or nullptr.
const WorkingValue* first_special(const WorkingValue& a, const WorkingValue& b, const WorkingValue& c) {
    if (a.is_special()) return &a;
    if (b.is_special()) return &b;
    if (c.is_special()) return &c;
    return nullptr;
}

}  // namespace

WorkingValue pmt(const WorkingValue& principal, const WorkingValue& rate, const WorkingValue& n) {
    if (const WorkingValue* s = first_special(principal, rate, n)) return *s;
    if (rate.is_zero()) return wv_div(principal, n);
    const WorkingValue discount = power(wv_add(kOne, rate), wv_neg(n));
    return wv_div(wv_mul(principal, rate), wv_sub(kOne, discount));
}

WorkingValue pv(const WorkingValue& payment, const WorkingValue& rate, const WorkingValue& n) {
    if (const WorkingValue* s = first_special(payment, rate, n)) return *s;
    if (rate.is_zero()) return WorkingValue::err();
    const WorkingValue discount = power(wv_add(kOne, rate), wv_neg(n));
    return wv_div(wv_mul(payment, wv_sub(kOne, discount)), rate);
}

WorkingValue fv(const WorkingValue& payment, const WorkingValue& rate, const WorkingValue& n) {
    if (const WorkingValue* s = first_special(payment, rate, n)) return *s;
    if (rate.is_zero()) return WorkingValue::err();
    const WorkingValue growth = power(wv_add(kOne, rate), n);
    return wv_div(wv_mul(payment, wv_sub(growth, kOne)), rate);
}

}  // namespace zel::functions
