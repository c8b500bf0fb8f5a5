/*
 * Works out what a worksheet window shows and where, from the fields of its window block. Most
 * results rest on columns_shown, which count_columns derives from the left column, the titles, the
 * column widths and the window width, so code that changes one of these recounts before it relies
 * on the number. Scrolling to the pointer, synchronising, fitting to a screen and restoring a
 * saved place all change the blocks in place. Fitting sets the window sizes first, then bounds the
 * fields against them and counts the columns last.
 */
#include "sheet/window_view.h"

#include <algorithm>

namespace zel {

namespace {

// More visible columns than this are never counted, whatever a damaged
// window block says (a window is at most a screen wide).
constexpr int kMaxCountedColumns = 1024;

// Column widths a window block may hold, and the width that replaces 0.
constexpr int kMaxWidth = 72;
constexpr int kDefaultWidth = 9;

void clamp_pointer(WindowBlock& w) {
    if (w.cursor_column >= kColumns) w.cursor_column = kColumns - 1;
    if (w.cursor_row >= kRows) w.cursor_row = kRows - 1;
}

// One window's fields brought inside the worksheet.
void bound_window(WindowBlock& w) {
    w.cursor_column = std::min<std::uint16_t>(w.cursor_column, kColumns - 1);
    w.cursor_row = std::min<std::uint16_t>(w.cursor_row, kRows - 1);
    w.left_column = std::min<std::uint16_t>(w.left_column, kColumns - 1);
    w.top_row = std::min<std::uint16_t>(w.top_row, kRows - 1);
    // Zero is replaced here because a width entry of 0 falls back to the global width, and the
    // title loop below adds those widths up. Zero entries in widths stay 0 and keep that meaning.
    if (w.global_width == 0) w.global_width = kDefaultWidth;
    w.global_width = std::min<std::uint8_t>(w.global_width, kMaxWidth);
    for (std::uint8_t& width : w.widths) width = std::min<std::uint8_t>(width, kMaxWidth);
    w.first_title_column = std::min<std::uint16_t>(w.first_title_column, kColumns - 1);
    // The first title column is bounded before the count, so the subtraction gives at least 1 and
    // each title column indexes inside widths. With a first title column of 250, at most 256 - 250
    // = 6 titles remain.
    w.title_columns = std::min<std::uint16_t>(w.title_columns, kColumns - w.first_title_column);
    w.first_title_row = std::min<std::uint16_t>(w.first_title_row, kRows - 1);
    w.title_rows = std::min<std::uint16_t>(w.title_rows, kRows - w.first_title_row);
    // Titles from a larger screen leave room for at least one scrolling row
    // and part of one scrolling column, so that the pointer can be shown.
    w.title_rows = std::min<std::uint16_t>(w.title_rows, w.rows_shown > 0 ? w.rows_shown - 1 : 0);
    int title_width = 0;
    // Keeps only the titles that end before the window's right edge. With a window width of 72 and
    // titles 30 wide, the sums are 30, 60 and 90; the third reaches the edge at i = 2, so two
    // titles stay and 12 characters are left for scrolling columns.
    for (int i = 0; i < w.title_columns; ++i) {
        title_width += w.width_of(w.first_title_column + i);
        if (title_width >= w.window_width) {
            w.title_columns = static_cast<std::uint16_t>(i);
            break;
        }
    }
}

}  // namespace

int column_width(const WindowBlock& w, int col) {
    int width = (col >= 0 && col < kColumns && w.widths[static_cast<std::size_t>(col)] != 0)
                    ? w.widths[static_cast<std::size_t>(col)]
                    : w.global_width;
    // A block that has not been through bound_window can have a global width of 0; counting it as
    // 1 makes each column take up room.
    return width > 0 ? width : 1;
}

int visible_column(const WindowBlock& w, int i) {
    return i < w.title_columns ? w.first_title_column + i : w.left_column + (i - w.title_columns);
}

int visible_row(const WindowBlock& w, int i) {
    return i < w.title_rows ? w.first_title_row + i : w.top_row + (i - w.title_rows);
}

int scrolling_columns(const WindowBlock& w) {
    // The subtraction is done in int because a block may hold more titles than shown columns,
    // which would wrap in unsigned arithmetic.
    return std::max(1, static_cast<int>(w.columns_shown) - static_cast<int>(w.title_columns));
}

int scrolling_rows(const WindowBlock& w) {
    return std::max(1, static_cast<int>(w.rows_shown) - static_cast<int>(w.title_rows));
}

bool column_in_scrolling_part(const WindowBlock& w, int col) {
    return col >= w.left_column && col < w.left_column + scrolling_columns(w);
}

bool row_in_scrolling_part(const WindowBlock& w, int row) {
    return row >= w.top_row && row < w.top_row + scrolling_rows(w);
}

void count_columns(WindowBlock& w) {
    int total = 0, n = 0;
    // Takes columns in visible order, titles first, until the next one would cross the edge: a
    // width of 72 holds eight columns of 9. The limit on n ends the loop for very wide windows.
    while (n < kMaxCountedColumns) {
        const int width = column_width(w, visible_column(w, n));
        if (total + width > w.window_width) break;
        total += width;
        ++n;
    }
    // At least one scrolling column, clipped at the window edge if need be.
    if (n <= w.title_columns) n = std::min<int>(w.title_columns + 1, 0xFFFF);
    w.columns_shown = static_cast<std::uint16_t>(n);
}

bool make_pointer_visible(WindowBlock& w) {
    clamp_pointer(w);
    bool changed = false;
    const int r = w.cursor_row, c = w.cursor_column;
    const int rows = scrolling_rows(w);
    if (r < w.top_row) {
        w.top_row = static_cast<std::uint16_t>(r);
        changed = true;
    } else if (r >= w.top_row + rows) {
        // Puts the pointer on the last scrolling row. With r = 30 and 20 rows, the top becomes 11
        // and rows 11 to 30 are shown.
        w.top_row = static_cast<std::uint16_t>(r - rows + 1);
        changed = true;
    }
    // The stored count may be out of date, and the test for the right edge below depends on it.
    // Rows need no such step, as they all take one line.
    count_columns(w);
    if (c < w.left_column) {
        w.left_column = static_cast<std::uint16_t>(c);
        count_columns(w);
        changed = true;
    } else if (c >= w.left_column + scrolling_columns(w)) {
        // The smallest left column that still shows c: c becomes the
        // rightmost scrolling column. Any left column up to the old one
        // leaves c out, so the search stops above it.
        const int old_left = w.left_column;
        // Column widths vary, so the answer is found by trial: start with c leftmost, then step
        // left while c stays visible. With widths of 9, a window width of 72, no titles, an old
        // left of 0 and c = 10, the search goes from 10 down to 2, where only 2 to 9 fit, and
        // steps back to 3.
        w.left_column = static_cast<std::uint16_t>(c);
        count_columns(w);
        while (w.left_column - 1 > old_left) {
            w.left_column = static_cast<std::uint16_t>(w.left_column - 1);
            count_columns(w);
            if (!column_in_scrolling_part(w, c)) {
                w.left_column = static_cast<std::uint16_t>(w.left_column + 1);
                // The count still belongs to the rejected left column, so it is taken again for
                // the one kept.
                count_columns(w);
                break;
            }
        }
        changed = true;
    }
    return changed;
}

bool synchronise_windows(WorksheetSettings& s) {
    if (!s.scroll_sync) return false;
    WindowBlock& cur = s.window();
    WindowBlock& other = s.windows[s.current_window == 0 ? 1 : 0];
    if (s.split == WindowSplit::Horizontal) {
        // Compared before the assignment, which would make the two equal. Moving only the other
        // window's pointer column does not count as a change.
        const bool changed = other.left_column != cur.left_column;
        other.left_column = cur.left_column;
        other.cursor_column = cur.cursor_column;
        count_columns(other);
        return changed;
    }
    if (s.split == WindowSplit::Vertical) {
        // Allows for different title counts so that the same row stands at the same height in both
        // windows. If the current window has top row 10 and two title rows and the other has none,
        // the other starts at 8, and both show row 10 at visible index 2.
        const int top = std::max(0, cur.top_row + other.title_rows - cur.title_rows);
        const auto t = static_cast<std::uint16_t>(std::min(top, kRows - 1));
        const bool changed = other.top_row != t;
        other.top_row = t;
        other.cursor_row = cur.cursor_row;
        return changed;
    }
    return false;
}

int first_movable_column(const WindowBlock& w, bool pointing) {
    if (pointing || w.title_columns == 0) return 0;
    const int end = w.first_title_column + w.title_columns;
    // With titles in columns 0 and 1, end is 2: a left column of 2 or more gives 2, while a left
    // column of 1 gives 0, since a title column is then also in the scrolling part. The min covers
    // titles that reach the last column.
    return end <= w.left_column ? std::min(end, kColumns - 1) : 0;
}

int first_movable_row(const WindowBlock& w, bool pointing) {
    if (pointing || w.title_rows == 0) return 0;
    const int end = w.first_title_row + w.title_rows;
    return end <= w.top_row ? std::min(end, kRows - 1) : 0;
}

int visible_column_x(const WindowBlock& w, int i) {
    int x = w.screen_left;
    for (int k = 0; k < i; ++k) x += column_width(w, visible_column(w, k));
    return x;
}

std::optional<CellSpan> cell_screen_position(const WindowBlock& w, CellAddr a) {
    int i = -1, j = -1;
    if (column_in_scrolling_part(w, a.col))
        i = w.title_columns + (a.col - w.left_column);
    else if (a.col >= w.first_title_column && a.col < w.first_title_column + w.title_columns)
        i = a.col - w.first_title_column;
    if (row_in_scrolling_part(w, a.row))
        j = w.title_rows + (a.row - w.top_row);
    else if (a.row >= w.first_title_row && a.row < w.first_title_row + w.title_rows)
        j = a.row - w.first_title_row;
    // The scrolling part counts as at least one column and row even when the block shows none, so
    // the indexes are still checked against the shown counts.
    if (i < 0 || j < 0 || i >= w.columns_shown || j >= w.rows_shown) return std::nullopt;
    CellSpan span;
    span.column = visible_column_x(w, i);
    span.line = w.screen_top + j;
    const int right = w.screen_left + w.window_width;
    span.width = column_width(w, a.col);
    // A column 20 wide that starts at 70 with the right edge at 76 has 6 visible characters. A
    // start beyond the edge gives 0, not a negative number.
    span.visible = std::clamp(right - span.column, 0, span.width);
    return span;
}

void reset_window_layout(WorksheetSettings& s, int screen_width, int screen_height) {
    WindowBlock& w = s.windows[0];
    w.screen_left = kRowNumberWidth;
    w.screen_top = kPanelLines + 1;
    // An 80 by 25 screen gives 20 rows and 72 characters.
    w.rows_shown = static_cast<std::uint16_t>(std::max(1, screen_height - 5));
    w.window_width = static_cast<std::uint16_t>(std::max(1, screen_width - 8));
    count_columns(w);
    s.current_window = 0;
    s.split = WindowSplit::None;
}

void fit_windows_to_screen(WorksheetSettings& s, int screen_width, int screen_height) {
    WindowBlock& a = s.windows[0];
    WindowBlock& b = s.windows[1];
    const int full_width = std::max(screen_width - 8, 1);
    const int full_rows = std::max(screen_height - 5, 1);
    // A split survives only if both parts are non-empty and fill the screen exactly: on 80 by 25,
    // widths of 30 and 42 pass (30 + 42 + 8), as do 10 and 9 rows (10 + 9 + 6).
    const bool vertical = s.split == WindowSplit::Vertical && a.window_width >= 1 && b.window_width >= 1 &&
                          a.window_width + b.window_width + 8 == screen_width;
    const bool horizontal = s.split == WindowSplit::Horizontal && a.rows_shown >= 1 && b.rows_shown >= 1 &&
                            a.rows_shown + b.rows_shown + 6 == screen_height;
    if (!vertical && !horizontal) {
        s.split = WindowSplit::None;
        s.current_window = 0;
    }
    for (WindowBlock& w : s.windows) {
        w.screen_left = 4;
        w.screen_top = 4;
        if (!vertical) w.window_width = static_cast<std::uint16_t>(full_width);
        if (!horizontal) w.rows_shown = static_cast<std::uint16_t>(full_rows);
    }
    if (vertical) b.screen_left = static_cast<std::uint16_t>(a.window_width + 8);
    if (horizontal) b.screen_top = static_cast<std::uint16_t>(screen_height - 1 - b.rows_shown);
    // Must follow the sizing above, because bound_window trims titles against rows_shown and
    // window_width.
    for (WindowBlock& w : s.windows) {
        bound_window(w);
        count_columns(w);
    }
    // A split that was kept has not had its current window checked, and window() uses this number
    // as an index.
    if (s.current_window != 0 && s.current_window != 1) s.current_window = 0;
}

void fit_windows_to_resized_screen(WorksheetSettings& s, int screen_width, int screen_height) {
    WindowBlock& a = s.windows[0];
    WindowBlock& b = s.windows[1];
    // The first window's share of `total` when the second needs `least`.
    auto first_share = [](int first, int total, int least) {
        // With a total of 72, a first share of 70 and a need of 9, the first is cut to 63 and the
        // second gets 9. The need is capped at half the total; callers pass a total of at least 2,
        // so that cap is never below 1.
        return std::clamp(first, 1, std::max(total - std::clamp(least, 1, total / 2), 1));
    };
    if (s.split == WindowSplit::Vertical) {
        const int total = screen_width - 8;  // both cell areas
        if (total >= 2) {
            const int first = first_share(a.window_width, total, std::max<int>(b.global_width, 1));
            a.window_width = static_cast<std::uint16_t>(first);
            b.window_width = static_cast<std::uint16_t>(total - first);
        }
    } else if (s.split == WindowSplit::Horizontal) {
        const int total = screen_height - 6;  // both windows' rows
        if (total >= 2) {
            const int first = first_share(a.rows_shown, total, 1);
            a.rows_shown = static_cast<std::uint16_t>(first);
            b.rows_shown = static_cast<std::uint16_t>(total - first);
        }
    }
    // The new sizes add up to the screen, so the split passes the check there. When the total was
    // below 2 the sizes were left alone, cannot add up, and the split is removed.
    fit_windows_to_screen(s, screen_width, screen_height);
}

PointerPlace PointerPlace::of(const WorksheetSettings& s) {
    const WindowBlock& w = s.window();
    return PointerPlace{s.current_window, w.cursor_column, w.cursor_row, w.left_column, w.top_row};
}

bool PointerPlace::restore(WorksheetSettings& s) const {
    // Evaluated before anything is written. A different current window decides it at once;
    // otherwise the scroll positions of the same window are compared.
    const bool changed = s.current_window != window || s.window().left_column != left || s.window().top_row != top;
    s.current_window = window;
    // window() follows current_window, so this has to come after that is set, or the saved place
    // would go into the wrong block.
    WindowBlock& w = s.window();
    w.cursor_column = column;
    w.cursor_row = row;
    w.left_column = left;
    w.top_row = top;
    // The column count is not part of the saved place, so it is derived again from the restored
    // left column.
    count_columns(w);
    return changed;
}

}  // namespace zel
