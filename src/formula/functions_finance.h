#pragma once
// The financial functions on working values: @PMT, @PV, @FV, and the cores
// of @NPV and @IRR over a sequence of cash flows.
//
// Powers of (1 + rate) follow the power operator (an integral period count
// up to 32767 by repeated squaring, otherwise exp and ln, which need
// 1 + rate above 0). ERR and NA among the arguments: the first special one
// counting from the left is the result.
#include <cstddef>
#include <cstdint>

#include "formula/functions_math.h"
#include "sheet/number.h"

namespace zel {
class Evaluator;
}

namespace zel::functions {

// principal * rate / (1 - (1 + rate)^-n); principal / n for a rate of 0.
WorkingValue pmt(const WorkingValue& principal, const WorkingValue& rate, const WorkingValue& n);
// payment * (1 - (1 + rate)^-n) / rate; ERR for a rate of 0.
WorkingValue pv(const WorkingValue& payment, const WorkingValue& rate, const WorkingValue& n);
// payment * ((1 + rate)^n - 1) / rate; ERR for a rate of 0.
WorkingValue fv(const WorkingValue& payment, const WorkingValue& rate, const WorkingValue& n);

// a1 d + a2 d^2 + ... + ak d^k with d = 1 / (1 + rate), the powers of d
// formed by repeated multiplication; value(i) gives a(i + 1). The rate
// must not be special (the caller has dealt with it).
template <class Values>
WorkingValue npv(const WorkingValue& rate, std::size_t count, Values&& value) {
    const WorkingValue d = wv_div(constant(1.0), wv_add(constant(1.0), rate));
    WorkingValue sum = WorkingValue::zero();
    WorkingValue dk = d;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) dk = wv_mul(dk, d);
        sum = wv_add(sum, wv_mul(value(i), dk));
    }
    return sum;
}

// The rate at which c1 x^(n-1) + c2 x^(n-2) + ... + cn is zero, x = 1 + rate,
// by at most 20 Newton steps from x = 1 + guess (f and f' by Horner's rule);
// value(i) gives c(i + 1). The result is x' - 1 for the first step that
// moves x by less than 1E-07; ERR after 20 steps without that, and ERR for
// fewer than 2 values. A special value met on the way (a cell holding ERR
// or NA, a zero derivative) ends the iteration with that value.
template <class Values>
WorkingValue irr(const WorkingValue& guess, std::size_t count, Values&& value) {
    constexpr int kMaxSteps = 20;
    const WorkingValue tolerance = constant(0.0000001);
    if (count < 2) return WorkingValue::err();
    if (guess.is_special()) return guess;
    WorkingValue x = wv_add(constant(1.0), guess);
    for (int step = 0; step < kMaxSteps; ++step) {
        WorkingValue f = value(0);
        WorkingValue df = WorkingValue::zero();
        for (std::size_t i = 1; i < count; ++i) {
            df = wv_add(wv_mul(df, x), f);
            f = wv_add(wv_mul(f, x), value(i));
        }
        const WorkingValue next = wv_sub(x, wv_div(f, df));
        if (next.is_special()) return next;
        if (wv_compare(abs(wv_sub(next, x)), tolerance) < 0) return wv_sub(next, constant(1.0));
        x = next;
    }
    return WorkingValue::err();
}

// --- evaluator handlers: the opcode table's slots --------------------------
void run_pmt(Evaluator& ev, std::uint8_t opcode);  // 56 @PMT(principal, rate, n)
void run_pv(Evaluator& ev, std::uint8_t opcode);   // 57 @PV(payment, rate, n)
void run_fv(Evaluator& ev, std::uint8_t opcode);   // 58 @FV(payment, rate, n)
// 86 @NPV(rate, range): a special rate is the result; a rate that is a
// range, a second argument that is not, a reference to deleted cells or a
// range of more than one row and one column gives ERR. The cells are read
// along the row or down the column, blank and label cells as 0.
void run_npv(Evaluator& ev, std::uint8_t opcode);
// 89 @IRR(guess, range): ERR unless the guess is a value and the second
// argument a range (not deleted); the cells are taken row by row.
void run_irr(Evaluator& ev, std::uint8_t opcode);

}  // namespace zel::functions
