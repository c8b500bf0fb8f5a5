#pragma once
// Reading a picture file (files/picture_format.h) into its drawing
// operations. The input is untrusted: every record is checked against the
// bytes left before it is used, and anything that is not a picture file
// gives a message naming the fault and the offset where it was found.
// Coordinates are as in the file (y upwards), read as 16-bit signed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zel::picture {

struct Op {
    enum class Kind : std::uint8_t { Move, Line, Font, CharSize, Text, Colour, Polygon };
    Kind kind = Kind::Move;
    int x = 0, y = 0;           // Move, Line; CharSize: width, height
    int value = 0;              // Font: its number; Colour: 0..6; Text: the placement code (0..4)
    bool vertical = false;      // Text
    std::string text;           // Text: its bytes
    std::array<int, 8> corners{};  // Polygon: x, y of four corners
};

struct Picture {
    int largest_x = 0, largest_y = 0;
    std::vector<Op> ops;  // the opening's font record first
};

struct PictureRead {
    std::optional<Picture> picture;
    std::string error;  // when there is no picture
};

// The longest picture file read (a drawing of the largest worksheet is far
// smaller).
inline constexpr std::size_t kMaxPictureBytes = 64u << 20;

// Reads the records, giving each to `visit` (when set) as it is read, and
// the surface's size to `size`. Returns "" for a picture, otherwise why
// the bytes are none (`visit` may have seen the records before the fault).
std::string scan_picture(std::span<const std::uint8_t> bytes, Picture& size,
                         const std::function<void(const Op&)>& visit);

// The whole picture with its records, or why there is none.
PictureRead read_picture(std::span<const std::uint8_t> bytes);

}  // namespace zel::picture
