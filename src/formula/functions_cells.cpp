#include "formula/functions_cells.h"

namespace zel::functions {

WorkingValue cell_number(const CellView& cell) {
    switch (cell.kind()) {
        case CellKind::Integer: return WorkingValue::from_int64(cell.integer());
        case CellKind::Number: return WorkingValue::from_double(cell.number());
        case CellKind::Formula: return WorkingValue::from_double(cell.formula().value());
        default: return WorkingValue::zero();
    }
}

std::string_view label_text(const CellView& cell) {
    const std::string_view text = cell.label();
    return text.empty() ? text : text.substr(1);
}

}  // namespace zel::functions
