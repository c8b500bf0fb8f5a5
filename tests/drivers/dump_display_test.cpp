/*
 * Tests the display that writes its screens to a text file. Drawing calls change a current image,
 * show() fixes that image and the cursor as the shown screen, and snapshot() appends the shown
 * screen to the file under a running number. Tests compare the file, or the same text from
 * snapshot_text(), with the exact lines expected.
 */
#include "drivers/dump_display.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_dir.h"

namespace zel {
namespace {

using testing::ScratchDir;

// Turns column and row into the linear cell offset the driver takes: on a 40-column screen column
// 36 of row 9 is 396.
void put(DisplayDriver& d, int col, int row, const std::string& s, std::uint8_t attr = 0) {
    d.put_text(row * d.width() + col, reinterpret_cast<const std::uint8_t*>(s.data()), static_cast<int>(s.size()),
               attr);
}

std::string blank_lines(int n) { return std::string(static_cast<std::size_t>(n), '\n'); }

TEST(DumpDisplay, SnapshotFormatByteForByte) {
    ScratchDir dir;
    auto d = DumpDisplay::create(dir.path("S.TXT"), 40, 10, true);
    ASSERT_TRUE(d);
    put(*d, 0, 0, "Hello   ");                          // trailing blanks go
    put(*d, 0, 1, std::string("\x01\x1F\x7F\xB0\xDB\x00x\x00", 8));  // symbols; byte 0 is a blank
    put(*d, 0, 2, "   menu item", 0);
    // Cells 83 to 86, the word "menu", which give the 0001111 in the attribute lines; trailing
    // zeros are dropped there as blanks are in the text.
    d->add_highlight(2 * 40 + 3, 4);
    d->put_char(3 * 40 + 0, 'a', kAttrUnprotected);
    d->put_char(3 * 40 + 1, 'b', kAttrUnprotected);
    d->put_char(3 * 40 + 5, 'W', kAttrWait);
    put(*d, 36, 9, "\xE9\xFF\xE0\xFB");  // the last cells of the screen
    d->set_cursor(5, 7);
    d->beep();
    d->beep();
    d->show();
    ASSERT_TRUE(d->snapshot());

    d->set_cursor(0, 10);  // hidden
    d->put_blanks(0, 40 * 10);
    d->show();
    // This beep comes after show() and still counts, and the number is 1, not 3, because the count
    // starts again after each snapshot.
    d->beep();
    ASSERT_TRUE(d->snapshot());
    d->shutdown();

    const std::string expected =
        "@@ screen 1 beeps 2 cursor 5,7\n"
        "Hello\n"
        "\u263A\u25BC\u2302\u2591\u2588 x\n"
        "   menu item\n"
        "ab   W\n" +
        blank_lines(5) +
        "                                    \u0398\u00A0\u03B1\u221A\n"
        // attributes
        "\n"
        "\n"
        "0001111\n"
        "220009\n" +
        blank_lines(6) +
        "@@ screen 2 beeps 1 cursor 0,10\n" + blank_lines(10) + blank_lines(10);
    EXPECT_EQ(dir.read_file("S.TXT"), expected);
}

TEST(DumpDisplay, SnapshotIsTheScreenAsLastShown) {
    ScratchDir dir;
    auto d = DumpDisplay::create(dir.path("S.TXT"), 40, 10, false);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->snapshot_text(), "@@ screen 1 beeps 0 cursor 0,0\n" + blank_lines(10));  // nothing shown yet
    put(*d, 0, 0, "shown");
    d->set_cursor(2, 3);
    d->show();
    put(*d, 0, 0, "later");
    d->set_cursor(9, 9);
    EXPECT_EQ(d->char_at(0), 'l');  // the image itself is current
    // Still screen 1: asking for the text does not use up a number as snapshot() does.
    EXPECT_EQ(d->snapshot_text(), "@@ screen 1 beeps 0 cursor 2,3\nshown\n" + blank_lines(9));
}

TEST(DumpDisplay, RefusesAFileItCannotCreate) {
    ScratchDir dir;
    // The missing directories are not made; create returns null.
    EXPECT_FALSE(DumpDisplay::create(dir.path("no/dir/S.TXT"), 80, 25, false));
}

TEST(DumpDisplay, LoadTruncatesAnEarlierRun) {
    ScratchDir dir;
    dir.write_file("S.TXT", "old run\n");
    auto d = DumpDisplay::create(dir.path("S.TXT"), 40, 10, false);
    ASSERT_TRUE(d);
    d->snapshot();
    d->snapshot();
    d->shutdown();
    const std::string text = dir.read_file("S.TXT");
    // rfind with start 0 can match only at the beginning, so the new header is the first thing in
    // the file.
    EXPECT_EQ(text.rfind("@@ screen 1 beeps 0 cursor 0,0\n", 0), 0u);
    EXPECT_NE(text.find("@@ screen 2 "), std::string::npos);
    EXPECT_EQ(text.find("old run"), std::string::npos);
}

}  // namespace
}  // namespace zel
