#pragma once
// One window onto the worksheet: pointer, global format and width, scroll
// position, titles, placement on the screen and the 256 column widths. The
// worksheet file stores it as fifteen 16-bit slots and the width bytes.
#include <array>
#include <cstddef>
#include <cstdint>

namespace zel {

struct WindowBlock {
    std::uint16_t cursor_column = 0;
    std::uint16_t cursor_row = 0;
    std::uint8_t global_format = 0x71;  // General
    std::uint8_t global_width = 9;
    std::uint16_t columns_shown = 0;
    std::uint16_t rows_shown = 0;
    std::uint16_t left_column = 0;
    std::uint16_t top_row = 0;
    std::uint16_t title_columns = 0;
    std::uint16_t title_rows = 0;
    std::uint16_t first_title_column = 0;
    std::uint16_t first_title_row = 0;
    std::uint16_t screen_left = 4;
    std::uint16_t screen_top = 4;
    std::uint16_t window_width = 72;
    std::array<std::uint8_t, 256> widths{};  // 0 = global_width

    static constexpr std::size_t kStoredSize = 286;

    // Width of column c in this window.
    int width_of(int c) const { return widths[c] ? widths[c] : global_width; }

    void to_bytes(std::uint8_t* out) const;               // all 286 bytes
    void overlay_bytes(const std::uint8_t* in, std::size_t n);  // the first n (<= 286) bytes
};

}  // namespace zel
