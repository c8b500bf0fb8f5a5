/*
 * Converts a window block to its 286-byte stored form and back: fifteen 16-bit slots, then the
 * column widths.
 */
#include "sheet/window_block.h"

#include <cstring>

#include "base/byte_order.h"

namespace zel {

void WindowBlock::to_bytes(std::uint8_t* out) const {
    const std::uint16_t slots[15] = {
        cursor_column, cursor_row, global_format, global_width, columns_shown,
        rows_shown, left_column, top_row, title_columns, title_rows,
        first_title_column, first_title_row, screen_left, screen_top, window_width,
    };
    for (int i = 0; i < 15; ++i) put_u16(out + 2 * i, slots[i]);
    std::memcpy(out + 30, widths.data(), widths.size());
}

void WindowBlock::overlay_bytes(const std::uint8_t* in, std::size_t n) {
    // Starting from the current values lets a short input change only what its n bytes reach;
    // every other slot and width is read back as it was.
    std::uint8_t all[kStoredSize];
    to_bytes(all);
    if (n > kStoredSize) n = kStoredSize;
    std::memcpy(all, in, n);
    std::uint16_t* slots[15] = {
        &cursor_column, &cursor_row, nullptr, nullptr, &columns_shown,
        &rows_shown, &left_column, &top_row, &title_columns, &title_rows,
        &first_title_column, &first_title_row, &screen_left, &screen_top, &window_width,
    };
    for (int i = 0; i < 15; ++i)
        if (slots[i]) *slots[i] = get_u16(all + 2 * i);
    // Slots 2 and 3 begin at bytes 4 and 6; one byte of each is taken, because these two fields
    // are a byte wide.
    global_format = all[4];
    global_width = all[6];
    std::memcpy(widths.data(), all + 30, widths.size());
}

}  // namespace zel
