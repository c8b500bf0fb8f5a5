/*
 * Fills a table range with numbers by copying trial values into one or two input cells and
 * recalculating the sheet for each. table_run takes the inputs' contents out through
 * InputCellsAside, then has TableRun copy, recalculate and store, in that order, since a result
 * must come from the recalculation just done. Whether the loop finishes or throws, the inputs go
 * back before the last recalculation. No destructor does this, so a new way out of table_run has
 * to call put_back itself.
 */
#include "data/what_if_table.h"

#include <array>

#include "base/restart.h"
#include "commands/copy_move.h"
#include "formula/functions_cells.h"
#include "sheet/range_ops.h"

namespace zel {

namespace {

CellAddr at(int col, int row) { return {static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)}; }

CellAddr top_left(const Range& r) { return CellAddr{r.c1, r.r1}; }

// The input cells' own contents, out of the way while the table runs.
class InputCellsAside {
public:
    InputCellsAside(CellStore& cells, const CellAddr* inputs, int count) : cells_(cells), count_(count) {
        // Both cells are made addressable before either is emptied, so a failure to grow the table
        // leaves their contents in place.
        for (int i = 0; i < count_; ++i) {
            cells_.make_addressable(inputs[i]);
            at_[static_cast<std::size_t>(i)] = inputs[i];
        }
        for (int i = 0; i < count_; ++i)
            kept_[static_cast<std::size_t>(i)] = cells_.set_aside(at_[static_cast<std::size_t>(i)]);
    }
    InputCellsAside(const InputCellsAside&) = delete;
    InputCellsAside& operator=(const InputCellsAside&) = delete;

    // Last set aside, first put back: two input cells that are one cell get
    // its own contents back, not the blank the second set-aside took.
    void put_back() {
        for (int i = count_; i-- > 0;)
            cells_.put_back(at_[static_cast<std::size_t>(i)], kept_[static_cast<std::size_t>(i)]);
        count_ = 0;
    }

private:
    CellStore& cells_;
    int count_;
    std::array<CellAddr, 2> at_{};
    std::array<CellStore::SetAside, 2> kept_{};
};

class TableRun {
public:
    explicit TableRun(const SheetEdit& edit) : edit_(edit), copier_{edit.sheet, edit.recalc, nullptr, edit.macro_cell} {}

    void substitute(CellAddr from, CellAddr input) {
        copy_block(copier_, Range::cell(from), Range::cell(input), true);
    }
    void recalculate() { edit_.recalc.calc_key(); }
    void store_value_of(CellAddr from, CellAddr to) {
        // The result is stored as a plain number, so later recalculations leave it alone.
        const double v = functions::cell_number(edit_.cells().lookup(from)).to_double();
        edit_.cells().store_double(to, v);
    }

private:
    const SheetEdit& edit_;
    SheetEdit copier_;  // the copies one by one, without WAIT each time
};

}  // namespace

TableOutcome table_run(const SheetEdit& edit, NumberStack& stack, const TableSettings& table,
                       const std::function<void()>& poll) {
    const Range r = ordered(table.range);
    // The first row and column are read, not filled, so at least two of each are needed.
    if (r.c2 - r.c1 < 1 || r.r2 - r.r1 < 1) return TableOutcome::TooSmall;
    edit.show_wait();
    stack.reset();
    const CellAddr inputs[2] = {top_left(table.input1), top_left(table.input2)};
    const int count = table.kind == 2 ? 2 : 1;
    InputCellsAside aside(edit.cells(), inputs, count);
    TableRun run(edit);
    try {
        if (count == 1) {
            // One recalculation serves a whole row: a range of 4 rows and 3 columns takes 3 for
            // its 6 results.
            for (int row = r.r1 + 1; row <= r.r2; ++row) {
                run.substitute(at(r.c1, row), inputs[0]);
                run.recalculate();
                for (int col = r.c1 + 1; col <= r.c2; ++col) run.store_value_of(at(col, r.r1), at(col, row));
                if (poll) poll();
            }
        } else {
            for (int col = r.c1 + 1; col <= r.c2; ++col)
                for (int row = r.r1 + 1; row <= r.r2; ++row) {
                    // Each result needs its own recalculation, 6 for the same 4 by 3 range. If
                    // both inputs are one cell, the column's value is copied last and stays.
                    run.substitute(at(r.c1, row), inputs[0]);
                    run.substitute(at(col, r.r1), inputs[1]);
                    run.recalculate();
                    run.store_value_of(at(r.c1, r.r1), at(col, row));
                    if (poll) poll();
                }
        }
    } catch (...) {
        aside.put_back();
        try {
            run.recalculate();
        } catch (const Restart&) {
            // The error that ended the table is the one reported.
        }
        // The inner handler has ended by now, so this passes on the first exception, not a Restart
        // from the recalculation.
        throw;
    }
    aside.put_back();
    run.recalculate();
    edit.mark_redraw();
    return TableOutcome::Done;
}

}  // namespace zel
