/*
 * Applies a list statistic to one column of the records that match a criteria range. The handlers
 * at the end differ only in the ListStat they give to one template, which checks and pops the
 * three arguments, lets CriteriaMatch pick the rows and feeds their values to a ListAccumulator.
 */
#include "formula/functions_database.h"

#include <algorithm>

#include "formula/criteria_match.h"
#include "formula/functions_cells.h"
#include "formula/functions_handlers.h"
#include "formula/functions_list.h"
#include "sheet/cell_store.h"

namespace zel::functions {

namespace {

constexpr int kArguments = 3;

template <ListStat Stat>
void database(Evaluator& ev) {
    NumberStack& s = ev.stack();
    // Input range, offset, criteria range (on top).
    if (!s.is_range(2) || s.is_range(1) || !s.is_range(0)) {
        replace_top(s, kArguments, WorkingValue::err());
        return;
    }
    // Popped from the top down, so in the reverse of the order in which they were pushed.
    const NumberStack::PoppedRange criteria = s.pop_range();
    const std::optional<std::int16_t> offset = wv_to_int16(s.pop());
    const NumberStack::PoppedRange input = s.pop_range();
    using Kind = NumberStack::PoppedRange::Kind;
    // The offset counts from 0: an input range with c1 = 1 and c2 = 3 takes 0 to 2, and offset 2
    // reads column 3.
    if (criteria.kind != Kind::Resolved || input.kind != Kind::Resolved || !offset || *offset < 0 ||
        *offset > input.range.c2 - input.range.c1) {
        s.push_err();
        return;
    }
    // The function's own entries stay below the criterion formulas.
    for (int i = 0; i < kArguments; ++i) s.push_zero();

    const CellStore& cells = ev.cells();
    NestedCriterionFormulas formulas(ev);
    const CriteriaMatch match(cells, input.range, criteria.range, formulas);
    const std::uint16_t column = static_cast<std::uint16_t>(input.range.c1 + *offset);
    ListAccumulator acc(Stat);
    // Records past the table's last row are blank: they give nothing.
    const int last = std::min<int>(match.last_record(), cells.rows() - 1);
    // With no record in reach, last is below the first record, the loop does not run and acc gives
    // its result for an empty list.
    for (int row = match.first_record(); row <= last; ++row) {
        if (!match.matches(row)) continue;
        const CellView v = cells.lookup({column, static_cast<std::uint16_t>(row)});
        if (holds_value(v)) acc.add(cell_number(v));  // a blank is skipped, not counted
    }
    // The three zeros give way to the one result.
    replace_top(s, kArguments, acc.result());
}

}  // namespace

void run_dsum(Evaluator& ev, std::uint8_t) { database<ListStat::Sum>(ev); }
void run_davg(Evaluator& ev, std::uint8_t) { database<ListStat::Avg>(ev); }
void run_dcount(Evaluator& ev, std::uint8_t) { database<ListStat::Count>(ev); }
void run_dmin(Evaluator& ev, std::uint8_t) { database<ListStat::Min>(ev); }
void run_dmax(Evaluator& ev, std::uint8_t) { database<ListStat::Max>(ev); }
void run_dvar(Evaluator& ev, std::uint8_t) { database<ListStat::Var>(ev); }
void run_dstd(Evaluator& ev, std::uint8_t) { database<ListStat::Std>(ev); }

}  // namespace zel::functions
