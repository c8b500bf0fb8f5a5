#include "data/query_records.h"

#include <optional>

#include "base/restart.h"
#include "commands/copy_move.h"
#include "data/row_sort.h"
#include "data/settings_range.h"
#include "formula/criteria_match.h"

namespace zel {

namespace {

CellAddr at(int col, int row) { return {static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)}; }

// The engines' edit without the screen: the copy and move engines would
// otherwise show WAIT and mark the screen once per cell.
SheetEdit quiet(const SheetEdit& edit) { return SheetEdit{edit.sheet, edit.recalc, nullptr, edit.macro_cell}; }

// Step 1 of Extract: the output area emptied, default formats with the
// protection bits kept. Cells beyond the cell table are empty already.
void clear_output_area(CellStore& cells, const Range& area) {
    cells.range_for_each(area, WalkOrder::ByColumn, [&](CellAddr a, const CellView&) {
        cells.clear(a);
        const CellEntryRef e = cells.entry(a);
        e.set_format(static_cast<std::uint8_t>((e.format() & fmt::kProtected) | fmt::kDefaultLow));
    });
}

// Whether output row `out_row` holds, pair by pair, what record row `row` holds.
bool same_fields(const CellStore& cells, const FieldTable& fields, int row, int out_row) {
    for (const FieldTable::Pair& p : fields)
        if (compare_key_cells(cells.lookup(at(p.input_column, row)), cells.lookup(at(p.other_column, out_row))) != 0)
            return false;
    return true;
}

// Error 30 when deleting the record in `row` would clear a protected cell:
// every cell of the row is overwritten when rows move up (a cell beyond the
// table is created protected); a last record clears only cells in the table.
void check_record_unprotected(const CellStore& cells, const Range& input, int row, bool rows_move) {
    if (!cells.protection()) return;
    for (int c = input.c1; c <= input.c2; ++c) {
        const CellAddr a = at(c, row);
        if (!rows_move && !cells.inside(a)) continue;
        if (fmt::is_protected(cells.format_at(a))) raise_error(Error::ProtectedCell);
    }
}

}  // namespace

QueryOutcome query_extract(const SheetEdit& edit, NumberStack& stack, bool unique) {
    CellStore& cells = edit.cells();
    const QuerySettings q = edit.settings().query;
    if (!range_usable(q.input) || !range_usable(q.criterion) || !range_usable(q.output)) return QueryOutcome::Unset;
    StandaloneCriterionFormulas formulas(stack, cells);
    const std::optional<CriteriaMatch> match = query_prepare(cells, q.input, q.criterion, formulas);
    if (!match) return QueryOutcome::Unset;

    edit.show_wait();
    edit.recalc.mark_changed();
    edit.mark_redraw();
    const int out_last = q.output.r1 == q.output.r2 ? kRows - 1 : q.output.r2;
    if (q.output.r1 < out_last)
        clear_output_area(cells, Range{q.output.c1, static_cast<std::uint16_t>(q.output.r1 + 1), q.output.c2,
                                       static_cast<std::uint16_t>(out_last)});
    const FieldTable fields = FieldTable::build(cells, q.input, q.output);

    const SheetEdit copier = quiet(edit);
    const int first_out = q.output.r1 + 1;
    int next_out = first_out;
    for (int row = match->first_record(); row <= match->last_record(); ++row) {
        if (!match->matches(row)) continue;
        if (next_out > out_last) raise_error(Error::TooManyRecords);
        if (unique) {
            bool seen = false;
            for (int r = first_out; r < next_out && !seen; ++r) seen = same_fields(cells, fields, row, r);
            if (seen) continue;
        }
        for (const FieldTable::Pair& p : fields)
            copy_block(copier, Range::cell(at(p.input_column, row)), Range::cell(at(p.other_column, next_out)), true);
        ++next_out;
    }
    return QueryOutcome::Done;
}

QueryOutcome query_delete(const SheetEdit& edit, NumberStack& stack) {
    CellStore& cells = edit.cells();
    QuerySettings& q = edit.settings().query;
    if (!range_usable(q.input) || !range_usable(q.criterion)) return QueryOutcome::Unset;
    StandaloneCriterionFormulas formulas(stack, cells);
    const std::optional<CriteriaMatch> match = query_prepare(cells, q.input, q.criterion, formulas);
    if (!match) return QueryOutcome::Unset;

    edit.show_wait();
    edit.recalc.mark_changed();
    const SheetEdit mover = quiet(edit);
    int row = match->first_record();
    while (row <= q.input.r2) {
        if (!match->matches(row)) {
            ++row;
            continue;
        }
        const bool rows_move = row < q.input.r2;
        check_record_unprotected(cells, q.input, row, rows_move);
        if (rows_move) {
            move_block(mover, Range{q.input.c1, static_cast<std::uint16_t>(row + 1), q.input.c2, q.input.r2},
                       at(q.input.c1, row), false);
            --q.input.r2;
        } else {
            --q.input.r2;
            for (int c = q.input.c1; c <= q.input.c2; ++c)
                if (cells.inside(at(c, row))) cells.clear(at(c, row));
        }
    }
    edit.mark_redraw();
    return QueryOutcome::Done;
}

}  // namespace zel
