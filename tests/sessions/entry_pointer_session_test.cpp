// Scripted sessions of the real program: entries, editing, pointing, END
// and page movements, and label run-on, read back from screen snapshots.
#include <gtest/gtest.h>

#include <string>

#include "support/session_test.h"

namespace zel::testing {
namespace {

class EntrySession : public SessionTest {};

TEST_F(EntrySession, NumbersLabelsAndFormulas) {
    auto r = run("456~{SNAP}{DOWN}456abc~{SNAP}{ESC}{ESC}abc~{SNAP}{DOWN}+A1~{SNAP}");
    ASSERT_GE(r.snaps.size(), 4u);
    const Snapshot& number = r.snaps[0];
    EXPECT_EQ(number.text(0, 0, 7), "A1: 456") << number.dump();
    EXPECT_EQ(number.text(4, 4, 9), "     456 ");
    EXPECT_EQ(number.text(0, 75, 5), "READY");
    const Snapshot& rejected = r.snaps[1];
    EXPECT_EQ(rejected.text(0, 75, 5), "EDIT ") << rejected.dump();
    EXPECT_EQ(rejected.line(1), "456abc");
    EXPECT_EQ(rejected.cursor_x, 3);
    EXPECT_EQ(rejected.cursor_y, 1);
    EXPECT_EQ(rejected.beeps, 1);
    const Snapshot& label = r.snaps[2];
    EXPECT_EQ(label.text(0, 0, 8), "A2: 'abc") << label.dump();
    EXPECT_EQ(label.text(5, 4, 9), "abc      ");
    const Snapshot& formula = r.snaps[3];
    EXPECT_EQ(formula.text(0, 0, 7), "A3: +A1") << formula.dump();
    EXPECT_EQ(formula.text(6, 4, 9), "     456 ");
    EXPECT_EQ(formula.attr(6, 4), '1');  // the pointer
}

TEST_F(EntrySession, LongestEntryRefusesTheNextCharacter) {
    const std::string text(240, 'w');
    auto r = run(text + "{SNAP}y{SNAP}~{SNAP}");
    ASSERT_GE(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[0].beeps, 0);
    EXPECT_EQ(r.snaps[1].beeps, 1) << r.snaps[1].dump();
    EXPECT_EQ(r.snaps[2].text(0, 0, 10), "A1: 'wwwww");
    // The label runs on to the window's edge.
    EXPECT_EQ(r.snaps[2].text(4, 4, 72), std::string(72, 'w'));
}

TEST_F(EntrySession, EditKeyLoadsAFormula) {
    auto r = run("+B1*2~{EDIT}{SNAP}{BS}3~{SNAP}");
    ASSERT_GE(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].line(1), "+B1*2") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].text(0, 75, 5), "EDIT ");
    EXPECT_EQ(r.snaps[0].cursor_x, 5);
    EXPECT_EQ(r.snaps[1].text(0, 0, 9), "A1: +B1*3");
}

// The control panel and EDIT give a constant all the digits it needs, and
// a constant past General's exponents instead of asterisks; Enter keeps
// the formula's value.
TEST_F(EntrySession, EditKeepsEveryDigitOfAConstant) {
    const std::string tiny = "0." + std::string(50, '0') + "1E-99*A1";  // 1E-150 times A1
    auto r = run("2~{RIGHT}+A1*1.23456789012345~{SNAP}{EDIT}{SNAP}~{SNAP}{RIGHT}" + tiny + "~{SNAP}{EDIT}~{SNAP}");
    ASSERT_GE(r.snaps.size(), 5u);
    EXPECT_EQ(r.snaps[0].text(0, 0, 24), "B1: +A1*1.23456789012345") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].line(1), "+A1*1.23456789012345") << r.snaps[1].dump();
    EXPECT_EQ(r.snaps[2].text(0, 0, 24), "B1: +A1*1.23456789012345");
    EXPECT_EQ(r.snaps[2].text(4, 13, 9), "2.469135 ");  // the cell keeps General
    EXPECT_EQ(r.snaps[3].text(0, 0, 4 + static_cast<int>(tiny.size())), "C1: " + tiny) << r.snaps[3].dump();
    EXPECT_EQ(r.snaps[4].text(0, 0, 4 + static_cast<int>(tiny.size())), "C1: " + tiny) << r.snaps[4].dump();
    EXPECT_EQ(r.snaps[4].beeps, 0);
}

TEST_F(EntrySession, PointingAtACellInsideAFormula) {
    auto r = run("{RIGHT}5{LEFT}+{RIGHT}{SNAP}~{SNAP}");
    ASSERT_GE(r.snaps.size(), 2u);
    const Snapshot& pointing = r.snaps[0];
    EXPECT_EQ(pointing.text(0, 75, 5), "POINT") << pointing.dump();
    EXPECT_EQ(pointing.line(1), "+B1");
    EXPECT_EQ(pointing.text(0, 0, 5), "B1: 5");
    EXPECT_EQ(pointing.attr(4, 13), '1');
    const Snapshot& stored = r.snaps[1];
    EXPECT_EQ(stored.text(0, 0, 7), "A1: +B1") << stored.dump();
    EXPECT_EQ(stored.text(4, 4, 9), "       5 ");
}

// Whatever empties the entry line, READY shows no cursor, as on a fresh screen.
TEST_F(EntrySession, AClearedEntryLineShowsNoCursor) {
    struct Case {
        const char* what;
        const char* keys;
    };
    const Case cases[] = {
        {"fresh READY", ""},
        {"Esc clears a typed label", "hello{ESC}"},
        {"Esc clears a formula after pointing", "+{RIGHT}{ESC}{ESC}"},
        {"Ctrl-Break while typing", "hello{BREAK}"},
        {"Ctrl-Break while pointing in a formula", "+{RIGHT}{BREAK}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = run(std::string(c.keys) + "{SNAP}");
        ASSERT_GE(r.snaps.size(), 1u);
        const Snapshot& ready = r.snaps[0];
        EXPECT_EQ(ready.text(0, 75, 5), "READY") << ready.dump();
        EXPECT_EQ(ready.line(1), "");
        EXPECT_EQ(ready.cursor_y, 25) << ready.cursor_x << "," << ready.cursor_y;
    }
}

// One Ctrl-Break leaves /Range Input, with or without a typed entry: the
// next "/" opens the main menu instead of being typed into the input cell.
TEST_F(EntrySession, CtrlBreakLeavesRangeInput) {
    for (const char* typed : {"", "abc"}) {
        SCOPED_TRACE(typed);
        auto r = run("{RIGHT}{DOWN}/ru~/ri{LEFT}{UP}~" + std::string(typed) + "{BREAK}{SNAP}/{SNAP}");
        ASSERT_GE(r.snaps.size(), 2u);
        const Snapshot& after = r.snaps[0];
        EXPECT_EQ(after.text(0, 75, 5), "READY") << after.dump();
        EXPECT_EQ(after.text(0, 0, 4), "B2: ");  // the pointer is back where it was
        EXPECT_EQ(after.line(1), "");
        EXPECT_EQ(r.snaps[1].text(0, 75, 5), "MENU ") << r.snaps[1].dump();
    }
}

// Only 32 to 126 are typed characters: a character outside ASCII beeps and
// types nothing, whether the code page has a byte for it (é) or not (€).
TEST_F(EntrySession, CharactersOutsideAsciiAreRefused) {
    auto r = run("a\xC3\xA9\xE2\x82\xAC" "b{SNAP}~{SNAP}");
    ASSERT_GE(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].line(1), "ab") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].beeps, 2);
    EXPECT_EQ(r.snaps[1].text(0, 0, 8), "A1: 'ab ") << r.snaps[1].dump();
}

TEST_F(EntrySession, EndMovementsOnAFreshSheet) {
    auto r = run("{END}{SNAP}{RIGHT}{SNAP}{END}{DOWN}{SNAP}{END}{HOME}{SNAP}{HOME}{END}{HOME}{SNAP}");
    ASSERT_GE(r.snaps.size(), 5u);
    EXPECT_EQ(r.snaps[0].text(24, 77, 3), "END") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].text(0, 0, 7), "IV1:   ");
    EXPECT_EQ(r.snaps[1].text(24, 77, 3), "   ");
    EXPECT_EQ(r.snaps[2].text(0, 0, 9), "IV2048:  ");
    EXPECT_EQ(r.snaps[2].text(23, 0, 4), "2048");
    // END HOME: the last cell of the table, A1 on a fresh sheet.
    EXPECT_EQ(r.snaps[3].text(0, 0, 4), "A1: ");
    EXPECT_EQ(r.snaps[4].text(0, 0, 4), "A1: ");
}

TEST_F(EntrySession, PageDownNearTheLastRow) {
    auto r = run("{GOTO}a2030~{SNAP}{PGDN}{SNAP}{PGDN}{SNAP}");
    ASSERT_GE(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[0].text(4, 0, 4), "2030") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].text(0, 0, 8), "A2048:  ") << r.snaps[1].dump();
    // GOTO put row 2030 at the top: 2048 is already shown, so there is no
    // page to scroll; the row past 2048 has no number.
    EXPECT_EQ(r.snaps[1].text(22, 0, 4), "2048");
    EXPECT_EQ(r.snaps[1].attr(22, 4), '1');
    EXPECT_EQ(r.snaps[1].text(23, 0, 4), "    ");
    EXPECT_EQ(r.snaps[1].text(4, 0, 4), "2030");
    EXPECT_EQ(r.snaps[2].beeps, 1);
}

TEST_F(EntrySession, PeriodCyclesTheCornersInARangePrompt) {
    auto r = run("{GOTO}.{RIGHT}{RIGHT}{DOWN}{SNAP}.{SNAP}.{SNAP}{ESC}{SNAP}{ESC}{SNAP}");
    ASSERT_GE(r.snaps.size(), 5u);
    EXPECT_EQ(r.snaps[0].line(1), "Enter address to go to: A1..C2") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].attrs[4].substr(0, 31), std::string(31, '1'));
    EXPECT_EQ(r.snaps[1].line(1), "Enter address to go to: C1..A2");
    EXPECT_EQ(r.snaps[2].line(1), "Enter address to go to: C2..A1");
    EXPECT_EQ(r.snaps[3].line(1), "Enter address to go to: C2");
    EXPECT_EQ(r.snaps[3].text(0, 0, 3), "C2:");
    EXPECT_EQ(r.snaps[4].text(0, 75, 5), "READY") << r.snaps[4].dump();
    EXPECT_EQ(r.snaps[4].text(0, 0, 3), "A1:");
}

TEST_F(EntrySession, LabelRunOnAndItsCut) {
    auto r = run("a long label here~{SNAP}{RIGHT}1~{SNAP}");
    ASSERT_GE(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].text(4, 4, 18), "a long label here ") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].text(4, 4, 27), std::string("a long la") + "       1 " + std::string(9, ' ')) << r.snaps[1].dump();
}

TEST_F(EntrySession, AFormulaThatOverflowsTheNumberStackIsReportedOnce) {
    // Sixty-five values on the stack at once: more than it holds.
    std::string sum = "@SUM(1";
    for (int i = 1; i < 65; ++i) sum += ",1";
    sum += ")";
    // Entered with automatic recalculation, then brought up to date again
    // with the CALC key: each shows the error once and Esc is back in READY.
    auto r = run(sum + "~{SNAP}{ESC}{SNAP}{CALC}{SNAP}{ESC}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 5u);
    for (std::size_t i : {0u, 2u}) {
        EXPECT_EQ(r.snaps[i].text(0, 75, 5), "ERROR") << i << "\n" << r.snaps[i].dump();
        EXPECT_EQ(r.snaps[i].line(24), "Number stack full") << i;
    }
    for (std::size_t i : {1u, 3u}) {
        EXPECT_EQ(r.snaps[i].text(0, 75, 5), "READY") << i << "\n" << r.snaps[i].dump();
        EXPECT_EQ(r.snaps[i].line(1), "") << i;
        EXPECT_EQ(r.snaps[i].line(24), "") << i;
    }
    EXPECT_EQ(r.snaps[1].line(0).rfind("A1: @SUM(1,1,", 0), 0u) << r.snaps[1].dump();
}

}  // namespace
}  // namespace zel::testing
