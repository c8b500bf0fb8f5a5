#pragma once
// The lines a range prints as: vertical strips of its columns, each line
// the border columns and then the strip's columns, every cell showing what
// it shows on the screen; and the one-entry-per-line listing of cells.
#include <optional>
#include <string>
#include <vector>

#include "print/page_format.h"
#include "sheet/cell_store.h"
#include "sheet/range_names.h"
#include "sheet/window_block.h"

namespace zel {

// A range as printing takes it: unset (or with a corner unset) is nothing;
// otherwise its corners put in order and held inside A1..IV2048.
std::optional<Range> print_range_of(const Range& r);

// Where the columns of one strip's lines go.
struct StripLayout {
    struct Column {
        int col = 0;    // worksheet column
        int x = 0;      // its first character on the line
        int width = 0;  // its width in the window
    };
    std::vector<Column> columns;  // the border columns, then the strip's
    int last_printed = -1;        // the strip's last column
    int limit = 0;                // a label runs on over blank cells up to here
};

// Lays out the strip that starts at column `first`: from the left margin
// the border columns (`borders`: their first and last column, when set),
// then the columns from `first` to `last`, each with its width in the
// window, until one would end beyond the right margin; the strip's first
// column is always printed.
StripLayout lay_out_strip(const WindowBlock& window, const PageFormat& format, std::optional<Range> borders, int first,
                          int last);

// The line of one worksheet row in a strip: each non-blank cell's text as
// the screen shows it at its column, a label running on over blank cells
// up to the next filled cell or the layout's limit. Without trailing blanks.
std::string strip_line(const CellStore& cells, const WindowBlock& window, const RangeNames* names,
                       const StripLayout& layout, int row);

// The Cell-Formulas line of a cell: from the left margin, the cell's
// entry as the control panel shows it (address, format, U, contents).
std::string formula_line(const CellStore& cells, const RangeNames* names, CellAddr a, int left_margin);

}  // namespace zel
