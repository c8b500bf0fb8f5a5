#pragma once
// Go: the print range through the pages, as displayed (in vertical strips,
// each preceded by the border rows at its start and at the top of every
// page) or as a listing of cell entries.
#include "print/page_writer.h"
#include "sheet/cell_store.h"
#include "sheet/range_names.h"
#include "sheet/window_block.h"
#include "sheet/worksheet_settings.h"

namespace zel {

// What is printed: the cells, the window whose column widths and global
// format they are shown with, and the range names formulas show.
struct PrintSource {
    const CellStore& cells;
    const WindowBlock& window;
    const RangeNames* names;
};

// Prints the settings' print range (nothing when it is unset). Stops early
// when the output is aborted. The setup string is the caller's.
void print_range(PageWriter& pages, const PrintSource& source, const PrintSettings& settings);

}  // namespace zel
