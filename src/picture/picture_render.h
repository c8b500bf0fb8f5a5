#pragma once
// A picture drawn into an SVG, PNG or PDF file (PNG and PDF with cairo,
// SVG written as text: picture/picture_svg.h): white ground,
// lines and filled polygons in the seven graph colours, texts in DejaVu
// Sans placed by their placement codes (centred on, right of, below, left
// of or above their point), vertical texts turned to read upwards, font 0
// bold and font 1 plain, each sized by the last character-size record.
// One picture unit is a quarter of a point (or pixel).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "picture/picture_read.h"

namespace zel::picture {

enum class ImageKind { Svg, Png, Pdf };

// The image kind an output name's extension asks for (any case); nothing
// for another extension.
std::optional<ImageKind> image_kind_of(const std::string& path);

// Draws the picture file's bytes into the image at `path`: an empty
// string when it was written, otherwise why not (bytes that are no
// picture are refused before anything is drawn).
std::string render_picture(std::span<const std::uint8_t> bytes, ImageKind kind, const std::string& path);

}  // namespace zel::picture
