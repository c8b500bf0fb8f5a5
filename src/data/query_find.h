#pragma once
// /Data Query Find: FIND mode, in which the cell pointer walks from one
// matching record of the input range to the next.
#include "ui/pointer.h"

namespace zel {

// Finds the first matching record below the field names and shows it: the
// pointer on its row in the current field column, the record's cells within
// the input range's columns highlighted, the window scrolled so that the
// row shows half a window below the top when it was out of view. Keys:
// DOWN / UP the next / previous matching record (beep when there is none),
// HOME the first record row and END the input range's last row whether
// they match or not, LEFT / RIGHT the field column within the input range
// (beep at its edges), Enter or Esc the end; any other key beeps. At the
// end, also when an error ends it, the pointer and the window's scroll
// position are as they were before. False, with nothing shown, when the
// input or criterion range is unset (or has lost a corner) or no record
// matches (the caller
// beeps).
bool query_find(SheetContext& context);

}  // namespace zel
