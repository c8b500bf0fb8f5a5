#pragma once
// Small rules about ranges, said once for every layer above the sheet.
#include <algorithm>

#include "sheet/cell_types.h"

namespace zel {

// Whether the cell lies in the range (corners in order, both included).
constexpr bool range_holds(const Range& r, CellAddr a) {
    return a.col >= r.c1 && a.col <= r.c2 && a.row >= r.r1 && a.row <= r.r2;
}

// The range with its corners put in order: top-left first, bottom-right
// second. Every word is taken as it is, an unset or deleted one included
// (callers that must keep such a corner check for it first).
constexpr Range ordered(const Range& r) {
    return {std::min(r.c1, r.c2), std::min(r.r1, r.r2), std::max(r.c1, r.c2), std::max(r.r1, r.r2)};
}

}  // namespace zel
