#pragma once
// How the functions read cells: the value a cell has inside a formula, as a
// working value, without going through the number stack.
#include "sheet/cell_store.h"
#include "sheet/number.h"

namespace zel::functions {

// An integer or number cell gives its value (ERR and NA included), a
// formula cell its stored value; blank, label and other cells, and cells
// outside the table, give 0.
WorkingValue cell_number(const CellView& cell);

// The text of a label after its prefix character ("" for other kinds).
std::string_view label_text(const CellView& cell);

}  // namespace zel::functions
