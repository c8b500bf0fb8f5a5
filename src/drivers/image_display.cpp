/*
 * Keeps the cursor and the two images in step through cursor moves, changes of size and the
 * recording of what was shown.
 */
#include "drivers/image_display.h"

#include <algorithm>

namespace zel {

void ImageDisplay::set_cursor(int col, int row) {
    cursor_row_ = row < 0 || row >= height() ? height() : row;
    cursor_col_ = std::clamp(col, 0, width() - 1);
}

void ImageDisplay::resize(ScreenSize size) {
    const int old_height = height();
    image_ = ScreenImage(size.width, size.height);
    shown_ = ScreenImage(size.width, size.height);
    // A hidden cursor must stay hidden: with the height going from 25 to 43, row 25 would
    // otherwise turn into a visible row.
    auto keep = [&](int& col, int& row) {
        if (row >= old_height || row >= height() || col >= width()) {
            col = 0;
            row = height();
        }
    };
    keep(cursor_col_, cursor_row_);
    keep(shown_col_, shown_row_);
}

void ImageDisplay::remember_shown() {
    shown_ = image_;
    shown_col_ = cursor_col_;
    shown_row_ = cursor_row_;
}

}  // namespace zel
