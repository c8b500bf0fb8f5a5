/*
 * Draws graphs into the cells of an attached text display. Lines and fills all end in dot and
 * texts in put_text_char; both clip to the surface and write to the display at once. Two arrays
 * with one entry per cell record what is there, and a cell holding text takes no more dots.
 * attach_display sets the surface size and open clears it for a new graph.
 */
#include "drivers/terminal_graphics.h"

#include <algorithm>
#include <cstdlib>

#include "base/byte_order.h"
#include "drivers/graph_cells.h"

namespace zel {

namespace {

constexpr int kDotsAcross = 2, kDotsDown = 4;
// The bit of each dot of a braille cell, by row and column.
constexpr std::uint8_t kDotBits[kDotsDown][kDotsAcross] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
constexpr int kPlaceCentre = 0, kPlaceRight = 1, kPlaceBelow = 2, kPlaceLeft = 3, kPlaceAbove = 4;

}  // namespace

TerminalGraphics::TerminalGraphics() { describe(cols_, rows_); }

void TerminalGraphics::describe(int width, int height) {
    // At least one cell each way, so the largest coordinates stay above zero. 80 by 25 cells give
    // a largest x of 159 and y of 99.
    cols_ = std::max(width, 1);
    rows_ = std::max(height, 1);
    description_.fill(0);
    put_u16(description_.data(), static_cast<std::uint16_t>(kDotsAcross * cols_ - 1));
    put_u16(description_.data() + 2, static_cast<std::uint16_t>(kDotsDown * rows_ - 1));
    put_u16(description_.data() + 4, kDotsDown);     // character height
    put_u16(description_.data() + 8, kDotsAcross);   // character width
    put_u16(description_.data() + 10, kDotsAcross);  // the vertical exponent label's x
    put_u16(description_.data() + 16, 256);          // square dots
    description_[18] = 1;                            // shares the text screen
    dots_.assign(static_cast<std::size_t>(cols_) * rows_, 0);
    text_.assign(static_cast<std::size_t>(cols_) * rows_, false);
}

void TerminalGraphics::attach_display(DisplayDriver& display) {
    // The display is borrowed, not owned, and must outlive its use here until shutdown. Its size
    // is read only now, so open does not notice a later change.
    display_ = &display;
    describe(display.width(), display.height());
}

void TerminalGraphics::open(std::uint8_t colour) {
    colour_on_ = colour != 0;
    colour_ = 0;
    x_ = y_ = 0;
    std::fill(dots_.begin(), dots_.end(), 0);
    std::fill(text_.begin(), text_.end(), false);
    if (display_) display_->put_blanks(0, cols_ * rows_);
}

void TerminalGraphics::colour(int c) { colour_ = colour_on_ ? std::clamp(c, 0, 6) : 0; }

void TerminalGraphics::move_to(int x, int y) {
    x_ = x;
    y_ = y;
}

void TerminalGraphics::dot(int x, int y) {
    if (x < 0 || y < 0 || x >= kDotsAcross * cols_ || y >= kDotsDown * rows_) return;
    // With 80 columns, dot 5,9 falls in row 2, column 2, which is cell 162. Within the cell it is
    // row 1, column 1, the bit 0x10.
    const int pos = (y / kDotsDown) * cols_ + x / kDotsAcross;
    if (text_[pos]) return;
    // Dots add up within a cell, but the cell has one attribute, so the latest colour applies to
    // the earlier dots too.
    dots_[pos] |= kDotBits[y % kDotsDown][x % kDotsAcross];
    if (display_) display_->put_char(pos, dots_[pos], graph_cells::dots_attr(colour_));
}

void TerminalGraphics::line_to(int x, int y) {
    // Bresenham from the current point, both ends drawn.
    int x0 = x_, y0 = y_;
    // dy is kept negative, so err balances both directions in one sum. From 0,0 to 3,1 it starts
    // at 3 - 1 = 2, and the dots are 0,0, 1,0, 2,1 and 3,1. A line of no length draws one dot.
    const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        dot(x0, y0);
        if (x0 == x && y0 == y) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
    x_ = x;
    y_ = y;
}

void TerminalGraphics::fill_rect(int x1, int y1, int x2, int y2) {
    const int maxx = kDotsAcross * cols_ - 1, maxy = kDotsDown * rows_ - 1;
    // The limits reach one past each edge so that a rectangle wholly outside becomes empty. With a
    // largest x of 159, 170 to 180 gives left 160 and right 159, and nothing is drawn.
    const int left = std::clamp(std::min(x1, x2), 0, maxx + 1), right = std::clamp(std::max(x1, x2), -1, maxx);
    const int top = std::clamp(std::min(y1, y2), 0, maxy + 1), bottom = std::clamp(std::max(y1, y2), -1, maxy);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) dot(x, y);
}

void TerminalGraphics::put_text_char(int col, int row, std::uint8_t ch) {
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return;
    const int pos = row * cols_ + col;
    text_[pos] = true;
    if (display_) display_->put_char(pos, ch, graph_cells::text_attr(colour_));
}

void TerminalGraphics::text(const std::string& s, int alignment, int direction) {
    const int n = static_cast<int>(s.size());
    // Rounds down for negative values too: x -1 gives column -1 and -3 gives -2. Plain division
    // would turn -1 into 0 and pull text from outside into the first column.
    const int col = x_ >= 0 ? x_ / kDotsAcross : -1 - (-x_ - 1) / kDotsAcross;
    const int row = y_ >= 0 ? y_ / kDotsDown : -1 - (-y_ - 1) / kDotsDown;
    if (direction != 0) {
        // Down the column, centred on the point's row.
        for (int i = 0; i < n; ++i) put_text_char(col, row - n / 2 + i, static_cast<std::uint8_t>(s[i]));
        return;
    }
    // Centred unless the switch changes it: 5 characters at column 10 start at 8 and end at 12.
    int first = col - n / 2, line = row;
    switch (alignment) {
        case kPlaceRight: first = col; break;
        case kPlaceLeft: first = col - n; break;
        // Takes the row of the dot just above the point: y 8 gives row 1, y 9 stays in row 2. At y
        // 0 the line is -1 and the text is clipped away.
        case kPlaceAbove: line = y_ > 0 ? (y_ - 1) / kDotsDown : row - 1; break;
        case kPlaceBelow:
        case kPlaceCentre:
        default: break;
    }
    for (int i = 0; i < n; ++i) put_text_char(first + i, line, static_cast<std::uint8_t>(s[i]));
}

}  // namespace zel
