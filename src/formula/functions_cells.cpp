/*
 * Decides which cells of a range count and takes the prefix character off label text.
 */
#include "formula/functions_cells.h"

namespace zel::functions {

bool holds_value(const CellView& cell) {
    switch (cell.kind()) {
        case CellKind::Label:
        case CellKind::Integer:
        case CellKind::Number:
        case CellKind::Formula: return true;
        default: return false;
    }
}

std::string_view label_text(const CellView& cell) {
    const std::string_view text = cell.label();
    // substr(1) would throw on an empty text.
    return text.empty() ? text : text.substr(1);
}

}  // namespace zel::functions
