#pragma once
// A picture as an SVG document written directly: the picture's own
// integer coordinates under a view box (y turned downwards), one path for
// each run of lines in one colour, filled polygons, and texts placed by
// their placement codes through the text's anchor and baseline. The
// document is 800 by 578 points, like the images cairo draws.
#include <cstdint>
#include <span>
#include <string>

namespace zel::picture {

// The document, or "" with `error` set when the bytes are no picture.
std::string picture_svg(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace zel::picture
