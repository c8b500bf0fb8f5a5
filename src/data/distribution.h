#pragma once
// /Data Distribution's engine: how many values of a range fall into each
// interval of a column of bins.
#include "commands/sheet_edit.h"
#include "sheet/number_stack.h"

namespace zel {

// The frequency column is the one right of the bins' first column, over the
// bins' rows and one row more. Its cells are set to 0 (integer cells), then
// every cell of the values range inside the cell table, column by column,
// is counted in the row of the first bin from the top whose value is at
// least its value (an empty, blank or label cell, bin or value, counts as
// 0), or in the extra row below the bins when no bin is. Counts stay
// integer cells up to 32767 and become number cells above. A frequency
// column or extra row beyond IV2048 is error 5 "Worksheet full" before
// anything changes; a protected frequency cell with protection enabled is
// error 30.
void distribution_run(const SheetEdit& edit, NumberStack& stack, Range values, Range bins);

}  // namespace zel
