#pragma once
// Frozen titles and the split screen: /Worksheet Titles and /Worksheet
// Window on the window blocks. Each request that cannot be met returns
// false, changing nothing beyond what it says; the command then beeps.
#include "sheet/worksheet_settings.h"

namespace zel {

// Titles in the current window. Clear: false when there are none. Vertical
// freezes the columns left of the pointer, Horizontal the rows above it
// (each first clears its own titles); false when the pointer is in the
// first scrolling column (row). Both: Horizontal, then Vertical; false
// when either fails.
bool titles_clear(WorksheetSettings& s);
bool titles_vertical(WorksheetSettings& s);
bool titles_horizontal(WorksheetSettings& s);
bool titles_both(WorksheetSettings& s);

// Splits at the pointer's row (column) of a screen width x height: the
// second window becomes a copy of the first below (right of) it; false
// when already split, when the pointer is in the window's first scrolling
// row (column), or when no room would be left for the second window.
bool window_split_horizontal(WorksheetSettings& s, int screen_width, int screen_height);
bool window_split_vertical(WorksheetSettings& s, int screen_width, int screen_height);
// Ends the split: the first window over the whole screen, current. False
// when the screen is not split.
bool window_clear(WorksheetSettings& s, int screen_width, int screen_height);

}  // namespace zel
