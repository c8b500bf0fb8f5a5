/*
 * Stores the screen as one row-by-row array of cells and changes runs or rectangles of it. Each
 * changing operation except clear first cuts its range down to the image and does nothing if none
 * of it is left. A run is linear, so one that passes the end of a row goes on in the next; the
 * scrolls work on rectangles and leave the columns outside them alone.
 */
#include "drivers/screen_image.h"

#include <algorithm>

namespace zel {

// Sizes below 1 are raised to 1, so there is at least one cell.
ScreenImage::ScreenImage(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      cells_(static_cast<std::size_t>(width_) * height_) {}

bool ScreenImage::clip(int pos, int n, int& first, int& last) const {
    if (n <= 0) return false;
    // The sums are made in 64 bits so that a large position plus count cannot overflow. On an 80 x
    // 25 image, position -3 with count 5 gives [0, 2), and 1998 with count 5 gives [1998, 2000).
    const long long lo = std::max<long long>(pos, 0);
    const long long hi = std::min<long long>(static_cast<long long>(pos) + n, size());
    if (lo >= hi) return false;
    first = static_cast<int>(lo);
    last = static_cast<int>(hi);
    return true;
}

void ScreenImage::put_char(int pos, std::uint8_t ch, std::uint8_t attr) {
    if (valid(pos)) cells_[pos] = Cell{ch, attr};
}

void ScreenImage::put_text(int pos, const std::uint8_t* text, int n, std::uint8_t attr) {
    int first, last;
    if (!text || !clip(pos, n, first, last)) return;
    // The index is taken from the unclipped position, so text starting at -3 shows from its fourth
    // byte on.
    for (int p = first; p < last; ++p) cells_[p] = Cell{text[p - pos], attr};
}

void ScreenImage::put_blanks(int pos, int n) {
    int first, last;
    if (!clip(pos, n, first, last)) return;
    std::fill(cells_.begin() + first, cells_.begin() + last, Cell{' ', 0});
}

void ScreenImage::add_highlight(int pos, int n) {
    int first, last;
    if (!clip(pos, n, first, last)) return;
    // The former attribute is overwritten and not saved.
    for (int p = first; p < last; ++p) cells_[p].attr = 1;
}

void ScreenImage::remove_highlight(int pos, int n) {
    int first, last;
    if (!clip(pos, n, first, last)) return;
    // Cells with another attribute, such as unprotected or graph cells, keep it.
    for (int p = first; p < last; ++p)
        if (cells_[p].attr == 1) cells_[p].attr = 0;
}

void ScreenImage::set_unprotected(int pos, int n) {
    int first, last;
    if (!clip(pos, n, first, last)) return;
    for (int p = first; p < last; ++p) cells_[p].attr = 2;
}

bool ScreenImage::clip_rect(int& first_row, int& rows, int& first_col, int& cols) const {
    long long r0 = std::max(first_row, 0), c0 = std::max(first_col, 0);
    long long r1 = std::min<long long>(static_cast<long long>(first_row) + rows, height_);
    long long c1 = std::min<long long>(static_cast<long long>(first_col) + cols, width_);
    // The arguments are changed only when something is left, and then all four together.
    if (rows <= 0 || cols <= 0 || r0 >= r1 || c0 >= c1) return false;
    first_row = static_cast<int>(r0);
    rows = static_cast<int>(r1 - r0);
    first_col = static_cast<int>(c0);
    cols = static_cast<int>(c1 - c0);
    return true;
}

void ScreenImage::scroll_down(int first_row, int rows, int first_col, int cols) {
    if (!clip_rect(first_row, rows, first_col, cols)) return;
    // Rows are copied from the bottom up so that none is overwritten before it has been copied.
    // For rows 2 to 4, row 3 goes to 4, then 2 to 3, and row 2 is blanked.
    for (int r = first_row + rows - 1; r > first_row; --r)
        std::copy_n(cells_.begin() + (r - 1) * width_ + first_col, cols,
                    cells_.begin() + r * width_ + first_col);
    std::fill_n(cells_.begin() + first_row * width_ + first_col, cols, Cell{' ', 0});
}

void ScreenImage::scroll_up(int first_row, int rows, int first_col, int cols) {
    if (!clip_rect(first_row, rows, first_col, cols)) return;
    // The order is the reverse of scroll_down: row 3 goes to 2, then 4 to 3, and row 4 is blanked.
    // A single row is just blanked.
    for (int r = first_row; r < first_row + rows - 1; ++r)
        std::copy_n(cells_.begin() + (r + 1) * width_ + first_col, cols,
                    cells_.begin() + r * width_ + first_col);
    std::fill_n(cells_.begin() + (first_row + rows - 1) * width_ + first_col, cols, Cell{' ', 0});
}

void ScreenImage::clear() { std::fill(cells_.begin(), cells_.end(), Cell{' ', 0}); }

}  // namespace zel
