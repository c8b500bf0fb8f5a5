/*
 * Sets and removes frozen titles and splits the screen in two, purely by arithmetic on the window
 * blocks in the settings. Nothing is drawn here: the functions return whether the command could be
 * done, and the caller redraws. Column counts are stored in the block, so a change to its columns
 * or width is followed by a recount, while row counts are set directly. A false result does not
 * promise that the block is unchanged.
 */
#include "commands/window_commands.h"

#include <algorithm>

#include "screen/redisplay.h"
#include "sheet/window_view.h"

namespace zel {

namespace {

void clear_column_titles(WindowBlock& w) {
    // The scrolling part moves back by the number of titles, so it fills the space they took. With
    // 2 title columns and the left column at 10 it restarts at 8; the limit stops it at column A.
    w.left_column = static_cast<std::uint16_t>(std::max(0, w.left_column - w.title_columns));
    w.title_columns = 0;
    count_columns(w);
}

void clear_row_titles(WindowBlock& w) {
    w.top_row = static_cast<std::uint16_t>(std::max(0, w.top_row - w.title_rows));
    w.title_rows = 0;
}

// Before a split the pointer's window is the first one.
WindowBlock& first_window(WorksheetSettings& s) {
    // With no split in force only one block counts, and the split code builds on block 0. The
    // current block is copied there, and what block 0 held is lost.
    if (s.current_window != 0) {
        s.windows[0] = s.windows[1];
        s.current_window = 0;
    }
    return s.windows[0];
}

}  // namespace

bool titles_clear(WorksheetSettings& s) {
    WindowBlock& w = s.window();
    if (w.title_columns == 0 && w.title_rows == 0) return false;
    clear_column_titles(w);
    clear_row_titles(w);
    return true;
}

bool titles_vertical(WorksheetSettings& s) {
    WindowBlock& w = s.window();
    // Old titles go first, because that moves the left column back and the new ones are measured
    // from there. With titles in columns 0 and 1, left column 2 and the pointer in column 4, the
    // left column returns to 0 and 4 title columns result. If the pointer is then not right of the
    // left column, the old titles are gone all the same.
    clear_column_titles(w);
    if (w.cursor_column <= w.left_column) return false;
    w.first_title_column = w.left_column;
    w.title_columns = static_cast<std::uint16_t>(w.cursor_column - w.left_column);
    w.left_column = w.cursor_column;
    count_columns(w);
    return true;
}

bool titles_horizontal(WorksheetSettings& s) {
    WindowBlock& w = s.window();
    clear_row_titles(w);
    if (w.cursor_row <= w.top_row) return false;
    w.first_title_row = w.top_row;
    w.title_rows = static_cast<std::uint16_t>(w.cursor_row - w.top_row);
    w.top_row = w.cursor_row;
    return true;
}

bool titles_both(WorksheetSettings& s) {
    // Both calls are made before the results are combined, so one kind of title is still set when
    // the other is impossible. With the pointer in the top row but further right, columns are
    // frozen and the result is false.
    const bool rows = titles_horizontal(s);
    const bool cols = titles_vertical(s);
    return rows && cols;
}

bool window_split_horizontal(WorksheetSettings& s, int /*screen_width*/, int screen_height) {
    if (screen_is_split(s)) return false;
    WindowBlock& first = first_window(s);
    if (first.cursor_row <= first.top_row) return false;
    const int above = first.cursor_row - first.top_row + first.title_rows;
    const int second_rows = screen_height - 6 - above;
    if (second_rows <= 0) return false;
    WindowBlock& second = s.windows[1];
    // Copied before the first block is cut down, so the second keeps the pointer's row and any
    // title columns. The first window's pointer then moves up one row, which cannot go below 0
    // because it was under the top row.
    second = first;
    second.rows_shown = static_cast<std::uint16_t>(second_rows);
    second.screen_top = static_cast<std::uint16_t>(screen_height - 1 - second_rows);
    second.top_row = first.cursor_row;
    second.title_rows = 0;
    first.rows_shown = static_cast<std::uint16_t>(above);
    first.cursor_row = static_cast<std::uint16_t>(first.cursor_row - 1);
    s.split = WindowSplit::Horizontal;
    return true;
}

bool window_split_vertical(WorksheetSettings& s, int screen_width, int /*screen_height*/) {
    if (screen_is_split(s)) return false;
    WindowBlock& first = first_window(s);
    if (first.cursor_column <= first.left_column) return false;
    // The columns the first window keeps: its titles, then the scrolling
    // columns up to the one left of the pointer.
    int width = 0;
    for (int i = 0; i < kColumns; ++i) {
        const int c = visible_column(first, i);
        // Title columns are counted whatever their number; only scrolling columns are compared
        // with the pointer. With column 0 as title, left column 5 and the pointer in 7, columns 0,
        // 5 and 6 count: at width 9 each that makes 27, and the second window starts at 35.
        if (i >= first.title_columns && c >= first.cursor_column) break;
        width += column_width(first, c);
    }
    const int second_left = width + 8;
    if (screen_width - second_left <= 0) return false;
    WindowBlock& second = s.windows[1];
    second = first;
    second.left_column = first.cursor_column;
    second.title_columns = 0;
    second.screen_left = static_cast<std::uint16_t>(second_left);
    second.window_width = static_cast<std::uint16_t>(screen_width - second_left);
    count_columns(second);
    first.cursor_column = static_cast<std::uint16_t>(first.cursor_column - 1);
    first.window_width = static_cast<std::uint16_t>(width);
    // Counted last, once the narrower width is in place; the second window had its own count above
    // because its width and left column differ.
    count_columns(first);
    s.split = WindowSplit::Vertical;
    return true;
}

bool window_clear(WorksheetSettings& s, int screen_width, int screen_height) {
    if (!screen_is_split(s)) return false;
    // The layout is rebuilt from the full screen size instead of undoing the split step by step.
    reset_window_layout(s, screen_width, screen_height);
    return true;
}

}  // namespace zel
