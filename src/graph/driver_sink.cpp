/*
 * Derives the plot area from a driver's device description, setting margins in character sizes so
 * that they grow with the font.
 */
#include "graph/driver_sink.h"

#include "base/byte_order.h"

namespace zel {

DriverDescription describe_driver(const std::array<std::uint8_t, 19>& d) {
    GraphFrame f{};
    f.width = get_u16(d.data());
    f.height = get_u16(d.data() + 2);
    f.char_height = get_u16(d.data() + 4);
    f.char_width = get_u16(d.data() + 8);
    f.exponent_x = get_u16(d.data() + 10);
    f.aspect = get_u16(d.data() + 16);
    if (f.aspect == 0) f.aspect = 256;
    f.left = 9 * f.char_width + 2 * f.exponent_x;
    // A character height of 8 puts the top at 4 + 16 = 20 and the bottom 40 above the height.
    f.top = f.char_height / 2 + 2 * f.char_height;
    f.right = f.width - 4 * f.char_width;
    f.bottom = f.height - 5 * f.char_height;
    f.segments = 32;
    f.aim = 10;
    f.symbol_half = f.char_height / 4;
    return DriverDescription{f, d[18] != 0};
}

}  // namespace zel
