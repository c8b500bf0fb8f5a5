/*
 * Computes sums, averages, counts, extremes, variances and deviations over a formula's argument
 * list in one pass. list_walk pops the arguments and feeds plain values and the cells of ranges to
 * a ListAccumulator, whose result is pushed once the last argument is off the stack. The
 * accumulator keeps a running value, a count and, for variance and deviation, a sum of squares.
 * Both ways of adding to it mark it as started, which governs how a minimum or maximum takes the
 * next value.
 */
#include "formula/functions_list.h"

#include "formula/functions_cells.h"
#include "formula/functions_handlers.h"
#include "formula/functions_math.h"
#include "sheet/cell_store.h"

namespace zel::functions {

namespace {

// The smaller (larger) of the accumulator and a value; the accumulator's
// special value wins, then the value's.
WorkingValue smaller(const WorkingValue& acc, const WorkingValue& v) {
    // Both tests come before the comparison, so wv_compare sees numbers only, and an ERR or NA in
    // the accumulator stays there to the end.
    if (acc.is_special()) return acc;
    if (v.is_special()) return v;
    return wv_compare(v, acc) < 0 ? v : acc;
}

WorkingValue larger(const WorkingValue& acc, const WorkingValue& v) {
    if (acc.is_special()) return acc;
    if (v.is_special()) return v;
    return wv_compare(v, acc) > 0 ? v : acc;
}

// The Min and Max start values are placeholders: the first add replaces them, and result() gives
// ERR while nothing is counted.
WorkingValue start_value(ListStat stat) {
    switch (stat) {
        case ListStat::Min: return NumberStack::constant(NumberStack::Constant::Largest);
        case ListStat::Max: return NumberStack::constant(NumberStack::Constant::NegLargest);
        default: return WorkingValue::zero();
    }
}

template <ListStat Stat>
void list_walk(Evaluator& ev) {
    NumberStack& s = ev.stack();
    CellStore& cells = ev.cells();
    // The argument count comes from the formula code, not the stack; the loop must take off
    // exactly this many entries.
    const int n = ev.read_byte();
    ListAccumulator acc(Stat);
    for (int k = 0; k < n; ++k) {
        if (!s.is_range(0)) {
            acc.add(s.pop());
            continue;
        }
        const NumberStack::PoppedRange r = s.pop_range();
        if (r.kind != NumberStack::PoppedRange::Kind::Resolved) {
            acc.add_deleted();
            // The walk goes on, so that the remaining arguments still leave the stack before the
            // result is pushed.
            continue;
        }
        cells.range_for_each(r.range, WalkOrder::ByColumn, [&](CellAddr, const CellView& c) {
            // This test keeps blank cells out of the count: for @AVG, a 4, a label and a blank
            // give (4 + 0) / 2 = 2.
            if (holds_value(c)) acc.add(cell_number(c));
        });
    }
    s.push(acc.result());
}

}  // namespace

ListAccumulator::ListAccumulator(ListStat stat) : stat_(stat), acc_(start_value(stat)) {}

void ListAccumulator::add(const WorkingValue& v) {
    ++count_;
    const bool started = started_;
    started_ = true;
    switch (stat_) {
        // A special value is counted like any other and does not make the count special.
        case ListStat::Count: break;
        // The first value replaces the start value, so that values beyond
        // its magnitude (2^1023 and more) are taken as they are.
        case ListStat::Min: acc_ = started ? smaller(acc_, v) : v; break;
        case ListStat::Max: acc_ = started ? larger(acc_, v) : v; break;
        case ListStat::Var:
        case ListStat::Std:
            squares_ = wv_add(squares_, wv_mul(v, v));
            acc_ = wv_add(acc_, v);
            break;
        default: acc_ = wv_add(acc_, v); break;
    }
}

void ListAccumulator::add_deleted() {
    invalid_ = true;
    // Without this, the next add would replace the ERR: @MIN of 5 and a deleted range takes the
    // range first, and would then end as 5.
    started_ = true;
    const WorkingValue err = WorkingValue::err();
    switch (stat_) {
        case ListStat::Count: break;
        case ListStat::Min: acc_ = smaller(acc_, err); break;
        case ListStat::Max: acc_ = larger(acc_, err); break;
        case ListStat::Var:
        case ListStat::Std:
            squares_ = wv_add(squares_, err);
            acc_ = wv_add(acc_, err);
            break;
        default: acc_ = wv_add(acc_, err); break;
    }
}

WorkingValue ListAccumulator::result() const {
    const WorkingValue n = WorkingValue::from_int64(count_);
    switch (stat_) {
        case ListStat::Sum: return acc_;
        // An empty list needs no test of its own, as dividing by a count of 0 gives ERR.
        case ListStat::Avg: return wv_div(acc_, n);
        case ListStat::Count: return invalid_ ? WorkingValue::err() : n;
        case ListStat::Min:
        case ListStat::Max: return count_ == 0 ? WorkingValue::err() : acc_;
        default: break;
    }
    if (count_ == 0) return WorkingValue::err();
    const WorkingValue mean = wv_div(as_stored(acc_), n);
    // For 1, 2 and 3 the sums are 6 and 14, the mean is 2, and 14 / 3 - 4 leaves about 0.667.
    WorkingValue var = wv_sub(wv_div(as_stored(squares_), n), wv_mul(mean, mean));
    // Equal values can leave the difference a unit or two below zero
    // (@VAR(0.1,0.1,0.1) is -2.2E-18 by it): a variance is never negative,
    // and a deviation of such values is 0, not ERR.
    if (var.is_negative()) var = WorkingValue::zero();
    return stat_ == ListStat::Var ? var : sqrt(var);
}

void run_sum(Evaluator& ev, std::uint8_t) { list_walk<ListStat::Sum>(ev); }
void run_avg(Evaluator& ev, std::uint8_t) { list_walk<ListStat::Avg>(ev); }
void run_count(Evaluator& ev, std::uint8_t) { list_walk<ListStat::Count>(ev); }
void run_min(Evaluator& ev, std::uint8_t) { list_walk<ListStat::Min>(ev); }
void run_max(Evaluator& ev, std::uint8_t) { list_walk<ListStat::Max>(ev); }
void run_var(Evaluator& ev, std::uint8_t) { list_walk<ListStat::Var>(ev); }
void run_std(Evaluator& ev, std::uint8_t) { list_walk<ListStat::Std>(ev); }

}  // namespace zel::functions
