#include <gtest/gtest.h>

#include "screen/sheet_fixture.h"

namespace zel::testing {
namespace {

struct RedisplayTest : SheetFixture {
    void label(int c, int r, std::string_view text) { cells.store_label(at(c, r), text); }
    void number(int c, int r, double v) { cells.store_double(at(c, r), v); }
};

TEST_F(RedisplayTest, FreshScreenShowsBordersRowsAndThePointer) {
    view.redisplay();
    EXPECT_EQ(d.line(0), "A1:");
    EXPECT_EQ(d.line(3), "        A        B        C        D        E        F        G        H");
    // Four characters over the row numbers plus eight columns of nine make 76; a ninth column
    // would not fit, so the last four screen columns stay plain.
    EXPECT_EQ(d.attrs(3), std::string(76, '1'));
    EXPECT_EQ(d.text(4, 0, 4), "1   ");
    EXPECT_EQ(d.text(23, 0, 4), "20  ");
    EXPECT_EQ(d.line(24), "");
    // Row numbers and the pointer on A1 are highlighted, nothing else.
    EXPECT_EQ(d.attrs(4), "1111111111111");
    EXPECT_EQ(d.attrs(5), "1111");
    EXPECT_FALSE(s.marked_for_redraw());
    EXPECT_EQ(d.cursor_row, 25);  // hidden outside POINT mode
    EXPECT_FALSE(d.outside);
}

TEST_F(RedisplayTest, CellsArePlacedInTheirColumns) {
    label(0, 0, "'left");
    label(1, 0, "\"right");
    label(2, 0, "^mid");
    label(3, 0, "\\-=");
    number(4, 0, 4567.5);
    cells.store_integer(at(5, 0), -12);
    cells.entry(at(4, 0)).set_format(0x82);  // Fixed 2, protected
    view.redisplay();
    // Six columns of nine, from screen column 4. Numbers and right-aligned labels keep one blank
    // at the right, and the pattern after the backslash repeats until the cell is full, here
    // ending in the middle of a pair.
    EXPECT_EQ(d.text(4, 4, 54), std::string("left     ") + "   right " + "   mid   " + "-=-=-=-=-" + " 4567.50 " +
                                     "     -12 ");
    EXPECT_EQ(d.line(0), "A1: 'left");
    set_pointer(4, 0);
    view.redisplay();
    // The description gives the value as stored, 4567.5, although the cell itself is drawn with
    // two decimals.
    EXPECT_EQ(d.line(0), "E1: (F2) 4567.5");
}

TEST_F(RedisplayTest, LabelRunsOnUntilTheNextCellIsFilled) {
    label(0, 0, "'a label that runs on");
    label(0, 1, "\"as wide!!");   // right-aligned, as wide as the column: drawn as left-aligned
    view.redisplay();
    // The 20 characters take nine in A, nine in B and two in C; the other seven places of C are
    // blank, of which four are compared.
    EXPECT_EQ(d.text(4, 4, 24), "a label that runs on    ");
    EXPECT_EQ(d.text(5, 4, 12), "as wide!!   ");
    number(1, 0, 7);
    s.mark_for_redraw();
    view.redisplay();
    EXPECT_EQ(d.text(4, 4, 24), "a label t       7       ");
    label(1, 0, "'x");
    s.mark_for_redraw();
    view.redisplay();
    EXPECT_EQ(d.text(4, 4, 24), "a label tx              ");
}

TEST_F(RedisplayTest, RunOnStopsAtTheWindowEdge) {
    label(7, 0, "'" + std::string(30, 'z'));
    view.redisplay();
    // H starts at 4 + 7 * 9 = 67 and ends at 75, so nine of the 30 characters show and the four
    // spare columns stay blank.
    EXPECT_EQ(d.text(4, 67, 13), "zzzzzzzzz    ");
}

TEST_F(RedisplayTest, ControlBytesAreDrawnAsBytes) {
    const std::string raw = std::string("'") + '\x01' + '\x1b' + '\x7f' + '\xff';
    label(0, 0, raw);
    view.redisplay();
    EXPECT_EQ(d.text(4, 4, 4), raw.substr(1));
    EXPECT_EQ(d.text(0, 4, 5), raw);
}

TEST_F(RedisplayTest, DescriptionShowsFormatAndProtection) {
    number(0, 0, 0.5);
    cells.entry(at(0, 0)).set_format(0x31);  // Percent 1, unprotected
    view.redisplay();
    EXPECT_EQ(d.line(0), "A1: (P1) U 0.5");
    cells.make_addressable(at(1, 0));
    cells.entry(at(1, 0)).set_format(0x7F);  // a blank, default format, unprotected
    set_pointer(1, 0);
    view.redisplay();
    // A default format gives no parentheses and a blank gives no contents, so only the protection
    // mark is left.
    EXPECT_EQ(d.line(0), "B1: U");
}

TEST_F(RedisplayTest, UnprotectedCellsKeepTheirAttributeWhenThePointerLeaves) {
    number(0, 1, 5);
    cells.entry(at(0, 1)).set_format(0x7F);
    view.redisplay();
    // Attribute 2 marks an unprotected cell. The pointer's 1 covers it, and when the pointer
    // leaves, the 2 must return, not the 0 of a protected cell.
    EXPECT_EQ(d.attrs(5), "1111222222222");
    set_pointer(0, 1);
    view.redisplay();
    EXPECT_EQ(d.attrs(5), "1111111111111");
    EXPECT_EQ(d.attrs(4), "1111");
    set_pointer(0, 2);
    view.redisplay();
    EXPECT_EQ(d.attrs(5), "1111222222222");
}

TEST_F(RedisplayTest, PlainPointerMoveRedrawsLineZeroAndTheHighlightOnly) {
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 8; ++c) number(c, r, r * 10 + c);
    view.redisplay();
    d.reset_counts();
    set_pointer(1, 0);
    view.redisplay();
    EXPECT_EQ(d.written(0), 80 + 5);       // line 0 blanked, then "B1: 1"
    // No cell text is written again: the two highlight changes are counted apart from the
    // characters.
    EXPECT_EQ(d.written_total(), d.written(0));
    EXPECT_EQ(d.highlight_cells, 18);      // A1 off, B1 on
    EXPECT_EQ(d.attrs(4), "1111000000000111111111");
    d.reset_counts();
    view.redisplay();                      // nothing moved: only line 0
    EXPECT_EQ(d.highlight_cells, 0);
    EXPECT_EQ(d.written_total(), 80 + 5);
}

TEST_F(RedisplayTest, ScrollingByOneRowDrawsOnlyTheNewRow) {
    for (int r = 0; r < 30; ++r) number(0, r, r + 1);
    // Rows 0 to 19 are visible, so this is the last one and the next Down has to scroll.
    set_pointer(0, 19);
    view.redisplay();
    d.reset_counts();
    type("");
    ASSERT_TRUE(move_pointer(context, key::Down));
    EXPECT_EQ(d.scrolls, 1);
    EXPECT_FALSE(s.marked_for_redraw());
    // Checked before the next redisplay, so the counts are those of the pointer move alone: the
    // column letters and the 19 rows that moved up are not written.
    for (int line = 3; line < 23; ++line) EXPECT_EQ(d.written(line), 0) << line;
    EXPECT_GT(d.written(23), 0);
    view.redisplay();
    EXPECT_EQ(d.text(4, 0, 12), "2          2");
    EXPECT_EQ(d.text(23, 0, 12), "21        21");
    // The highlight moved with the rows and was put on the new row only.
    EXPECT_EQ(d.attrs(22), "1111");
    EXPECT_EQ(d.attrs(23), "1111111111111");
    EXPECT_EQ(settings.window().top_row, 1);
    // The window now starts at row 1, so the pointer is on its top row and Up scrolls the other
    // way.
    set_pointer(0, 1);
    move_pointer(context, key::Up);
    EXPECT_EQ(d.scrolls, 2);
    view.redisplay();
    EXPECT_EQ(d.text(4, 0, 12), "1          1");
    EXPECT_EQ(d.attrs(4), "1111111111111");
    EXPECT_EQ(d.attrs(5), "1111");
}

TEST_F(RedisplayTest, TitlesThatFillTheWindowLeaveOneClippedColumn) {
    WindowBlock& w = settings.window();
    // The title column takes all 72 characters of the window, leaving no room for column B, where
    // the pointer is. B still counts as shown, but neither its letter nor its label is drawn.
    w.widths[0] = 72;
    w.title_columns = 1;
    w.left_column = 1;
    set_pointer(1, 0);
    label(0, 0, "'" + std::string(80, 't'));
    label(1, 0, "'hidden");
    view.redisplay();
    EXPECT_EQ(w.columns_shown, 2);
    EXPECT_EQ(d.text(4, 4, 76), std::string(72, 't') + "    ");
    EXPECT_EQ(d.text(3, 76, 4), "    ");
    // The pointer's highlight reaches into the spare columns, clipped at the screen's edge.
    EXPECT_EQ(d.attrs(4).substr(76), "1111");
}

TEST_F(RedisplayTest, ColumnsBeyondIvHaveNoLetters) {
    WindowBlock& w = settings.window();
    // Column 250 is IQ and 255 is IV, the last one, so only six of the eight columns that fit get
    // a letter.
    w.left_column = 250;
    set_pointer(250, 0);
    view.redisplay();
    EXPECT_EQ(d.line(3), "        IQ       IR       IS       IT       IU       IV");
}

TEST_F(RedisplayTest, HorizontalSplitDrawsBothWindows) {
    settings.split = WindowSplit::Horizontal;
    WindowBlock& top = settings.windows[0];
    WindowBlock& bottom = settings.windows[1];
    top.rows_shown = 9;
    bottom.rows_shown = 10;
    bottom.screen_top = 14;
    bottom.top_row = 30;
    number(0, 30, 31);
    s.mark_for_redraw();
    view.redisplay();
    EXPECT_EQ(d.text(12, 0, 4), "9   ");
    EXPECT_EQ(d.text(13, 8, 1), "A");
    EXPECT_EQ(d.text(14, 0, 12), "31        31");
    EXPECT_EQ(d.text(23, 0, 4), "40  ");
    // Synchronised: the lower window follows the upper one's columns.
    set_pointer(12, 0);
    view.redisplay();
    EXPECT_EQ(bottom.left_column, top.left_column);
    // Column 12 must be the last of the eight visible, so both windows start at 12 - 7 = 5, which
    // is F.
    EXPECT_EQ(d.text(13, 8, 1), "F");
}

TEST_F(RedisplayTest, VerticalSplitScrollsBothWindowsByOneRow) {
    settings.split = WindowSplit::Vertical;
    WindowBlock& left = settings.windows[0];
    WindowBlock& right = settings.windows[1];
    left.window_width = 36;
    // The left window's four columns end at screen column 39; the right window's row numbers take
    // 40 to 43 and its cells start at 44.
    right.screen_left = 44;
    right.window_width = 36;
    right.left_column = 4;
    for (int r = 0; r < 30; ++r) number(4, r, r + 1);
    s.mark_for_redraw();
    set_pointer(0, 19);
    view.redisplay();
    EXPECT_EQ(d.text(3, 44, 5), "    E");
    d.reset_counts();
    move_pointer(context, key::Down);
    // One scroll for each window, as the right one follows the left one's rows.
    EXPECT_EQ(d.scrolls, 2);
    view.redisplay();
    EXPECT_FALSE(s.marked_for_redraw());
    EXPECT_EQ(right.top_row, 1);
    EXPECT_EQ(d.text(23, 40, 12), "21        21");
    EXPECT_EQ(d.text(4, 40, 12), "2          2");
}

TEST_F(RedisplayTest, PointRangeIsHighlightedAsFarAsVisible) {
    view.set_point_range(Range{1, 1, 9, 2});
    set_pointer(1, 1);
    view.redisplay();
    EXPECT_EQ(d.attrs(5), "1111000000000" + std::string(63, '1'));
    EXPECT_EQ(d.attrs(6), "1111000000000" + std::string(63, '1'));
    EXPECT_EQ(d.attrs(7), "1111");
    // In POINT mode the cursor is visible, in the middle of the pointer's cell: B starts at 13 and
    // its centre is 4 further on.
    EXPECT_EQ(d.cursor_col, 13 + 4);
    EXPECT_EQ(d.cursor_row, 5);
    view.set_point_range(std::nullopt);
    view.redisplay();
    EXPECT_EQ(d.attrs(5), "1111000000000111111111");
    EXPECT_EQ(d.attrs(6), "1111");
}

TEST_F(RedisplayTest, WithTheWindowHiddenTheScreenIsBlank) {
    view.redisplay();
    s.shown_mask() = shown::kHelp;
    view.redisplay();
    for (int r = 0; r < 25; ++r) EXPECT_EQ(d.line(r), "") << r;
    EXPECT_EQ(d.cursor_row, 25);
}

TEST_F(RedisplayTest, DamagedWindowBlocksWriteOnlyInsideTheWindowLines) {
    WindowBlock& w = settings.window();
    // Sizes and origins far beyond the screen and the worksheet. The drawing has to limit them
    // itself, keeping off the panel above and the status line below.
    w.screen_top = 0;
    w.screen_left = 1;
    w.rows_shown = 65535;
    w.window_width = 65535;
    w.title_rows = 70;
    w.title_columns = 300;
    w.first_title_column = 65000;
    w.first_title_row = 65000;
    w.global_width = 0;
    label(0, 0, "'x");
    s.set_write_position(0, 24);
    s.put_text("status");
    view.redisplay();
    EXPECT_FALSE(d.outside);
    EXPECT_EQ(d.line(24), "status");
    EXPECT_EQ(d.text(1, 0, 5), "     ");
}

}  // namespace
}  // namespace zel::testing
