/*
 * Drives range pointing and the input-range command with scripted keys, then checks the answers,
 * panel text, highlighting, pointer and window. Scripts run through with_keys, where ~ is Enter
 * and {SNAP} stores a picture of the screen in snaps, so a test can look at moments inside a
 * prompt as well as at the state left after it. Columns and rows count from 0 in at() and Range,
 * so A1 is (0, 0), and a Range lists first column, first row, last column, last row. The
 * range_input tests first point out a range in the same way, then move and type inside it.
 */
#include <gtest/gtest.h>

#include "screen/sheet_fixture.h"

namespace zel::testing {
namespace {

struct PointModeTest : SheetFixture {
    // Runs a range prompt with the script; the answer, or nothing when cancelled.
    std::optional<Range> prompt(std::string_view script, RangeStart start, Range r = Range::unset()) {
        std::optional<Range> answer;
        with_keys(script, [&] {
            s.set_write_position(0, 1);
            if (range_prompt(context, "Enter range: ", r, start)) answer = r;
        });
        return answer;
    }
    // at() throws when a snapshot was not taken, where plain indexing would read past the end.
    std::string panel(std::size_t i) const { return snaps.at(i).line(1); }
};

TEST_F(PointModeTest, PeriodCyclesTheFreeCornerClockwise) {
    // Free from A1: . RIGHT RIGHT DOWN gives A1..C2; each period then moves
    // the free corner (and the pointer) to the next corner clockwise.
    std::optional<Range> r = prompt(".{RIGHT}{RIGHT}{DOWN}{SNAP}.{SNAP}.{SNAP}{ESC}{SNAP}{ESC}", RangeStart::Free);
    EXPECT_FALSE(r);  // the second Esc cancels
    ASSERT_EQ(snaps.size(), 4u);
    EXPECT_EQ(panel(0), "Enter range: A1..C2");
    // The anchor is the corner opposite the free one: from C2 the free corner goes to A2, which
    // leaves C1 as the anchor, and then to A1 with C2.
    EXPECT_EQ(panel(1), "Enter range: C1..A2");
    EXPECT_EQ(panel(2), "Enter range: C2..A1");
    EXPECT_EQ(panel(3), "Enter range: C2");  // unanchored, the pointer on the anchor
    EXPECT_EQ(snaps[1].line(0).substr(0, 3), "A2:");
    EXPECT_EQ(snaps[2].line(0).substr(0, 3), "A1:");
    EXPECT_EQ(snaps[3].line(0).substr(0, 3), "C2:");
    EXPECT_EQ(snaps[0].mode(), "POINT");
    // Pointing is over: the pointer is back where it was, nothing highlighted but it.
    EXPECT_EQ(pointer(), at(0, 0));
    EXPECT_EQ(view.point_range(), std::nullopt);
}

TEST_F(PointModeTest, TheRangeIsHighlightedWhilePointing) {
    prompt(".{RIGHT}{DOWN}{SNAP}~", RangeStart::Free);
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].attrs[4], "1111" + std::string(18, '1'));
    EXPECT_EQ(snaps[0].attrs[5], "1111" + std::string(18, '1'));
    EXPECT_EQ(snaps[0].attrs[6], "1111");
    EXPECT_EQ(snaps[0].cursor_col, 13 + 4);  // the middle of the pointer's cell, B2
    EXPECT_EQ(snaps[0].cursor_row, 5);
    view.redisplay();
    // With the prompt over, only the pointer's own cell A1 is lit: 4 + 9 = 13 characters.
    EXPECT_EQ(d.attrs(4), "1111111111111");
    EXPECT_EQ(d.attrs(5), "1111");
}

TEST_F(PointModeTest, EnterGivesTheRangeWithItsCornersOrdered) {
    set_pointer(3, 5);
    view.redisplay();
    // From D6 the pointer goes to C5, which becomes the anchor, and then to B3. The anchor is the
    // lower right corner, yet the answer comes back as B3..C5.
    auto r = prompt("{UP}{LEFT}.{UP}{UP}{LEFT}~", RangeStart::Free);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (Range{1, 2, 2, 4}));
    EXPECT_EQ(pointer(), at(3, 5));
}

TEST_F(PointModeTest, StartForms) {
    set_pointer(2, 2);
    view.redisplay();
    // Anchored at the pointer: the first text is both corners.
    prompt("{SNAP}{RIGHT}{SNAP}~", RangeStart::AtPointer, Range::cell(pointer()));
    EXPECT_EQ(panel(0), "Enter range: C3..C3");
    EXPECT_EQ(panel(1), "Enter range: C3..D3");
    // From a stored range: anchored at its first corner, the pointer on the second.
    auto r = prompt("{SNAP}{DOWN}~", RangeStart::FromRange, Range{1, 1, 4, 6});
    EXPECT_EQ(panel(0), "Enter range: B2..E7");
    EXPECT_EQ(snaps[0].line(0).substr(0, 3), "E7:");
    ASSERT_TRUE(r);
    // DOWN moves the free corner from E7 to E8, so only the last row changes, from 6 to 7.
    EXPECT_EQ(*r, (Range{1, 1, 4, 7}));
    // A single-cell stored range starts unanchored on that cell.
    prompt("{SNAP}~", RangeStart::FromRange, Range{5, 9, 5, 9});
    EXPECT_EQ(panel(0), "Enter range: F10");
    // An unset range makes any form start free.
    prompt("{SNAP}~", RangeStart::FromRange, Range::unset());
    EXPECT_EQ(panel(0), "Enter range: C3");
    // One unset coordinate, here the first column, is enough to make the whole range count as
    // unset.
    prompt("{SNAP}~", RangeStart::AtPointer, Range{kUnset, 0, 3, 3});
    EXPECT_EQ(panel(0), "Enter range: C3");
    EXPECT_EQ(pointer(), at(2, 2));
}

TEST_F(PointModeTest, CancelledPromptLeavesTheRangeAlone) {
    Range r{1, 1, 2, 2};
    // Calls range_prompt directly, because prompt() works on its own copy of the range and could
    // not show a change. The stored range starts anchored, so the first Esc drops the anchor and
    // the second cancels.
    with_keys("{ESC}{ESC}", [&] {
        s.set_write_position(0, 1);
        EXPECT_FALSE(range_prompt(context, "Enter range: ", r, RangeStart::FromRange));
    });
    EXPECT_EQ(r, (Range{1, 1, 2, 2}));
}

TEST_F(PointModeTest, BackspaceReturnsToWherePointingBegan) {
    set_pointer(1, 1);
    view.redisplay();
    auto r = prompt(".{PGDN}{BIGRIGHT}{BS}{SNAP}~", RangeStart::Free);
    // BS also drops the anchor set by the period: the panel shows B2 alone, not B2..B2.
    EXPECT_EQ(panel(0), "Enter range: B2");
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, Range::cell(at(1, 1)));
    EXPECT_EQ(settings.window().left_column, 0);
    EXPECT_EQ(settings.window().top_row, 0);
}

TEST_F(PointModeTest, PointingRestoresTheWindowItScrolled) {
    auto r = prompt("{PGDN}{PGDN}{BIGRIGHT}~", RangeStart::Free);
    ASSERT_TRUE(r);
    // Two pages of 20 rows reach row index 40 and one big step right reaches column 8, so the
    // answer is I41 although the window goes back to A1.
    EXPECT_EQ(*r, Range::cell(at(8, 40)));
    EXPECT_EQ(pointer(), at(0, 0));
    EXPECT_EQ(settings.window().top_row, 0);
    EXPECT_EQ(settings.window().left_column, 0);
}

TEST_F(PointModeTest, AbsCyclesTheDollarSigns) {
    set_pointer(1, 3);
    view.redisplay();
    // Four ABS presses go once round the cycle and end on the plain form, so the fifth, after the
    // anchor is set, starts again at $B$4 and marks both corners.
    prompt("{SNAP}{ABS}{SNAP}{ABS}{SNAP}{ABS}{SNAP}{ABS}{SNAP}.{RIGHT}{ABS}{SNAP}~", RangeStart::Free);
    EXPECT_EQ(panel(0), "Enter range: B4");
    EXPECT_EQ(panel(1), "Enter range: $B$4");
    EXPECT_EQ(panel(2), "Enter range: B$4");
    EXPECT_EQ(panel(3), "Enter range: $B4");
    EXPECT_EQ(panel(4), "Enter range: B4");
    EXPECT_EQ(panel(5), "Enter range: $B$4..$C$4");
}

TEST_F(PointModeTest, ResultCarriesRelativeOffsetsFromTheOrigin) {
    set_pointer(4, 10);  // E11
    view.redisplay();
    PointResult p;
    // Pointing goes from E11 to D9, and the second ABS leaves just the row absolute.
    with_keys("{UP}{UP}{LEFT}{ABS}{ABS}~", [&] { p = point_mode(context, std::nullopt, Range::unset(), false, false); });
    EXPECT_EQ(p.key, key::Enter);
    EXPECT_EQ(p.text(), "D$9");
    const auto words = p.words();
    // A relative part holds the distance from the origin cell in its low 14 bits with the top bit
    // set: -1 & 0x3FFF is 0x3FFF, so the word is 0xBFFF. An absolute part is the plain index, 8
    // for row 9.
    EXPECT_EQ(words[0], 0x8000 | (-1 & 0x3FFF));  // column relative: one left
    EXPECT_EQ(words[1], 8);                        // row absolute
    EXPECT_EQ(words[2], words[0]);
    EXPECT_EQ(words[3], words[1]);
}

TEST_F(PointModeTest, TypedAnswers) {
    struct Case {
        const char* typed;
        Range want;
    } cases[] = {
        {"b2~", Range{1, 1, 1, 1}},
        {"C5..a1~", Range{0, 0, 2, 4}},
        {"$d$4.e9~", Range{3, 3, 4, 8}},
        {"iv2048~", Range{255, 2047, 255, 2047}},
    };
    // Typing replaces the offered cell A1. Case does not matter, one period or two separate the
    // corners, they come back in order, and IV2048 is the last cell accepted.
    for (const Case& c : cases) {
        auto r = prompt(c.typed, RangeStart::AtPointer, Range::cell(pointer()));
        ASSERT_TRUE(r) << c.typed;
        EXPECT_EQ(*r, c.want) << c.typed;
    }
    // Esc on an empty answer goes back to pointing.
    auto r = prompt("x{ESC}{ESC}{SNAP}{RIGHT}~", RangeStart::Free);
    EXPECT_EQ(panel(0), "Enter range: A1");
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, Range::cell(at(1, 0)));
}

TEST_F(PointModeTest, BadTypedAnswersAreIllegalAddresses) {
    // In turn: row 0, a row past 2048, a column past IV, a missing second corner, an unknown name
    // and a trailing space.
    for (const char* typed : {"a0~", "a2049~", "iw1~", "b2..~", "nosuchname~", "a1 ~"}) {
        // No error thrown leaves -1, which then fails the comparison below.
        int error = -1;
        with_keys(typed, [&] {
            s.set_write_position(0, 1);
            Range r = Range::unset();
            try {
                range_prompt(context, "Enter range: ", r, RangeStart::Free);
            } catch (const Restart& e) {
                error = e.error;
            }
        });
        EXPECT_EQ(error, static_cast<int>(Error::IllegalAddress)) << typed;
    }
}

TEST_F(PointModeTest, TypedAnswerHoldsAtMost59Characters) {
    const std::string long_answer(59, 'a');
    // The b is the 60th character and beeps. Three Escs are needed to get out: one empties the
    // answer, one returns to pointing and one cancels.
    prompt(long_answer + "b{SNAP}{ESC}{ESC}{ESC}", RangeStart::Free);
    // The prompt takes 13 of the 80 columns and one is kept free, so 66 remain and all 59
    // characters show.
    EXPECT_EQ(panel(0), "Enter range: " + long_answer.substr(0, 80 - 13 - 1));
    EXPECT_EQ(snaps[0].beeps, 1);
}

TEST_F(PointModeTest, NameKeyUsesTheRangeNameMenu) {
    // Without the range-name menu NAME beeps and pointing goes on.
    const int before = d.beeps;
    auto r = prompt("{NAME}{RIGHT}~", RangeStart::Free);
    EXPECT_EQ(d.beeps, before + 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, Range::cell(at(1, 0)));

    int shown = 0;
    // A cancelled menu returns to pointing, so the second NAME is read by the same prompt. A
    // chosen text ends the prompt as its answer, with no Enter in the script.
    context.hooks.name_menu = [&] {
        ++shown;
        if (shown == 1) return NameMenuAnswer{NameMenuAnswer::Kind::Cancelled, "", 0};
        return NameMenuAnswer{NameMenuAnswer::Kind::Chosen, "c3..d4", 0};
    };
    r = prompt("{NAME}{NAME}", RangeStart::Free);
    EXPECT_EQ(shown, 2);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (Range{2, 2, 3, 3}));
    // A key handed back by the menu acts as if pressed while pointing: Enter accepts B1.
    context.hooks.name_menu = [] { return NameMenuAnswer{NameMenuAnswer::Kind::Key, "", key::Enter}; };
    r = prompt("{RIGHT}{NAME}", RangeStart::Free);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, Range::cell(at(1, 0)));
}

TEST_F(PointModeTest, CtrlBreakBacksOutOfPointing) {
    auto r = prompt(".{RIGHT}{BREAK}", RangeStart::Free);
    EXPECT_FALSE(r);
    // The break stays pending after the prompt has returned, so code further out can still react
    // to it.
    EXPECT_TRUE(keys.break_pending());
}

// --- /Range Input --------------------------------------------------------------

struct RangeInputTest : SheetFixture {
    void unprotect(int c, int r) {
        cells.make_addressable(at(c, r));
        cells.entry(at(c, r)).set_format(0x7F);
    }
    // Keeps the error number of a Restart in last_error instead of letting it escape, so a test
    // can go on to check the pointer.
    void input(std::string_view script) {
        with_keys(script, [&] {
            try {
                range_input(context);
            } catch (const Restart& e) {
                last_error = e.error;
            }
        });
    }
};

TEST_F(RangeInputTest, MovesOnlyAmongUnprotectedCellsAndWraps) {
    set_pointer(1, 1);
    view.redisplay();
    unprotect(1, 1);
    unprotect(3, 1);
    // The keys up to the first ~ point out B2..D2. C2 is protected and skipped, RIGHT from D2 and
    // LEFT from B2 wrap round, and HOME and END go to the first and last input cell.
    input("{RIGHT}{RIGHT}~{SNAP}{RIGHT}{SNAP}{RIGHT}{SNAP}{LEFT}{SNAP}{HOME}{SNAP}{END}{SNAP}{ESC}");
    ASSERT_EQ(snaps.size(), 6u);
    const char* want[] = {"B2:", "D2:", "B2:", "D2:", "B2:", "D2:"};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(snaps[i].line(0).substr(0, 3), want[i]) << i;
    EXPECT_EQ(pointer(), at(1, 1));
}

TEST_F(RangeInputTest, EntriesGoIntoTheInputCells) {
    set_pointer(0, 0);
    unprotect(0, 0);
    unprotect(0, 1);
    unprotect(1, 0);
    // A1..B2 by column order: DOWN goes A1 -> A2 -> B1.
    input("{DOWN}{RIGHT}~12~{DOWN}/x{DOWN}7{DOWN}~");
    EXPECT_EQ(contents(0, 0), "12");
    EXPECT_EQ(contents(0, 1), "'/x");   // "/" is an ordinary character here
    EXPECT_EQ(contents(1, 0), "7");
    EXPECT_EQ(pointer(), at(0, 0));
    EXPECT_TRUE(s.marked_for_redraw());
}

TEST_F(RangeInputTest, NoUnprotectedCellIsAnError) {
    set_pointer(4, 4);
    view.redisplay();
    settings.window().top_row = 0;
    input("{RIGHT}{DOWN}~");
    EXPECT_EQ(last_error, static_cast<int>(Error::NoUnprotectedCells));
    EXPECT_EQ(pointer(), at(4, 4));
}

TEST_F(RangeInputTest, TheInputRangeBecomesTheWindowsTopLeft) {
    for (int c = 10; c < 14; ++c) unprotect(c, 30);
    set_pointer(10, 30);
    view.redisplay();
    input("{RIGHT}{RIGHT}{RIGHT}~{SNAP}{RIGHT}{SNAP}{ESC}");
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0].text(3, 4, 9), "    K    ");
    EXPECT_EQ(snaps[0].text(4, 0, 4), "31  ");
    // The next cell is inside the window: it does not scroll.
    EXPECT_EQ(snaps[1].text(3, 4, 9), "    K    ");
    EXPECT_EQ(snaps[1].line(0).substr(0, 4), "L31:");
}

}  // namespace
}  // namespace zel::testing
