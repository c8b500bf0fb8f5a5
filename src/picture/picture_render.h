#pragma once
// A picture drawn with cairo into an SVG, PNG or PDF file: white ground,
// lines and filled polygons in the seven graph colours, texts in DejaVu
// Sans placed by their placement codes (centred on, right of, below, left
// of or above their point), vertical texts turned to read upwards, font 0
// bold and font 1 plain, each sized by the last character-size record.
// One picture unit is a quarter of a point (or pixel).
#include <string>

#include "picture/picture_read.h"

namespace zel::picture {

enum class ImageKind { Svg, Png, Pdf };

// The image kind an output name's extension asks for (any case); nothing
// for another extension.
std::optional<ImageKind> image_kind_of(const std::string& path);

// Writes the image; an empty string when it was written, otherwise why not.
std::string render_picture(const Picture& picture, ImageKind kind, const std::string& path);

}  // namespace zel::picture
