#pragma once
// /Data Table's engine: what-if tables. Values are put into one or two
// input cells in turn, the worksheet is recalculated for each, and the
// results of formulas are kept in the table as numbers.
#include <cstdint>
#include <functional>

#include "commands/sheet_edit.h"
#include "sheet/number_stack.h"

namespace zel {

enum class TableOutcome : std::uint8_t { Done, TooSmall };

// Runs the table the settings describe (kind 1 or 2; the input cells are
// the top-left cells of their ranges). A table range narrower than two
// columns or two rows is TooSmall, nothing done. Otherwise:
//   - the input cells' contents are set aside, each left a blank with its
//     format;
//   - kind 1, for each row r below the top row: the row's first cell is
//     copied into input cell 1 (values only), the worksheet recalculated,
//     and each top-row cell's value (a label or blank gives 0) stored as a
//     number in row r under it;
//   - kind 2, column by column and within each column row by row: the
//     row's first cell into input cell 1, the column's top cell into input
//     cell 2, recalculated, and the corner cell's value stored in the cell
//     where that row and column meet;
//   - the input cells get their own contents back exactly (kind, format,
//     formula, value) and the worksheet is recalculated once more.
// `poll` runs after each substitution's results are stored; it may raise
// (Ctrl-Break). Whatever ends the table early, an error of a recalculation,
// a protected result cell (error 30), or `poll`, the input cells are put
// back and the worksheet recalculated before the error goes on; results
// stored before it stay.
TableOutcome table_run(const SheetEdit& edit, NumberStack& stack, const TableSettings& table,
                       const std::function<void()>& poll);

}  // namespace zel
