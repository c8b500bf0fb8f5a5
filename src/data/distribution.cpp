/*
 * Counts values into bins directly in the worksheet: the frequency column is zeroed, then each
 * value's cell is read, raised by one and stored again.
 */
#include "data/distribution.h"

#include <cstdint>

#include "base/restart.h"
#include "commands/copy_move.h"
#include "formula/functions_cells.h"
#include "sheet/range_ops.h"

namespace zel {

namespace {

CellAddr at(int col, int row) { return {static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)}; }

// One more in a frequency cell.
void count_in(CellStore& cells, CellAddr a) {
    // The range test comes first, as converting a double too large for int is undefined.
    const double n = functions::cell_number(cells.lookup(a)).to_double() + 1;
    if (n >= -32767 && n <= 32767 && n == static_cast<double>(static_cast<int>(n)))
        cells.store_integer(a, static_cast<std::int16_t>(n));
    else
        cells.store_double(a, n);
}

}  // namespace

void distribution_run(const SheetEdit& edit, NumberStack& stack, Range values, Range bins) {
    values = ordered(values);
    bins = ordered(bins);
    const int column = bins.c1 + 1, extra_row = bins.r2 + 1;
    if (column >= kColumns || extra_row >= kRows) raise_error(Error::WorksheetFull);
    CellStore& cells = edit.cells();
    edit.show_wait();
    stack.reset();
    // Includes the extra row; count_in adds to whatever a cell holds, so old contents would
    // distort the counts.
    for (int r = bins.r1; r <= extra_row; ++r) cells.store_integer(at(column, r), 0);

    cells.range_for_each(values, WalkOrder::ByColumn, [&](CellAddr, const CellView& v) {
        const WorkingValue x = functions::cell_number(v);
        // With bins 10 and 20, a value of 10 counts in the first row, 15 in the second and 25 in
        // the extra row.
        int row = extra_row;
        for (int b = bins.r1; b <= bins.r2; ++b)
            if (wv_compare(functions::cell_number(cells.lookup(at(bins.c1, b))), x) >= 0) {
                row = b;
                break;
            }
        count_in(cells, at(column, row));
    });
    edit.recalc.mark_changed();
    edit.mark_redraw();
}

}  // namespace zel
