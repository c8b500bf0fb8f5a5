#pragma once
// What the engines that change cells work on: the worksheet, its
// recalculation, the screen (for WAIT and the redraw mark; null in tests
// that have none) and the running keyboard macro's current cell, which
// moving, inserting and deleting cells adjust like any reference.
#include <functional>

#include "formula/recalc.h"
#include "screen/screen_writer.h"
#include "sheet/worksheet.h"

namespace zel {

struct SheetEdit {
    Worksheet& sheet;
    Recalc& recalc;
    ScreenWriter* screen = nullptr;
    // The running macro's current cell, or null when no macro runs.
    std::function<CellAddr*()> macro_cell;

    CellStore& cells() const { return sheet.cells; }
    WorksheetSettings& settings() const { return sheet.settings; }
    CellAddr* running_macro_cell() const { return macro_cell ? macro_cell() : nullptr; }
    void show_wait() const {
        if (screen) screen->show_wait();
    }
    void mark_redraw() const {
        if (screen) screen->mark_for_redraw();
    }
};

}  // namespace zel
