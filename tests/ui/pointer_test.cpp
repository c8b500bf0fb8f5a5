#include <gtest/gtest.h>

#include "screen/sheet_fixture.h"

namespace zel::testing {
namespace {

struct PointerTest : SheetFixture {
    // Presses one key at a cell; returns the beeps it caused.
    int press(std::uint8_t k, bool pointing = false) {
        const int before = d.beeps;
        EXPECT_TRUE(move_pointer(context, k, pointing));
        view.redisplay();
        return d.beeps - before;
    }
    void fill(int c, int r) { cells.store_integer(at(c, r), 1); }
    WindowBlock& w() { return settings.window(); }
};

TEST_F(PointerTest, ArrowsMoveOneCellAndBeepAtTheEdges) {
    struct Case {
        int c, r;
        std::uint8_t key;
        int to_c, to_r, beeps;
    } cases[] = {
        {0, 0, key::Right, 1, 0, 0}, {0, 0, key::Left, 0, 0, 1},  {0, 0, key::Up, 0, 0, 1},
        {0, 0, key::Down, 0, 1, 0},  {255, 5, key::Right, 255, 5, 1}, {3, 2047, key::Down, 3, 2047, 1},
        {3, 4, key::Home, 0, 0, 0},
    };
    for (const Case& c : cases) {
        set_pointer(c.c, c.r);
        view.redisplay();
        EXPECT_EQ(press(c.key), c.beeps) << c.c << "," << c.r << " key " << int(c.key);
        EXPECT_EQ(pointer(), at(c.to_c, c.to_r)) << c.c << "," << c.r << " key " << int(c.key);
    }
    EXPECT_FALSE(move_pointer(context, 'a'));
    EXPECT_FALSE(move_pointer(context, key::Enter));
}

TEST_F(PointerTest, EndMovementsOnAFreshSheetGoToTheEdges) {
    struct Case {
        std::uint8_t key;
        int to_c, to_r, beeps;
    } cases[] = {
        {key::Right, 255, 0, 0}, {key::Down, 0, 2047, 0}, {key::Left, 0, 0, 1}, {key::Up, 0, 0, 1}, {key::Home, 0, 0, 0},
    };
    for (const Case& c : cases) {
        set_pointer(0, 0);
        press(key::End);
        EXPECT_TRUE(s.indicators().end);
        EXPECT_EQ(press(c.key), c.beeps) << int(c.key);
        EXPECT_FALSE(s.indicators().end);
        EXPECT_EQ(pointer(), at(c.to_c, c.to_r)) << int(c.key);
    }
    press(key::End);
    press(key::End);  // END toggles
    EXPECT_FALSE(s.indicators().end);
}

TEST_F(PointerTest, EndMovementsFollowRunsOfFilledCells) {
    // Row 1: B C D filled, F filled, H filled.
    for (int c : {1, 2, 3, 5, 7}) fill(c, 0);
    struct Case {
        int from;
        std::uint8_t key;
        int to;
    } cases[] = {
        {0, key::Right, 1},   // blank start: the first filled cell
        {1, key::Right, 3},   // inside a run: its last cell
        {3, key::Right, 5},   // at a run's end: the next filled cell
        {5, key::Right, 7},
        {7, key::Right, 255}, // nothing more: the edge
        {7, key::Left, 5},
        {3, key::Left, 1},
        {1, key::Left, 0},
    };
    for (const Case& c : cases) {
        set_pointer(c.from, 0);
        press(key::End);
        press(c.key);
        EXPECT_EQ(pointer().col, c.to) << c.from << " key " << int(c.key);
    }
    // END HOME: the last column and row of the cell table.
    fill(4, 9);
    press(key::End);
    press(key::Home);
    EXPECT_EQ(pointer(), at(7, 9));
}

TEST_F(PointerTest, PageDownAndUp) {
    set_pointer(0, 5);
    view.redisplay();
    press(key::PgDn);
    EXPECT_EQ(pointer().row, 25);
    EXPECT_EQ(w().top_row, 20);
    press(key::PgUp);
    EXPECT_EQ(pointer().row, 5);
    EXPECT_EQ(w().top_row, 0);
    EXPECT_EQ(press(key::PgUp), 0);   // not at the first row yet: goes there
    EXPECT_EQ(pointer().row, 0);
    EXPECT_EQ(press(key::PgUp), 1);
    // Near the end the pointer goes to the last row without paging.
    set_pointer(0, 2029);
    view.redisplay();
    const int top = w().top_row;
    EXPECT_EQ(top, 2010);
    press(key::PgDn);
    EXPECT_EQ(pointer().row, 2047);
    EXPECT_EQ(w().top_row, 2028);
    EXPECT_EQ(press(key::PgDn), 1);
}

TEST_F(PointerTest, BigRightAndBigLeftScrollByAWindow) {
    press(key::BigRight);
    EXPECT_EQ(pointer().col, 8);
    EXPECT_EQ(w().left_column, 8);
    press(key::BigRight);
    EXPECT_EQ(pointer().col, 16);
    press(key::BigLeft);
    EXPECT_EQ(w().left_column, 8);     // P (15) is the last column fully shown
    EXPECT_EQ(pointer().col, 8);
    press(key::BigLeft);
    EXPECT_EQ(w().left_column, 0);
    EXPECT_EQ(press(key::BigLeft), 1);
    // Mixed widths: the column left of the old left column ends the window.
    w().widths[9] = 40;
    w().left_column = 12;
    set_pointer(12, 0);
    view.redisplay();
    press(key::BigLeft);
    EXPECT_EQ(w().left_column, 8);     // I J K L: 9 + 40 + 9 + 9 = 67 fits, H more would not
    // Near IV big right beeps.
    w().left_column = 250;
    set_pointer(250, 0);
    view.redisplay();
    EXPECT_EQ(press(key::BigRight), 1);
}

TEST_F(PointerTest, BigLeftWithAColumnThatFillsTheWindow) {
    w().widths[4] = 72;
    w().left_column = 5;
    set_pointer(5, 0);
    view.redisplay();
    press(key::BigLeft);
    // E alone fills the window, so the left column goes one further.
    EXPECT_EQ(w().left_column, 3);
    EXPECT_EQ(pointer().col, 3);
}

TEST_F(PointerTest, FrozenTitleRowsStopThePointerOutsidePointMode) {
    // Rows 1 to 3 frozen, the pointer on row 4.
    w().first_title_row = 0;
    w().title_rows = 3;
    w().top_row = 3;
    set_pointer(0, 3);
    view.redisplay();
    EXPECT_EQ(press(key::Up), 1);
    EXPECT_EQ(pointer().row, 3);
    set_pointer(2, 10);
    press(key::Home);
    EXPECT_EQ(pointer(), at(0, 3));
    // In POINT mode UP reaches row 1.
    press(key::Up, true);
    press(key::Up, true);
    press(key::Up, true);
    EXPECT_EQ(pointer().row, 0);
    EXPECT_EQ(press(key::Up, true), 1);
}

TEST_F(PointerTest, ScrollLockScrollsTheWindowInstead) {
    s.indicators().locks.scroll = true;
    set_pointer(2, 5);
    view.redisplay();
    press(key::Down);
    EXPECT_EQ(w().top_row, 1);
    EXPECT_EQ(pointer(), at(2, 5));
    press(key::Right);
    EXPECT_EQ(w().left_column, 1);
    EXPECT_EQ(pointer(), at(2, 5));
    press(key::Right);
    press(key::Right);
    EXPECT_EQ(pointer(), at(3, 5));    // moved with the window's left edge
    set_pointer(3, 0 + 1);
    press(key::Down);
    EXPECT_EQ(pointer().row, 2);       // moved with the top edge
    press(key::Up);
    press(key::Up);
    EXPECT_EQ(w().top_row, 0);
    EXPECT_EQ(press(key::Up), 0);      // no room: the pointer moves as usual
    EXPECT_EQ(pointer().row, 1);
}

TEST_F(PointerTest, WindowKeySwitchesSplitWindows) {
    EXPECT_EQ(press(key::Window), 1);
    settings.split = WindowSplit::Horizontal;
    settings.windows[1].title_rows = 2;
    settings.windows[1].first_title_row = 0;
    settings.windows[1].top_row = 2;
    settings.windows[1].cursor_row = 0;
    press(key::Window);
    EXPECT_EQ(settings.current_window, 1);
    EXPECT_EQ(pointer().row, 2);
    press(key::Window);
    EXPECT_EQ(settings.current_window, 0);
}

TEST_F(PointerTest, GotoJumpsAndScrollsTheTargetToTheTopLeft) {
    run("{GOTO}z100~");
    EXPECT_EQ(pointer(), at(25, 99));
    EXPECT_EQ(w().left_column, 25);
    EXPECT_EQ(w().top_row, 99);
    // A target inside the window only moves the pointer.
    run("{GOTO}ab105~");
    EXPECT_EQ(pointer(), at(27, 104));
    EXPECT_EQ(w().left_column, 25);
    // Cancelled: nothing happens.
    run("{GOTO}{ESC}");
    EXPECT_EQ(pointer(), at(27, 104));
    // Pointing: the top-left corner of the range.
    set_pointer(0, 0);
    run("{GOTO}{RIGHT}.{DOWN}{DOWN}~");
    EXPECT_EQ(pointer(), at(1, 0));
    run("{GOTO}b3..a2~");
    EXPECT_EQ(pointer(), at(0, 1));
}

TEST_F(PointerTest, GotoShowsItsPromptAndRefusesBadAddresses) {
    run("{GOTO}{SNAP}q{SNAP}zz1~");
    ASSERT_GE(snaps.size(), 2u);
    EXPECT_EQ(snaps[0].line(1), "Enter address to go to: A1");
    EXPECT_EQ(snaps[0].mode(), "POINT");
    EXPECT_EQ(snaps[1].line(1), "Enter address to go to: q");
    EXPECT_EQ(snaps[1].mode(), "EDIT ");
    EXPECT_EQ(last_error, static_cast<int>(Error::IllegalAddress));
    EXPECT_EQ(pointer(), at(0, 0));
}

}  // namespace
}  // namespace zel::testing
