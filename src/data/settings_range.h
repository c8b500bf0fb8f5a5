#pragma once
// Whether a settings range can be worked on. Deleting the rows or columns
// that hold one corner of a settings range deletes that corner (its words
// become 65535, and the range keeps it as its second corner); such a range,
// like an unset one, names no cells, and a command that needs it beeps.
#include "sheet/cell_types.h"

namespace zel {

inline bool range_usable(const Range& r) { return r.c1 != kUnset && r.c2 != kUnset; }

}  // namespace zel
