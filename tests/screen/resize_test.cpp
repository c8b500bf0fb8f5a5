// The screen following a resized terminal: at the next key wait the windows
// are fitted to the new size and drawn again, whatever mode waits, and a
// size taken back gives the screen it had.
#include <gtest/gtest.h>

#include <deque>

#include "screen/sheet_fixture.h"

namespace zel::testing {
namespace {

// {RAW 0} is no key: the key wait beeps and waits again, and so takes a
// size wanted since the last snapshot.
constexpr const char* kNextWait = "{RAW 0}";

struct ResizeTest : SheetFixture {
    ResizeTest() : SheetFixture(132, 43) {}

    // Types the script; after each {SNAP} the display wants the next of
    // `sizes` (nothing: no resize), as if the terminal had been resized then.
    void run_resizing(std::string_view script, std::deque<std::optional<ScreenSize>> sizes) {
        snaps.clear();
        kb.load(script, [this, sizes]() mutable {
            snaps.push_back(snapshot());
            if (!sizes.empty()) {
                d.wanted = sizes.front();
                sizes.pop_front();
            }
        });
        run_main_loop(objects, pending_error, last_error);
    }

    // A worksheet with numbers in A1..H12, frozen titles (rows 1 to 3,
    // columns A and B) and a vertical split at column F; the pointer in E4.
    void split_with_titles() {
        std::string keys;
        for (int r = 1; r <= 12; ++r)
            for (char c = 'A'; c <= 'H'; ++c) keys += "{GOTO}" + std::string(1, c) + std::to_string(r) + "~" + std::to_string(r * 10 + (c - 'A')) + "~";
        keys += "{GOTO}C4~/wtb{RIGHT}{RIGHT}{RIGHT}/wwv";
        run(keys);
        ASSERT_EQ(settings.split, WindowSplit::Vertical);
        ASSERT_EQ(settings.windows[0].title_rows, 3);
        ASSERT_EQ(settings.windows[0].title_columns, 2);
        ASSERT_EQ(pointer(), at(4, 3));
    }
};

// Attribute digits of a screen line, padded with zeros to `n`.
std::string attrs_of(const Snap& sn, int row, int n) {
    std::string a = sn.attrs[static_cast<std::size_t>(row)];
    a.resize(static_cast<std::size_t>(n), '0');
    return a;
}

TEST_F(ResizeTest, TheSplitAndTheTitlesFollowTheTerminalAndComeBackAsTheyWere) {
    split_with_titles();
    run_resizing(std::string("{SNAP}") + kNextWait + "{SNAP}" + kNextWait + "{SNAP}" + kNextWait + "{SNAP}",
                 {ScreenSize{80, 25}, ScreenSize{100, 30}, ScreenSize{132, 43}});
    ASSERT_EQ(snaps.size(), 4u);
    EXPECT_EQ(d.resizes, 3);

    // 80 x 25: the first window keeps A..E (45 characters), the second gets
    // the other 27 from screen column 53; 20 rows, titles as they were.
    const Snap& small = snaps[1];
    ASSERT_EQ(small.lines.size(), 25u) << small.dump();
    EXPECT_EQ(small.line(0), "E4: 44" + std::string(69, ' ') + "READY");
    EXPECT_EQ(small.attrs[0], std::string(75, '0') + "11111");
    EXPECT_EQ(small.line(3), "        A        B        C        D        E            F        G        H");
    EXPECT_EQ(attrs_of(small, 3, 80), std::string(80, '1'));
    EXPECT_EQ(small.text(4, 0, 53), "1         10       11       12       13       14 1   ");
    EXPECT_EQ(small.line(23).substr(0, 2), "20");
    EXPECT_EQ(small.text(23, 49, 4), "20  ");
    EXPECT_EQ(small.line(24), "");
    // The pointer on E4 (row 4 is the first scrolling row, under three
    // title rows): line 7, columns 40 to 48; the row borders beside it.
    EXPECT_EQ(attrs_of(small, 7, 80), "1111" + std::string(36, '0') + std::string(13, '1') + std::string(27, '0'));

    // 100 x 30: the second window grows to 47 characters, 25 rows.
    const Snap& mid = snaps[2];
    ASSERT_EQ(mid.lines.size(), 30u);
    EXPECT_EQ(mid.text(0, 95, 5), "READY");
    EXPECT_EQ(mid.line(3), "        A        B        C        D        E            F        G        H        I        J");
    EXPECT_EQ(mid.line(28).substr(0, 2), "25");
    EXPECT_EQ(mid.line(29), "");

    // Back at 132 x 43 the screen is the one it was.
    EXPECT_EQ(snaps[3].lines, snaps[0].lines) << snaps[3].dump();
    EXPECT_EQ(snaps[3].attrs, snaps[0].attrs);
    ASSERT_EQ(settings.split, WindowSplit::Vertical);
    EXPECT_EQ(settings.current_window, 0);
    EXPECT_EQ(settings.windows[0].window_width, 45);
    EXPECT_EQ(settings.windows[1].window_width, 79);
    EXPECT_EQ(settings.windows[1].screen_left, 53);
    EXPECT_EQ(settings.windows[0].title_rows, 3);
    EXPECT_EQ(settings.windows[0].title_columns, 2);
    EXPECT_EQ(pointer(), at(4, 3));
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 8; ++c) ASSERT_EQ(contents(c, r), std::to_string((r + 1) * 10 + c));
}

TEST_F(ResizeTest, WhateverWaitsForTheKeyKeepsItsLinesAcrossTheResize) {
    // A menu: its two lines stay, the windows are drawn for the new size.
    run_resizing(std::string("/{SNAP}") + kNextWait + "{SNAP}{ESC}{SNAP}", {ScreenSize{80, 25}});
    ASSERT_EQ(snaps.size(), 3u);
    const Snap& menu = snaps[1];
    EXPECT_EQ(menu.line(1), snaps[0].line(1));
    EXPECT_EQ(menu.line(2), snaps[0].line(2));
    EXPECT_EQ(menu.attrs[1], snaps[0].attrs[1]);  // the menu pointer
    EXPECT_EQ(menu.text(0, 75, 5), "MENU ");
    EXPECT_EQ(menu.line(3), "        A        B        C        D        E        F        G        H");
    EXPECT_EQ(menu.line(23).substr(0, 2), "20");
    EXPECT_EQ(snaps[2].text(0, 75, 5), "READY");
    EXPECT_EQ(snaps[2].line(1), "");

    // A label being typed stays on its line and goes on being typed (and
    // the screen stays at 100 x 30 for what follows).
    run_resizing(std::string("abc{SNAP}") + kNextWait + "{SNAP}d~{SNAP}", {ScreenSize{100, 30}});
    ASSERT_EQ(snaps.size(), 3u);
    EXPECT_EQ(snaps[1].line(1), "abc");
    EXPECT_EQ(snaps[1].text(0, 95, 5), "LABEL");
    EXPECT_EQ(snaps[1].cursor_col, snaps[0].cursor_col);
    EXPECT_EQ(snaps[1].cursor_row, 1);
    EXPECT_EQ(contents(0, 0), "'abcd");
    EXPECT_EQ(snaps[2].text(4, 0, 9), "1   abcd ");

    // An error message moves to the new status line.
    run_resizing(std::string("/flw{SNAP}") + kNextWait + "{SNAP}", {ScreenSize{80, 25}});
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0].line(29), "No files of specified type on disk");
    EXPECT_EQ(snaps[1].line(24), "No files of specified type on disk");
    EXPECT_EQ(snaps[1].line(23).substr(0, 2), "20");
    EXPECT_EQ(snaps[1].text(0, 75, 5), "ERROR");
}

TEST_F(ResizeTest, TheIndicatorsMoveToTheNewRightEdge) {
    run_resizing(std::string("/wgrm5~{CAPSLOCK}{SNAP}") + kNextWait + "{SNAP}" + kNextWait + "{SNAP}",
                 {ScreenSize{80, 25}, ScreenSize{132, 43}});
    ASSERT_EQ(snaps.size(), 3u);
    EXPECT_EQ(snaps[0].line(42), std::string(108, ' ') + "CALC     CAPS");
    EXPECT_EQ(snaps[1].line(24), std::string(56, ' ') + "CALC     CAPS");
    EXPECT_EQ(snaps[2].lines, snaps[0].lines);
    EXPECT_EQ(snaps[2].attrs, snaps[0].attrs);
}

TEST_F(ResizeTest, APageIsKeptAndTheWindowsFollowWhenItIsGone) {
    run_resizing(std::string("/ws{SNAP}") + kNextWait + "{SNAP}x{SNAP}", {ScreenSize{80, 25}});
    ASSERT_EQ(snaps.size(), 3u);
    EXPECT_EQ(snaps[1].line(1), snaps[0].line(1));  // the status page
    EXPECT_EQ(snaps[1].line(2), snaps[0].line(2));
    EXPECT_EQ(snaps[1].line(0).substr(0, 50), snaps[0].line(0).substr(0, 50));
    EXPECT_EQ(snaps[1].text(0, 75, 5), "MENU ");
    EXPECT_EQ(settings.windows[0].window_width, 72);  // fitted all the same
    EXPECT_EQ(snaps[2].line(0), "A1:" + std::string(72, ' ') + "READY");
    EXPECT_EQ(snaps[2].line(3), "        A        B        C        D        E        F        G        H");
    EXPECT_EQ(snaps[2].line(23).substr(0, 2), "20");
}

TEST_F(ResizeTest, KeysTypedWhileTheTerminalIsTooSmallChangeNothing) {
    d.small = true;
    run("5~{RIGHT}/wcs20~{SNAP}");
    EXPECT_EQ(d.beeps, 10);  // one for each key
    EXPECT_TRUE(cells.lookup(at(0, 0)).kind() == CellKind::Blank);
    EXPECT_EQ(pointer(), at(0, 0));
    EXPECT_EQ(settings.window().widths[0], 0);
    EXPECT_EQ(d.resizes, 0);
    d.small = false;
    run("5~{SNAP}");
    EXPECT_EQ(contents(0, 0), "5");
}

}  // namespace
}  // namespace zel::testing
