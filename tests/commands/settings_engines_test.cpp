/*
 * Checks two groups of commands that work on settings rather than on cell contents. The range
 * commands change format, label prefix and protection of cells, where bit 0x80 of the format byte
 * is the protection and the other bits the display format. The window commands work on a
 * WorksheetSettings alone, with the screen size passed in, and freeze titles or split the window
 * at the pointer. They return false when they cannot act, which the tests treat as a beep.
 */
#include <gtest/gtest.h>

#include "command_sheet.h"
#include "commands/range_settings.h"
#include "commands/window_commands.h"
#include "sheet/window_view.h"

namespace zel::testing {
namespace {

struct RangeSettingsTest : ::testing::Test, CommandSheet {};

TEST_F(RangeSettingsTest, FormatKeepsProtectionAndMakesFormattedBlanks) {
    enter("A1", "5");
    cells().entry(cell_at("A1")).set_format(0x71);  // unprotected General
    // A1 keeps its cleared protection bit and becomes 0x02. B2 did not exist, so it is made as a
    // protected blank, 0x80 plus 0x02.
    range_format(edit, range_at("A1..B2"), 0x02);
    EXPECT_EQ(format("A1"), 0x02);
    EXPECT_EQ(format("B2"), 0x82);
    EXPECT_EQ(kind("B2"), CellKind::Blank);
    EXPECT_FALSE(cells().lookup(cell_at("B2")).empty());
}

TEST_F(RangeSettingsTest, ResetBeyondTheUsedAreaChangesNothing) {
    enter("A1", "5");
    cells().entry(cell_at("A1")).set_format(0x02);
    // The reset format 0x7F must not enlarge the table: cells outside it have no format to take
    // back, and creating them would only cost memory.
    range_format(edit, range_at("C5..F9"), 0x7F);
    EXPECT_EQ(cells().columns(), 1);
    EXPECT_EQ(cells().rows(), 1);
    range_format(edit, range_at("A1..F9"), 0x7F);
    EXPECT_EQ(format("A1"), 0x7F);
    EXPECT_EQ(cells().columns(), 1);
}

TEST_F(RangeSettingsTest, LabelPrefixChangesOnlyLabels) {
    enter("A1", "left");
    enter("A2", "12");
    enter("A3", "^mid");
    // The prefix is replaced, not added, so ^mid becomes "mid. The number in A2 has no prefix and
    // stays as it is.
    range_label_prefix(edit, range_at("A1..A4"), '"');
    EXPECT_EQ(contents("A1"), "\"left");
    EXPECT_EQ(contents("A2"), "12");
    EXPECT_EQ(contents("A3"), "\"mid");
}

TEST_F(RangeSettingsTest, ProtectAndUnprotectTouchOnlyTheProtectionBit) {
    cells().make_addressable(cell_at("B2"));
    cells().entry(cell_at("A1")).set_format(0x22);
    range_protect(edit, range_at("A1..C3"), false);
    EXPECT_EQ(format("A1"), 0x22);
    EXPECT_EQ(format("C3"), 0x7F);
    // Protecting sets one bit, 0x22 plus 0x80 giving 0xA2, and the display format survives.
    range_protect(edit, range_at("A1..A1"), true);
    EXPECT_EQ(format("A1"), 0xA2);
}

// The layout for an 80 by 25 screen shows 20 sheet rows. Cursor positions and window origins count
// from zero.
struct WindowTest : ::testing::Test {
    WorksheetSettings s;
    WindowTest() { reset_window_layout(s, 80, 25); }
    WindowBlock& w() { return s.windows[0]; }
};

TEST_F(WindowTest, TitlesFreezeLeftOfAndAboveThePointer) {
    w().cursor_column = 2;
    w().cursor_row = 3;
    // The pointer is on C4, so columns A and B and rows 1 to 3 are frozen, and the scrolling part
    // begins at the pointer's own column and row.
    ASSERT_TRUE(titles_both(s));
    EXPECT_EQ(w().title_columns, 2);
    EXPECT_EQ(w().first_title_column, 0);
    EXPECT_EQ(w().left_column, 2);
    EXPECT_EQ(w().title_rows, 3);
    EXPECT_EQ(w().top_row, 3);
    ASSERT_TRUE(titles_clear(s));
    EXPECT_EQ(w().title_columns, 0);
    EXPECT_EQ(w().left_column, 0);
    EXPECT_EQ(w().top_row, 0);
    EXPECT_FALSE(titles_clear(s));
}

TEST_F(WindowTest, TitlesInTheFirstShownColumnOrRowOnlyBeep) {
    w().cursor_column = 0;
    w().cursor_row = 5;
    EXPECT_FALSE(titles_vertical(s));
    EXPECT_EQ(w().title_columns, 0);
    EXPECT_TRUE(titles_horizontal(s));
    // Clearing the row titles first brings row 1 back as the first shown row.
    w().cursor_row = 0;
    // A false result does not mean that nothing changed: the five title rows frozen just before
    // are gone.
    EXPECT_FALSE(titles_horizontal(s));
    EXPECT_EQ(w().title_rows, 0);
    EXPECT_EQ(w().top_row, 0);
}

TEST_F(WindowTest, HorizontalSplitAtThePointerRow) {
    w().cursor_row = 9;
    // The 20 rows divide into 9 above, one for the second window's border and 10 below. Row index
    // 9 now opens the lower window, so the upper cursor steps back to 8.
    ASSERT_TRUE(window_split_horizontal(s, 80, 25));
    EXPECT_EQ(s.split, WindowSplit::Horizontal);
    EXPECT_EQ(w().rows_shown, 9);
    EXPECT_EQ(w().cursor_row, 8);
    EXPECT_EQ(s.windows[1].rows_shown, 10);
    EXPECT_EQ(s.windows[1].screen_top, 14);
    EXPECT_EQ(s.windows[1].top_row, 9);
    EXPECT_EQ(s.current_window, 0);
    EXPECT_FALSE(window_split_horizontal(s, 80, 25));
    ASSERT_TRUE(window_clear(s, 80, 25));
    EXPECT_EQ(s.split, WindowSplit::None);
    EXPECT_EQ(w().rows_shown, 20);
    EXPECT_FALSE(window_clear(s, 80, 25));
}

TEST_F(WindowTest, SplitsThatCannotBeMadeChangeNothing) {
    w().cursor_row = 0;
    EXPECT_FALSE(window_split_horizontal(s, 80, 25));
    // Nineteen rows above and one border row would use up all 20.
    w().cursor_row = 19;
    EXPECT_FALSE(window_split_horizontal(s, 80, 25));  // no row left for the second window
    w().cursor_column = 0;
    EXPECT_FALSE(window_split_vertical(s, 80, 25));
    EXPECT_EQ(s.split, WindowSplit::None);
    EXPECT_EQ(w().rows_shown, 20);
}

TEST_F(WindowTest, VerticalSplitAtThePointerColumn) {
    w().cursor_column = 3;
    // Three columns of nine give the first window 27. The second starts at screen column 35 and
    // takes the remaining 45 of 80.
    ASSERT_TRUE(window_split_vertical(s, 80, 25));
    EXPECT_EQ(s.split, WindowSplit::Vertical);
    EXPECT_EQ(w().window_width, 27);
    EXPECT_EQ(w().cursor_column, 2);
    EXPECT_EQ(s.windows[1].screen_left, 35);
    EXPECT_EQ(s.windows[1].window_width, 45);
    EXPECT_EQ(s.windows[1].left_column, 3);
}

}  // namespace
}  // namespace zel::testing
