#include <gtest/gtest.h>

#include "sheet/window_view.h"

namespace zel {
namespace {

// A window on an 80 x 25 screen, as the worksheet starts.
WindowBlock fresh_window() {
    WorksheetSettings s;
    reset_window_layout(s, 80, 25);
    return s.windows[0];
}

TEST(WindowView, FreshWindowShowsEightColumnsAndTwentyRows) {
    WindowBlock w = fresh_window();
    EXPECT_EQ(w.columns_shown, 8);
    EXPECT_EQ(w.rows_shown, 20);
    EXPECT_EQ(w.window_width, 72);
    EXPECT_EQ(visible_column(w, 7), 7);
    auto h = cell_screen_position(w, CellAddr{7, 19});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->column, 4 + 63);
    EXPECT_EQ(h->line, 23);
    EXPECT_EQ(h->width, 9);
    EXPECT_FALSE(cell_screen_position(w, CellAddr{8, 0}));
    EXPECT_FALSE(cell_screen_position(w, CellAddr{0, 20}));
}

TEST(WindowView, CountingColumnsWithMixedWidths) {
    struct Case {
        int widths[4];  // A..D; the rest 9
        int titles;
        int shown;
    } cases[] = {
        {{10, 10, 10, 10}, 0, 7},   // 40 + 27 = 67, a 9 more would pass 72
        {{72, 9, 9, 9}, 0, 1},      // one column fills the window
        {{72, 9, 9, 9}, 1, 2},      // the titles fill it: one clipped column more
        {{40, 40, 9, 9}, 2, 3},     // titles wider than the window: still one more
        {{1, 1, 1, 1}, 0, 11},      // 4 + 7 * 9 = 67, one more 9 passes 72
    };
    for (const Case& c : cases) {
        WindowBlock w = fresh_window();
        for (int i = 0; i < 4; ++i) w.widths[i] = static_cast<std::uint8_t>(c.widths[i]);
        w.title_columns = static_cast<std::uint16_t>(c.titles);
        w.left_column = static_cast<std::uint16_t>(c.titles);
        count_columns(w);
        EXPECT_EQ(w.columns_shown, c.shown) << c.widths[0] << " titles " << c.titles;
    }
}

TEST(WindowView, DamagedBlocksStayBounded) {
    WindowBlock w = fresh_window();
    w.global_width = 0;   // a width of 0 counts as 1
    w.window_width = 65535;
    count_columns(w);
    EXPECT_LE(w.columns_shown, 1024);
    EXPECT_EQ(column_width(w, 300), 1);  // beyond IV: the global width
    w = fresh_window();
    w.title_rows = 40;    // more title rows than rows shown
    w.cursor_row = 2047;
    w.cursor_column = 900;
    make_pointer_visible(w);
    EXPECT_EQ(w.cursor_column, 255);
    EXPECT_LE(w.top_row, 2047);
    EXPECT_EQ(scrolling_rows(w), 1);
}

TEST(WindowView, PointerBelowOrRightOfTheWindowScrollsItJustEnough) {
    WindowBlock w = fresh_window();
    w.cursor_row = 20;                 // row 21, one below
    EXPECT_TRUE(make_pointer_visible(w));
    EXPECT_EQ(w.top_row, 1);
    w.cursor_column = 8;               // column I, one right
    EXPECT_TRUE(make_pointer_visible(w));
    EXPECT_EQ(w.left_column, 1);
    EXPECT_FALSE(make_pointer_visible(w));
    w.cursor_column = 3;
    w.cursor_row = 0;
    EXPECT_TRUE(make_pointer_visible(w));
    EXPECT_EQ(w.left_column, 1);       // D is still shown from B
    EXPECT_EQ(w.top_row, 0);
    w.cursor_column = 0;
    EXPECT_TRUE(make_pointer_visible(w));
    EXPECT_EQ(w.left_column, 0);
}

TEST(WindowView, FarRightPointerBecomesTheRightmostScrollingColumn) {
    WindowBlock w = fresh_window();
    w.widths[20] = 30;
    w.cursor_column = 20;              // U, 30 wide: 30 + 4 * 9 = 66 fits, 5 * 9 more would not
    make_pointer_visible(w);
    EXPECT_EQ(w.left_column, 16);
    EXPECT_EQ(visible_column(w, w.columns_shown - 1), 20);
}

TEST(WindowView, TitlesComeFirstThenTheScrollingPart) {
    WindowBlock w = fresh_window();
    w.first_title_column = 1;
    w.title_columns = 2;               // B and C frozen
    w.left_column = 10;
    w.first_title_row = 0;
    w.title_rows = 3;
    w.top_row = 50;
    count_columns(w);
    EXPECT_EQ(visible_column(w, 0), 1);
    EXPECT_EQ(visible_column(w, 2), 10);
    EXPECT_EQ(visible_row(w, 2), 2);
    EXPECT_EQ(visible_row(w, 3), 50);
    EXPECT_EQ(first_movable_column(w, false), 3);
    EXPECT_EQ(first_movable_row(w, false), 3);
    EXPECT_EQ(first_movable_column(w, true), 0);
    auto p = cell_screen_position(w, CellAddr{10, 50});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->column, 4 + 18);
    EXPECT_EQ(p->line, 4 + 3);
    // Scrolled back so that the scrolling part starts inside the titles:
    // the pointer may go anywhere.
    w.left_column = 2;
    EXPECT_EQ(first_movable_column(w, false), 0);
}

TEST(WindowView, SynchronisedScrolling) {
    WorksheetSettings s;
    reset_window_layout(s, 80, 25);
    s.windows[1] = s.windows[0];
    s.split = WindowSplit::Horizontal;
    s.window().left_column = 5;
    s.window().cursor_column = 7;
    s.window().top_row = 30;
    EXPECT_TRUE(synchronise_windows(s));
    EXPECT_EQ(s.windows[1].left_column, 5);
    EXPECT_EQ(s.windows[1].cursor_column, 7);
    EXPECT_EQ(s.windows[1].top_row, 0);     // rows are not shared above each other
    EXPECT_FALSE(synchronise_windows(s));

    s.split = WindowSplit::Vertical;
    s.windows[1].title_rows = 2;
    s.window().title_rows = 1;
    s.window().cursor_row = 40;
    EXPECT_TRUE(synchronise_windows(s));
    EXPECT_EQ(s.windows[1].top_row, 31);
    EXPECT_EQ(s.windows[1].cursor_row, 40);
    s.window().title_rows = 5;
    s.window().top_row = 0;
    synchronise_windows(s);
    EXPECT_EQ(s.windows[1].top_row, 0);     // never below 0

    s.scroll_sync = false;
    s.window().top_row = 100;
    EXPECT_FALSE(synchronise_windows(s));
    EXPECT_EQ(s.windows[1].top_row, 0);
}

TEST(WindowView, ClippedColumnAtTheWindowEdgeHasNoVisibleCharacters) {
    WindowBlock w = fresh_window();
    w.widths[0] = 72;
    w.title_columns = 1;
    w.left_column = 1;
    count_columns(w);
    auto p = cell_screen_position(w, CellAddr{1, 0});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->column, 76);
    EXPECT_EQ(p->width, 9);
    EXPECT_EQ(p->visible, 0);
}

// A resized screen keeps a split: the first window keeps its size while the
// second still gets its share, the second takes the rest, and a screen
// going back to its old size gets the old layout back.
TEST(WindowView, AResizedScreenKeepsTheSplitAndTheTitlesThatFit) {
    struct Size {
        int w, h;
    };
    struct Case {
        const char* what;
        WindowSplit split;
        int first;         // the first window's width (vertical) or rows (horizontal) at 132 x 43
        Size to;
        int first_after, second_after, second_place;  // sizes, and the second's screen_left or screen_top
    } cases[] = {
        {"vertical, fits", WindowSplit::Vertical, 40, {80, 25}, 40, 32, 48},
        {"vertical, wider", WindowSplit::Vertical, 40, {100, 30}, 40, 52, 48},
        {"vertical, first too wide", WindowSplit::Vertical, 70, {80, 25}, 63, 9, 71},
        {"horizontal, fits", WindowSplit::Horizontal, 8, {80, 25}, 8, 11, 13},
        {"horizontal, first too tall", WindowSplit::Horizontal, 30, {80, 25}, 18, 1, 23},
        {"horizontal, smallest screen", WindowSplit::Horizontal, 8, {40, 10}, 3, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorksheetSettings s;
        reset_window_layout(s, 132, 43);
        WindowBlock& a = s.windows[0];
        a.title_rows = 2;
        a.title_columns = 1;
        a.left_column = 1;
        a.top_row = 2;
        s.windows[1] = a;
        WindowBlock& b = s.windows[1];
        s.split = c.split;
        s.current_window = 1;
        if (c.split == WindowSplit::Vertical) {
            a.window_width = static_cast<std::uint16_t>(c.first);
            b.window_width = static_cast<std::uint16_t>(124 - c.first);
            b.screen_left = static_cast<std::uint16_t>(c.first + 8);
        } else {
            a.rows_shown = static_cast<std::uint16_t>(c.first);
            b.rows_shown = static_cast<std::uint16_t>(37 - c.first);
            b.screen_top = static_cast<std::uint16_t>(42 - b.rows_shown);
        }
        const WorksheetSettings before = s;

        fit_windows_to_resized_screen(s, c.to.w, c.to.h);
        ASSERT_EQ(s.split, c.split);
        EXPECT_EQ(s.current_window, 1);
        if (c.split == WindowSplit::Vertical) {
            EXPECT_EQ(a.window_width, c.first_after);
            EXPECT_EQ(b.window_width, c.second_after);
            EXPECT_EQ(b.screen_left, c.second_place);
            EXPECT_EQ(a.rows_shown, c.to.h - 5);
            EXPECT_EQ(b.rows_shown, c.to.h - 5);
        } else {
            EXPECT_EQ(a.rows_shown, c.first_after);
            EXPECT_EQ(b.rows_shown, c.second_after);
            EXPECT_EQ(b.screen_top, c.second_place);
            EXPECT_EQ(a.window_width, c.to.w - 8);
        }
        // The titles fit every one of these windows but the one-row window.
        EXPECT_EQ(a.title_columns, 1);
        EXPECT_EQ(a.title_rows, std::min(2, a.rows_shown - 1));
        EXPECT_EQ(b.title_rows, std::min(2, b.rows_shown - 1));
        EXPECT_EQ(a.top_row, 2);

        fit_windows_to_resized_screen(s, 132, 43);
        if (c.first_after == c.first) {  // the old sizes come back
            EXPECT_EQ(s.windows[0].window_width, before.windows[0].window_width);
            EXPECT_EQ(s.windows[0].rows_shown, before.windows[0].rows_shown);
            EXPECT_EQ(s.windows[1].window_width, before.windows[1].window_width);
            EXPECT_EQ(s.windows[1].rows_shown, before.windows[1].rows_shown);
            EXPECT_EQ(s.windows[1].screen_left, before.windows[1].screen_left);
            EXPECT_EQ(s.windows[1].screen_top, before.windows[1].screen_top);
        }
    }
}

TEST(WindowView, AResizedUnsplitScreenIsLaidOutAsAFreshOneOfItsSize) {
    WorksheetSettings s;
    reset_window_layout(s, 132, 43);
    s.windows[0].title_rows = 30;  // more than 80 x 25 leaves room for
    s.windows[0].first_title_row = 0;
    s.windows[0].top_row = 30;
    fit_windows_to_resized_screen(s, 80, 25);
    WorksheetSettings fresh;
    reset_window_layout(fresh, 80, 25);
    EXPECT_EQ(s.split, WindowSplit::None);
    EXPECT_EQ(s.windows[0].window_width, fresh.windows[0].window_width);
    EXPECT_EQ(s.windows[0].rows_shown, fresh.windows[0].rows_shown);
    EXPECT_EQ(s.windows[0].columns_shown, fresh.windows[0].columns_shown);
    EXPECT_EQ(s.windows[0].title_rows, 19);  // one scrolling row is left
}

}  // namespace
}  // namespace zel
