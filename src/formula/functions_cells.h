#pragma once
// How the functions read cells: the value a cell has inside a formula, as a
// working value, without going through the number stack.
#include "sheet/cell_store.h"
#include "sheet/number.h"

namespace zel::functions {

// An integer or number cell gives its value (ERR and NA included), a
// formula cell its stored value; blank, label and other cells, and cells
// outside the table, give 0.
inline WorkingValue cell_number(const CellView& cell) {
    switch (cell.kind()) {
        case CellKind::Integer: return WorkingValue::from_int64(cell.integer());
        case CellKind::Number: return WorkingValue::from_double(cell.number());
        case CellKind::Formula: return WorkingValue::from_double(cell.formula().value());
        default: return WorkingValue::zero();
    }
}

// Whether a cell of a range gives a value to the list and database
// functions: labels, numbers and formulas do; blank cells (and the unused
// kinds, which have no contents) are skipped.
bool holds_value(const CellView& cell);

// The text of a label after its prefix character ("" for other kinds).
std::string_view label_text(const CellView& cell);

}  // namespace zel::functions
