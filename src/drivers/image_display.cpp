#include "drivers/image_display.h"

#include <algorithm>

namespace zel {

void ImageDisplay::set_cursor(int col, int row) {
    cursor_row_ = row < 0 || row >= height() ? height() : row;
    cursor_col_ = std::clamp(col, 0, width() - 1);
}

void ImageDisplay::remember_shown() {
    shown_ = image_;
    shown_col_ = cursor_col_;
    shown_row_ = cursor_row_;
}

}  // namespace zel
