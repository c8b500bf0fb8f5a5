#include <gtest/gtest.h>

#include "screen/sheet_fixture.h"
#include "ui/help_contexts.h"

namespace zel::testing {
namespace {

using ReadyEntryTest = SheetFixture;

TEST_F(ReadyEntryTest, FirstCharacterDecidesLabelNumberOrFormula) {
    struct Case {
        const char* typed;
        CellKind kind;
        const char* stored;
    } cases[] = {
        {"456~", CellKind::Integer, "456"},
        {"1.5e3~", CellKind::Integer, "1500"},
        {"-0.25~", CellKind::Number, "-0.25"},
        {"+5~", CellKind::Integer, "5"},
        {"$12~", CellKind::Integer, "12"},
        {"abc~", CellKind::Label, "'abc"},
        {" 456~", CellKind::Label, "' 456"},
        {"A1~", CellKind::Label, "'A1"},
        {"^mid~", CellKind::Label, "^mid"},
        {"\"r~", CellKind::Label, "\"r"},
        {"+A1~", CellKind::Formula, "+A1"},
        {"2*B1~", CellKind::Formula, "2*B1"},
        {"@SUM(A2..A3)~", CellKind::Formula, "@SUM(A2..A3)"},
    };
    for (const Case& c : cases) {
        run(c.typed);
        EXPECT_EQ(cells.lookup(at(0, 0)).kind(), c.kind) << c.typed;
        EXPECT_EQ(contents(0, 0), c.stored) << c.typed;
        EXPECT_EQ(pointer(), at(0, 0)) << c.typed;  // Enter does not move
        EXPECT_EQ(last_error, -1) << c.typed;
    }
}

TEST_F(ReadyEntryTest, ControlPanelWhileTypingAndAfter) {
    run("{SNAP}4{SNAP}x{SNAP}~{SNAP}");
    ASSERT_EQ(snaps.size(), 4u);
    EXPECT_EQ(snaps[0].mode(), "READY");
    EXPECT_EQ(snaps[1].mode(), "VALUE");
    EXPECT_EQ(snaps[1].line(1), "4");
    EXPECT_EQ(snaps[2].line(1), "4x");
    // 4x does not compile: EDIT with the text kept and the cursor where it stopped.
    EXPECT_EQ(snaps[3].mode(), "EDIT ");
    EXPECT_EQ(snaps[3].line(1), "4x");
    EXPECT_EQ(snaps[3].cursor_col, 1);
    EXPECT_EQ(snaps[3].beeps, 1);
    EXPECT_EQ(cells.lookup(at(0, 0)).kind(), CellKind::Blank);
}

TEST_F(ReadyEntryTest, RejectedFormulaCanBeMended) {
    run("456abc~{SNAP}{END}{BS}{BS}{BS}~{SNAP}");
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0].cursor_col, 3);  // after 456
    EXPECT_EQ(contents(0, 0), "456");
    EXPECT_EQ(snaps[1].line(0), "A1: 456" + std::string(80 - 7 - 5, ' ') + "READY");
    EXPECT_EQ(snaps[1].text(4, 4, 9), "     456 ");
}

TEST_F(ReadyEntryTest, FormulaIsShownAsTextInTheControlPanel) {
    run("7{DOWN}+A1*2~{SNAP}");
    EXPECT_EQ(snaps[0].line(0).substr(0, 9), "A2: +A1*2");
    EXPECT_EQ(snaps[0].text(5, 4, 9), "      14 ");
}

TEST_F(ReadyEntryTest, MovementKeysEndTheEntryAndMove) {
    run("a{RIGHT}b{DOWN}c{LEFT}d{UP}");
    EXPECT_EQ(contents(0, 0), "'a");
    EXPECT_EQ(contents(1, 0), "'b");
    EXPECT_EQ(contents(1, 1), "'c");
    EXPECT_EQ(contents(0, 1), "'d");
    EXPECT_EQ(pointer(), at(0, 0));
    // On an empty line the key only moves.
    run("{RIGHT}{RIGHT}{DOWN}");
    EXPECT_EQ(pointer(), at(2, 1));
}

TEST_F(ReadyEntryTest, GlobalLabelPrefix) {
    settings.label_prefix = '^';
    run("abc~");
    EXPECT_EQ(contents(0, 0), "^abc");
}

TEST_F(ReadyEntryTest, EntryHoldsAt240Characters) {
    const std::string text(240, 'q');
    run(text + "z{SNAP}~");
    EXPECT_EQ(snaps[0].beeps, 1);
    EXPECT_EQ(contents(0, 0), "'" + text);
    EXPECT_EQ(snaps[0].line(1), text.substr(240 - 79));  // the line scrolled to the cursor
}

TEST_F(ReadyEntryTest, EditKeyLoadsTheCellWithoutRangeNames) {
    cells.store_label(at(0, 0), "'abc");
    run("{EDIT}{SNAP}d~");
    EXPECT_EQ(snaps[0].mode(), "EDIT ");
    EXPECT_EQ(snaps[0].line(1), "'abc");
    EXPECT_EQ(contents(0, 0), "'abcd");
    run("+B1+$C$2~{EDIT}{SNAP}{ESC}{ESC}");
    EXPECT_EQ(snaps[0].line(1), "+B1+$C$2");
    EXPECT_EQ(snaps[0].cursor_col, 8);
    EXPECT_EQ(contents(0, 0), "+B1+$C$2");
}

// A formula rebuilt longer than 240 characters (".1" shows as "0.1") is
// loaded whole, and a retry after a compile failure keeps the whole line.
TEST_F(ReadyEntryTest, EditKeyKeepsALongFormulaWholeThroughARetry) {
    std::string typed = ".1";
    for (int i = 0; i < 78; ++i) typed += "+.1";
    std::string shown = "0.1";
    for (int i = 0; i < 78; ++i) shown += "+0.1";
    run(typed + "~");
    ASSERT_EQ(contents(0, 0), shown);
    run("{EDIT}~");
    EXPECT_EQ(contents(0, 0), shown);
    // Its first term dropped and a parenthesis opened: it does not compile,
    // and the line (313 characters) is edited again as it was.
    run("{EDIT}{HOME}{DEL}{DEL}{DEL}(~{SNAP}{END})~");
    EXPECT_EQ(snaps[0].mode(), "EDIT ");
    EXPECT_EQ(snaps[0].beeps, 1);
    std::string mended = "(+";
    for (int i = 0; i < 77; ++i) mended += "0.1+";
    EXPECT_EQ(contents(0, 0), mended + "0.1)");
}

// A label at the cell's limit goes through EDIT whole; made longer than a
// cell keeps, Enter beeps and goes back to EDIT, and the cell is as it was.
TEST_F(ReadyEntryTest, EditKeyKeepsALabelAtTheLimitAndRefusesALongerOne) {
    const std::string label = "'" + std::string(240, 'w');
    run(std::string(240, 'w') + "~{EDIT}~");
    EXPECT_EQ(contents(0, 0), label);
    run("{EDIT}{HOME}{DEL}x~{SNAP}{ESC}{ESC}");  // x and 240 w: with the prefix 242
    EXPECT_EQ(snaps[0].mode(), "EDIT ");
    EXPECT_EQ(snaps[0].beeps, 1);
    EXPECT_EQ(contents(0, 0), label);
}

TEST_F(ReadyEntryTest, CalcKeyTurnsAValueIntoItsNumber) {
    cells.store_integer(at(1, 0), 20);
    run("2*B1+1{CALC}{SNAP}~");
    EXPECT_EQ(snaps[0].line(1), "41");
    EXPECT_EQ(snaps[0].mode(), "EDIT ");
    EXPECT_EQ(cells.lookup(at(0, 0)).kind(), CellKind::Integer);
    EXPECT_EQ(contents(0, 0), "41");
}

TEST_F(ReadyEntryTest, PointingInsideAFormula) {
    // + then RIGHT points at B1; Enter stores the formula with it.
    run("+{RIGHT}{SNAP}~");
    EXPECT_EQ(snaps[0].mode(), "POINT");
    EXPECT_EQ(snaps[0].line(1), "+B1");
    EXPECT_EQ(contents(0, 0), "+B1");
    EXPECT_EQ(pointer(), at(0, 0));
    // + UP ABS Enter from B5: an absolute reference.
    set_pointer(1, 4);
    run("+{UP}{ABS}~");
    EXPECT_EQ(contents(1, 4), "+$B$4");
    // A range, then an operator continues the formula.
    set_pointer(3, 3);
    run("@SUM({LEFT}.{UP}{UP})*2~");
    EXPECT_EQ(contents(3, 3), "@SUM(C4..C2)*2");  // anchor first, as pointed
    // Esc ends pointing and leaves the line as it was.
    set_pointer(0, 9);
    run("5+{DOWN}{ESC}{SNAP}1~");
    EXPECT_EQ(snaps[0].line(1), "5+");
    EXPECT_EQ(contents(0, 9), "5+1");
}

TEST_F(ReadyEntryTest, ManualRecalculationEvaluatesANewFormulaAtOnce) {
    settings.recalc_automatic = false;
    cells.store_integer(at(1, 0), 3);
    run("+B1*2~{SNAP}{RIGHT}9~{SNAP}");
    EXPECT_EQ(snaps[0].text(4, 4, 9), "       6 ");
    EXPECT_EQ(snaps[1].text(4, 4, 9), "       6 ");   // not recalculated until CALC
    EXPECT_EQ(snaps[1].text(24, 56, 4), "CALC");
    run("{CALC}{SNAP}");
    EXPECT_EQ(snaps[0].text(4, 4, 9), "      18 ");
    EXPECT_EQ(snaps[0].text(24, 56, 4), "    ");
}

TEST_F(ReadyEntryTest, ReadyKeysRunTheirCommands) {
    int menus = 0, graphs = 0;
    context.hooks.main_menu = [&] {
        ++menus;
        EXPECT_EQ(interaction.help_context, kHelpMainMenu);
    };
    context.hooks.graph_view = [&] { ++graphs; };
    run("/{GRAPH}");
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(graphs, 1);
    const int before = d.beeps;
    run("{TABLE}{QUERY}");   // nothing bound yet: beeps
    EXPECT_EQ(d.beeps, before + 2);
    // Typed after a character "/" is part of the entry.
    run("a/b~");
    EXPECT_EQ(contents(0, 0), "'a/b");
    EXPECT_EQ(menus, 1);
}

TEST_F(ReadyEntryTest, ProtectedCellRefusesTheEntry) {
    cells.set_protection(true);
    run("12~");
    EXPECT_EQ(last_error, static_cast<int>(Error::ProtectedCell));
    EXPECT_EQ(cells.lookup(at(0, 0)).kind(), CellKind::Blank);
    cells.make_addressable(at(0, 0));
    cells.entry(at(0, 0)).set_format(0x7F);
    last_error = -1;
    run("12~");
    EXPECT_EQ(last_error, -1);
    EXPECT_EQ(contents(0, 0), "12");
}

TEST_F(ReadyEntryTest, EditKeyOnABlankCellBringsNothingAndEntersNothing) {
    cells.store_integer(at(1, 1), 7);
    set_pointer(1, 0);
    EntryResult r;
    with_keys("{EDIT}~", [&] { r = ready_entry(context, true); });
    EXPECT_TRUE(r.nothing_entered);
    EXPECT_EQ(r.last_key, key::Enter);
    EXPECT_EQ(cells.lookup(at(1, 0)).kind(), CellKind::Blank);
    EXPECT_EQ(pointer(), at(1, 0));
    EXPECT_EQ(d.line(1), "");
    EXPECT_EQ(d.beeps, 0);
}

TEST_F(ReadyEntryTest, EscOnAnEmptyLineCancels) {
    EntryResult r;
    with_keys("{ESC}", [&] { r = ready_entry(context, true); });
    EXPECT_TRUE(r.cancelled);
    with_keys("ab{ESC}{ESC}", [&] { r = ready_entry(context, true); });
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(cells.lookup(at(0, 0)).kind(), CellKind::Blank);
    with_keys("~", [&] { r = ready_entry(context, true); });
    EXPECT_FALSE(r.cancelled);
    EXPECT_TRUE(r.nothing_entered);
    EXPECT_EQ(r.last_key, key::Enter);
}

}  // namespace
}  // namespace zel::testing
