#pragma once
// The picture file: a graph as drawing records, for printing or turning
// into an image later. Every number is 16 bits, high byte first. The
// coordinate space is 0..3199 across and 0..2310 up, origin at the bottom
// left. The file is the 19-byte opening, the drawing records, the end
// record, then the file's own end (0x1A and zero bytes to a whole block).
//
//   A0 x y       move              A2 x y       line to
//   A7 f         font (0 title, 1 normal)
//   AC w h       character size
//   A8 p t.. 00  text at the current point: placement p (0 centred, 1 right,
//                2 below, 3 left, 4 above; +16 vertical), its bytes, a NUL
//   B0..B6       colour 0..6
//   30 03 (x y)x4  filled polygon of four corners
//   60           end of the picture
//
// The writer is graph/picture_writer.h; zelpic reads it (picture/).
#include <array>
#include <cstdint>

namespace zel::picture {

inline constexpr int kLargestX = 3199;
inline constexpr int kLargestY = 2310;

inline constexpr std::array<std::uint8_t, 19> kOpening = {
    0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x44, 0x00, 0x00, 0x00, 0x00,
    0x0C, 0x7F,  // largest x
    0x09, 0x06,  // largest y
    0xA7, 0x01,  // font 1
};

inline constexpr std::uint8_t kMove = 0xA0;
inline constexpr std::uint8_t kLine = 0xA2;
inline constexpr std::uint8_t kFont = 0xA7;
inline constexpr std::uint8_t kText = 0xA8;
inline constexpr std::uint8_t kCharSize = 0xAC;
inline constexpr std::uint8_t kColour0 = 0xB0;
inline constexpr std::uint8_t kColourLast = 0xB6;
inline constexpr std::uint8_t kPolygon = 0x30;
inline constexpr std::uint8_t kPolygonCorners = 0x03;  // the byte after 30
inline constexpr std::uint8_t kEnd = 0x60;
inline constexpr std::uint8_t kVerticalText = 16;     // added to the placement
inline constexpr std::uint8_t kFileEnd = 0x1A;

// The colours 0..6 as red, green, blue: 0 for the frame, axes and texts,
// 1..6 for the ranges A..F. Every image made of a graph uses them.
struct Rgb {
    std::uint8_t r, g, b;
};
inline constexpr std::array<Rgb, 7> kColours = {{
    {0x00, 0x00, 0x00}, {0x1f, 0x4f, 0xd0}, {0xd0, 0x20, 0x20}, {0x10, 0xa0, 0x30},
    {0xa0, 0x20, 0xb0}, {0x10, 0xa0, 0xa0}, {0xd0, 0x80, 0x00},
}};

// Placement codes of texts (also the data-label placements of a graph).
enum Placement : std::uint8_t { kCentre = 0, kRight = 1, kBelow = 2, kLeft = 3, kAbove = 4 };

}  // namespace zel::picture
