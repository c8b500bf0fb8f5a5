#pragma once
// Storing the number on top of the number stack into a cell: as an integer
// cell when it is a small integer, else as a number cell.
#include "sheet/cell_store.h"
#include "sheet/number_stack.h"

namespace zel {

void cell_store_number(CellStore& cells, NumberStack& numbers, CellAddr at);

}  // namespace zel
