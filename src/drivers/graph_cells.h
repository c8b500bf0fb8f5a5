#pragma once
// Cells of a graph drawn on the text screen. Their attribute has bit 7 set
// and the series colour (0..6) in bits 0..2; with bit 3 set the cell's byte
// is a braille pattern (2 x 4 dots, U+2800 plus the byte), otherwise a
// character of a text. The displays show them; the dump display's
// attribute lines count them as normal cells.
#include <cstdint>

#include "base/cp437.h"

namespace zel::graph_cells {

inline constexpr std::uint8_t kGraph = 0x80;
inline constexpr std::uint8_t kDots = 0x08;
inline constexpr std::uint8_t kColourMask = 0x07;

inline constexpr bool is_graph(std::uint8_t attr) { return (attr & kGraph) != 0; }
inline constexpr int colour(std::uint8_t attr) { return is_graph(attr) ? attr & kColourMask : 0; }
inline constexpr std::uint8_t dots_attr(int colour) { return static_cast<std::uint8_t>(kGraph | kDots | (colour & kColourMask)); }
inline constexpr std::uint8_t text_attr(int colour) { return static_cast<std::uint8_t>(kGraph | (colour & kColourMask)); }

// The character a cell shows.
inline char32_t glyph(std::uint8_t ch, std::uint8_t attr) {
    if (is_graph(attr) && (attr & kDots)) return 0x2800 + ch;
    return cp437::to_unicode(ch);
}

}  // namespace zel::graph_cells
