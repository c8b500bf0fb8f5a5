/*
 * Checks the screen image as plain data, then the code page 437 tables that turn its bytes into
 * characters and back. The image tests write to a small ScreenImage by linear cell index (row *
 * width + column), then compare the whole picture as text, so a stray write to a neighbouring cell
 * shows up too. The UTF-8 cases fix how far the decoder moves on after good and bad input.
 */
#include "drivers/screen_image.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/cp437.h"

namespace zel {
namespace {

// The image as text, one line per row, with attributes after a bar.
std::string rows(const ScreenImage& img) {
    // Each attribute becomes one digit, so this is readable for attributes 0 to 9 only.
    std::string out;
    for (int r = 0; r < img.height(); ++r) {
        for (int c = 0; c < img.width(); ++c) out.push_back(static_cast<char>(img.at(r * img.width() + c).ch));
        out.push_back('|');
        for (int c = 0; c < img.width(); ++c) out.push_back(static_cast<char>('0' + img.at(r * img.width() + c).attr));
        out.push_back('\n');
    }
    return out;
}

// Row r is filled with the letter 'a' + r, and only column 0 has attribute 1, so a scroll shows
// both where the characters went and whether their attributes went along.
ScreenImage numbered(int w, int h) {
    ScreenImage img(w, h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) img.put_char(r * w + c, static_cast<std::uint8_t>('a' + r), c == 0 ? 1 : 0);
    return img;
}

TEST(ScreenImage, TextRunsOnAcrossLinesAndIsClippedAtTheEnds) {
    ScreenImage img(4, 2);
    const std::uint8_t text[] = {'1', '2', '3', '4', '5', '6'};
    img.put_text(2, text, 6, 1);
    img.put_text(-2, text, 3, 2);       // starts before the image: only its tail lands
    // Cell 7 is the last of the 8, so only '1' lands. The array has 6 bytes, so the count must be
    // clipped before the text is read.
    img.put_text(7, text, 100, 0);      // runs past the end
    // Start plus count does not fit in an int here, nor in the add_highlight call below, so the
    // clipping must not depend on that sum.
    img.put_text(INT_MAX - 1, text, 6, 0);
    img.put_char(-1, 'x', 0);
    img.put_char(8, 'x', 0);
    img.put_blanks(INT_MIN, 3);
    img.add_highlight(1, INT_MAX);
    EXPECT_EQ(rows(img), "3 12|2111\n3451|1111\n");
    img.remove_highlight(0, 8);
    EXPECT_EQ(rows(img), "3 12|2000\n3451|0000\n");  // attribute 2 stays
}

TEST(ScreenImage, ScrollMovesTheRectangleOnly) {
    ScreenImage up = numbered(5, 4);
    up.scroll_up(1, 3, 1, 3);  // rows 1..3, columns 1..3
    EXPECT_EQ(rows(up),
              "aaaaa|10000\n"
              "bcccb|10000\n"
              "cdddc|10000\n"
              "d   d|10000\n");
    ScreenImage down = numbered(5, 4);
    // The arguments are first row, row count, first column, column count: rows 0 to 2 of columns 0
    // and 1 move down, and the freed row 0 becomes blanks with attribute 0.
    down.scroll_down(0, 3, 0, 2);
    EXPECT_EQ(rows(down),
              "  aaa|00000\n"
              "aabbb|10000\n"
              "bbccc|10000\n"
              "ddddd|10000\n");
    ScreenImage clipped = numbered(5, 4);
    clipped.scroll_up(2, 100, 3, 100);  // clipped to rows 2..3, columns 3..4
    clipped.scroll_down(-3, 0, 0, 5);    // nothing
    clipped.scroll_up(9, 3, 0, 5);       // outside: nothing
    EXPECT_EQ(rows(clipped),
              "aaaaa|10000\n"
              "bbbbb|10000\n"
              "cccdd|10000\n"
              "ddd  |10000\n");
}

TEST(Cp437, GlyphsRoundTripAndUtf8) {
    // Byte 0 is left out because it shows as a space, and a space maps back to 32.
    for (int b = 1; b < 256; ++b) {
        auto back = cp437::from_unicode(cp437::to_unicode(static_cast<std::uint8_t>(b)));
        ASSERT_TRUE(back) << b;
        EXPECT_EQ(*back, b);
    }
    EXPECT_EQ(cp437::to_unicode(0), U' ');
    EXPECT_EQ(cp437::from_unicode(U' '), 32);
    EXPECT_FALSE(cp437::from_unicode(U'\u20AC'));  // euro sign: none
    EXPECT_FALSE(cp437::from_unicode(0));
    std::string s;
    for (std::uint8_t b : {0x41, 0x01, 0x9B, 0xC9, 0xFE}) cp437::append_utf8(s, b);
    EXPECT_EQ(s, "A\u263A\u00A2\u2554\u25A0");
}

TEST(Cp437, DecodeUtf8RejectsMalformedSequences) {
    struct Case {
        std::string text;
        std::optional<char32_t> first;
        std::size_t advance;
    };
    const Case cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA9", U'\u00E9', 2},
        {"\xE2\x96\x88", U'\u2588', 3},
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"\xC3", std::nullopt, 1},          // cut short
        {"\xE2\x96", std::nullopt, 1},
        {"\xC0\x80", std::nullopt, 1},      // overlong
        {"\xED\xA0\x80", std::nullopt, 1},  // surrogate
        {"\xF4\x90\x80\x80", std::nullopt, 1},  // beyond U+10FFFF
        {"\x80", std::nullopt, 1},
        {"\xC3\x41", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        // The position is both input and output. A malformed sequence advances it by just 1, so
        // after "\xC3\x41" the 'A' can still be decoded.
        std::size_t i = 0;
        EXPECT_EQ(cp437::decode_utf8(c.text.data(), c.text.size(), i), c.first) << c.text;
        EXPECT_EQ(i, c.advance) << c.text;
    }
}

}  // namespace
}  // namespace zel
