/*
 * Works out loan, annuity and cash-flow results for the formula evaluator. The three closed
 * formulas are functions of working values alone: they pass a special argument through, settle a
 * rate of 0, then combine arithmetic with power. Handlers tie them to the number stack through
 * apply3, while the two that read cells pop their own arguments and give npv or irr a callback
 * that fetches the i-th cash flow. Each handler leaves exactly one result in place of its
 * arguments, on error paths too.
 */
#include "formula/functions_finance.h"

#include <optional>

#include "formula/functions_cells.h"
#include "formula/functions_handlers.h"

namespace zel::functions {

namespace {

constexpr WorkingValue kOne = constant(1.0);

// The first special value of three, counting from the left, or nullptr.
const WorkingValue* first_special(const WorkingValue& a, const WorkingValue& b, const WorkingValue& c) {
    // The pointer refers to a caller's argument, so callers copy the value out at once.
    if (a.is_special()) return &a;
    if (b.is_special()) return &b;
    if (c.is_special()) return &c;
    return nullptr;
}

}  // namespace

WorkingValue pmt(const WorkingValue& principal, const WorkingValue& rate, const WorkingValue& n) {
    if (const WorkingValue* s = first_special(principal, rate, n)) return *s;
    // The general formula would come to 0 / 0 here; 1200 over 12 periods gives 100.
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
    // Payments of 100 at 0.1 over 2 periods: growth is 1.21, and 100 * 0.21 / 0.1 is 210.
    const WorkingValue growth = power(wv_add(kOne, rate), n);
    return wv_div(wv_mul(payment, wv_sub(growth, kOne)), rate);
}

// ---------------------------------------------------------------------------
// Handlers.

namespace {

// The range argument on top of the stack below a value argument: both are
// taken off. Nothing when the value is a range, the top is not a range, or
// the range is a reference to deleted cells.
std::optional<Range> value_and_range(NumberStack& s) {
    // Both shapes are tested before anything is popped. Either way two entries go, so callers must
    // read the value argument beforehand and push one result afterwards.
    const bool shapes_fit = !s.is_range(1) && s.is_range(0);
    if (!shapes_fit) {
        s.drop(2);
        return std::nullopt;
    }
    const NumberStack::PoppedRange r = s.pop_range();
    s.drop();
    if (r.kind != NumberStack::PoppedRange::Kind::Resolved) return std::nullopt;
    return r.range;
}

CellAddr at(int col, int row) { return {static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)}; }

}  // namespace

void run_pmt(Evaluator& ev, std::uint8_t) { apply3<pmt>(ev); }
void run_pv(Evaluator& ev, std::uint8_t) { apply3<pv>(ev); }
void run_fv(Evaluator& ev, std::uint8_t) { apply3<fv>(ev); }

void run_npv(Evaluator& ev, std::uint8_t) {
    NumberStack& s = ev.stack();
    const WorkingValue rate = s.value(1);
    // A special rate is caught before the range is examined: a rate of NA with 5 as the second
    // argument gives NA, not ERR.
    if (!s.is_range(1) && rate.is_special()) {
        replace_top(s, 2, rate);
        return;
    }
    const std::optional<Range> range = value_and_range(s);
    if (!range || (range->c1 != range->c2 && range->r1 != range->r2)) {
        s.push_err();
        return;
    }
    const CellStore& cells = ev.cells();
    const Range r = *range;
    // A single cell counts as a row of one. Corners are inclusive, so rows 2 to 5 give 4 flows.
    const bool along_row = r.r1 == r.r2;
    const std::size_t count = along_row ? r.c2 - r.c1 + 1U : r.r2 - r.r1 + 1U;
    s.push(npv(rate, count, [&](std::size_t i) {
        const int k = static_cast<int>(i);
        return cell_number(cells.lookup(along_row ? at(r.c1 + k, r.r1) : at(r.c1, r.r1 + k)));
    }));
}

void run_irr(Evaluator& ev, std::uint8_t) {
    NumberStack& s = ev.stack();
    // A special guess is left to irr, which tests it only once the range is accepted and has at
    // least 2 cells.
    const WorkingValue guess = s.value(1);
    const std::optional<Range> range = value_and_range(s);
    if (!range) {
        s.push_err();
        return;
    }
    const CellStore& cells = ev.cells();
    const Range r = *range;
    const std::size_t width = r.c2 - r.c1 + 1U;
    const std::size_t count = width * (r.r2 - r.r1 + 1U);
    // irr calls this again in each Newton step. With a width of 3, i = 4 is the second column of
    // the second row.
    s.push(irr(guess, count, [&](std::size_t i) {
        return cell_number(cells.lookup(at(r.c1 + static_cast<int>(i % width), r.r1 + static_cast<int>(i / width))));
    }));
}

}  // namespace zel::functions
