#pragma once
// Returning the worksheet and all its settings to those of a fresh worksheet.
#include <functional>

#include "sheet/default_settings.h"
#include "formula/recalc.h"
#include "screen/screen_writer.h"
#include "sheet/cell_store.h"
#include "sheet/worksheet.h"
#include "sheet/worksheet_settings.h"

namespace zel {

// Fresh settings for a screen of the given size: one window over the whole
// screen, the print settings taken from the defaults, the current graph at
// its reset values (data-label placements at 0).
WorksheetSettings fresh_settings(int screen_width, int screen_height, const DefaultSettings& defaults);

// Parts of other subsystems an erase reaches.
struct EraseHooks {
    std::function<void()> stop_macro;           // a running keyboard macro stops
    std::function<void()> graph_display_clear;  // no stale graph stays on a graphics display
};

struct WorksheetErase {
    Worksheet& sheet;
    const DefaultSettings& defaults;
    ScreenWriter& screen;
    Recalc* recalc = nullptr;  // CALC and CIRC go off through it when given
    EraseHooks hooks;
};

// /Worksheet Erase Yes, and the first step of /File Retrieve: every cell and
// the formula list emptied, the recalculation flags and the CALC and CIRC
// indicators off, the file name empty, a running macro stopped; automatic
// natural recalculation with 1 iteration, synchronised scrolling,
// protection off, the apostrophe prefix; one window at A1 with the General
// format, width 9, every column width 0 and no titles, no split; no range
// names and no named graphs; the current graph, query, sort (the orders
// stay), fill (start 0, step 1, stop 2047), table and distribution settings
// reset; the print settings reset from the defaults; the screen redrawn.
void erase_worksheet(const WorksheetErase& t);

}  // namespace zel
