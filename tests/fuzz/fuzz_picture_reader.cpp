// Arbitrary bytes through zelpic's picture reader and, when they read as a
// picture, through the SVG writer and the cairo drawing of it (into a PNG
// that is thrown away).
#include <cstddef>
#include <cstdint>

#include "picture/picture_read.h"
#include "picture/picture_render.h"
#include "picture/picture_svg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zel::picture;
    const PictureRead r = read_picture({data, size});
    if (!r.picture) return 0;
    std::string error;
    picture_svg({data, size}, error);
    render_picture({data, size}, ImageKind::Png, "/dev/null");
    return 0;
}
