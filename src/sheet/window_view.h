#pragma once
// The geometry of a worksheet window: which worksheet columns and rows it
// shows where, how many columns fit, keeping the cell pointer in view, and
// keeping a second window in step with the first. Pure calculations on the
// window blocks; drawing is redisplay's.
//
// Visible column i of a window shows worksheet column first_title_column + i
// while i < title_columns, and left_column + (i - title_columns) after the
// frozen titles; rows likewise. A window scrolled past IV or row 2048 shows
// columns or rows that do not exist: they take the global width and are
// drawn empty.
//
// Window blocks can come from a worksheet file, so every function here
// accepts any field values: widths of 0 count as 1, counts are bounded, and
// nothing loops without end or indexes outside the 256 column widths.
#include <optional>

#include "sheet/window_block.h"
#include "sheet/cell_types.h"
#include "sheet/worksheet_settings.h"

namespace zel {

// Lines and columns of the screen layout.
inline constexpr int kPanelLines = 3;       // control panel: lines 0 to 2
inline constexpr int kRowNumberWidth = 4;   // the row-number border left of the cells

// Width of column `col` in this window (at least 1; the global width for a
// column beyond IV).
int column_width(const WindowBlock& w, int col);

// The worksheet column or row that visible index i shows.
int visible_column(const WindowBlock& w, int i);
int visible_row(const WindowBlock& w, int i);

// Columns and rows of the scrolling part (right of and below the titles);
// at least 1 whatever the block holds.
int scrolling_columns(const WindowBlock& w);
int scrolling_rows(const WindowBlock& w);

// Whether a column or row is shown in the scrolling part.
bool column_in_scrolling_part(const WindowBlock& w, int col);
bool row_in_scrolling_part(const WindowBlock& w, int row);

// Recounts columns_shown: the whole columns that fit in window_width, and
// one more (clipped) when only the title columns fit.
void count_columns(WindowBlock& w);

// Scrolls the window so that its cell pointer is shown. True when the left
// column or top row changed (the screen then needs redrawing).
bool make_pointer_visible(WindowBlock& w);

// With a split screen and synchronised scrolling, brings the other window
// in step with the current one. True when its left column or top row changed.
bool synchronise_windows(WorksheetSettings& s);

// The column and row the pointer cannot go above or left of outside POINT
// mode: the first one after the frozen titles, while the scrolling part
// starts at or after it; otherwise 0. In POINT mode both are 0.
int first_movable_column(const WindowBlock& w, bool pointing);
int first_movable_row(const WindowBlock& w, bool pointing);

// A cell's place on the screen in a window.
struct CellSpan {
    int column = 0;   // screen column of the cell's first character
    int line = 0;     // screen line
    int width = 0;    // the column's width
    int visible = 0;  // characters of it inside the window (0 for the clipped
                      // column that starts at the window's right edge)
};

// Where the window shows the cell (its scrolling-part place when it shows
// it twice, in titles and below them), or nothing when it is not among the
// columns and rows shown.
std::optional<CellSpan> cell_screen_position(const WindowBlock& w, CellAddr a);

// Screen column of visible column i (its first character) and its full width.
int visible_column_x(const WindowBlock& w, int i);

// The unsplit layout for a screen of W x H: window 1 at screen column and
// line 4, H - 5 rows and W - 8 characters, current, no split; its columns
// counted. Window 2 is left as it is.
void reset_window_layout(WorksheetSettings& s, int screen_width, int screen_height);

// Fits both window blocks to a screen of W x H (after they were read from
// a worksheet file, which may come from a screen of another size): a split
// whose sizes do not add up to the screen is removed, the placement on the
// screen follows the split, and every position, title and width is brought
// inside the worksheet and the window; columns_shown is recounted.
void fit_windows_to_screen(WorksheetSettings& settings, int screen_width, int screen_height);

// Fits both window blocks to the new size of a screen that was resized
// while they were shown: as fit_windows_to_screen, except that a split is
// kept. The first window (above or left) keeps its rows or width while the
// second still gets at least one row (at least its global width, or half
// the width); otherwise the first gives up what the second needs. The
// second takes the rest. Titles that still fit are kept.
void fit_windows_to_resized_screen(WorksheetSettings& settings, int screen_width, int screen_height);

// The pointer, the current window and its scroll position, kept while
// the pointer wanders (pointing, Find) and put back when it ends.
struct PointerPlace {
    int window = 0;
    std::uint16_t column = 0, row = 0, left = 0, top = 0;

    static PointerPlace of(const WorksheetSettings& s);
    // Puts it back; true when the window shown changed.
    bool restore(WorksheetSettings& s) const;
};

}  // namespace zel
