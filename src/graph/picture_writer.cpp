/*
 * Encodes each drawing call as one record, a code byte followed by its operands, and passes it to
 * the byte sink at once. No drawing state is kept, so the records stand in call order; the caller
 * has to put opening() before the first primitive and end() after the last.
 */
#include "graph/picture_writer.h"

namespace zel {

GraphFrame picture_frame() {
    GraphFrame f{};
    f.left = 400;
    f.top = 230;
    f.right = 3000;
    f.bottom = 2010;
    f.width = picture::kLargestX;
    f.height = picture::kLargestY;
    f.char_height = 60;
    f.char_width = 70;
    f.exponent_x = 60;
    f.aspect = 256;
    f.segments = 160;
    // Where this reaches automatic_scale, values from 0 to 100 give a raw step of 6.67, rounded up
    // to 10, so 10 intervals result.
    f.aim = 15;
    f.symbol_half = 15;
    return f;
}

void PictureWriter::opening() { out_.write(picture::kOpening.data(), picture::kOpening.size()); }

void PictureWriter::end() {
    const std::uint8_t b = picture::kEnd;
    out_.write(&b, 1);
}

// High byte first: x = 400 goes out as 01 90. A negative coordinate wraps to its two's complement,
// which the reader's s16() turns back.
void PictureWriter::put_xy(std::vector<std::uint8_t>& b, int x, int y) const {
    const auto put = [&](int v) {
        const auto u = static_cast<std::uint16_t>(v);
        b.push_back(static_cast<std::uint8_t>(u >> 8));
        b.push_back(static_cast<std::uint8_t>(u));
    };
    put(x);
    put(picture::kLargestY - y);
}

void PictureWriter::point(std::uint8_t code, int x, int y) {
    std::vector<std::uint8_t> b{code};
    put_xy(b, x, y);
    emit(b);
}

void PictureWriter::set_colour(int n) {
    const auto b = static_cast<std::uint8_t>(picture::kColour0 + (n & 7));
    out_.write(&b, 1);
}

void PictureWriter::select_font(int f) { emit({picture::kFont, static_cast<std::uint8_t>(f)}); }

void PictureWriter::char_size(int w, int h) {
    std::vector<std::uint8_t> b{picture::kCharSize};
    for (int v : {w, h}) {
        b.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
        b.push_back(static_cast<std::uint8_t>(v));
    }
    emit(b);
}

void PictureWriter::text(int x, int y, int placement, bool vertical, std::string_view s) {
    // The text record holds no position of its own, so a move has to precede it.
    move(x, y);
    std::vector<std::uint8_t> b{picture::kText,
                                static_cast<std::uint8_t>(placement + (vertical ? picture::kVerticalText : 0))};
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
    emit(b);
}

void PictureWriter::fill_rect(int x1, int y1, int x2, int y2) {
    std::vector<std::uint8_t> b{picture::kPolygon, picture::kPolygonCorners};
    put_xy(b, x1, y1);
    put_xy(b, x1, y2);
    put_xy(b, x2, y2);
    put_xy(b, x2, y1);
    emit(b);
}

}  // namespace zel
