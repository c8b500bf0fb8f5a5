/*
 * Runs block copies and block moves on in-memory sheets and checks the cells, references, ranges
 * and errors they leave. Most tests type cells in, run one command through the sheet's SheetEdit
 * and read the result back as control panel text or as a value. The two commands differ in what
 * they do to references: a copy re-aims relative ones from the new place, while a move makes
 * references follow the moved cells and deletes those to overwritten ones. They also fail
 * differently at the worksheet's edge, where a copy keeps what it has stored and a move changes
 * nothing. The last test calls the move's reference rule directly, without a sheet.
 */
#include "commands/copy_move.h"

#include <gtest/gtest.h>

#include "command_sheet.h"
#include "files/byte_stream.h"
#include "formula/reference_word.h"
#include "sheet/range_ops.h"

namespace zel::testing {
namespace {

// Being a CommandSheet as well as a fixture, it gives every test its own empty sheet and lets the
// bodies call enter, contents and the rest unqualified.
struct CopyTest : ::testing::Test, CommandSheet {
    void copy(std::string_view from, std::string_view to, bool values_only = false) {
        copy_block(edit, range_at(from), range_at(to), values_only);
    }
};

// +B1 in A1 means one column to the right in the same row, so the copy in C3 reads +D3.
TEST_F(CopyTest, RelativeReferencesFollowTheCopyAbsoluteOnesStay) {
    enter("A1", "+B1");
    enter("A2", "+$B$1");
    copy("A1", "C1..C5");
    copy("A2", "E1..E3");
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(contents("C" + std::to_string(r)), "+D" + std::to_string(r));
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(contents("E" + std::to_string(r)), "+$B$1");
}

// A source one column wide is repeated across TO's columns, and one a single row high down TO's
// rows. In a direction where the source has more than one line it is laid down once, however long
// TO is: A1..A3 to C1..C9 stops at C3.
TEST_F(CopyTest, AnchorsRepeatAColumnAcrossAndARowDown) {
    struct Case {
        const char* from;
        const char* to;
        const char* filled_last;  // bottom-right of what gets filled
        const char* left_empty;   // a cell of TO that stays empty
    };
    const Case cases[] = {
        {"A1..A3", "C1..E1", "E3", "F1"},
        {"A1..A3", "C1..C9", "C3", "C4"},
        {"A1..C1", "A3..A6", "C6", "A7"},
        {"A1..B2", "D1..F9", "E2", "D3"},
    };
    for (const Case& c : cases) {
        CommandSheet s;
        s.enter("A1", "1");
        s.enter("A2", "2");
        s.enter("A3", "3");
        s.enter("B1", "4");
        s.enter("B2", "5");
        s.enter("C1", "6");
        copy_block(s.edit, range_at(c.from), range_at(c.to), false);
        const Range from = range_at(c.from), to = range_at(c.to);
        const CellAddr last = cell_at(c.filled_last);
        for (int col = to.c1; col <= last.col; ++col)
            for (int row = to.r1; row <= last.row; ++row) {
                // The remainder folds a destination cell back onto the source. For A1..A3 to
                // C1..E1, cell E2 gives column 2 % 1 = 0 and row 1 % 3 = 1, which is A2.
                const int src_col = from.c1 + (col - to.c1) % (from.c2 - from.c1 + 1);
                const int src_row = from.r1 + (row - to.r1) % (from.r2 - from.r1 + 1);
                const auto addr = [](int cc, int rr) { return column_letters(cc) + std::to_string(rr + 1); };
                EXPECT_EQ(s.contents(addr(col, row)), s.contents(addr(src_col, src_row)))
                    << c.from << " to " << c.to << " at " << addr(col, row);
            }
        // C4 and D3 lie inside TO, F1 and A7 just beyond it; a fill that went too far would reach
        // them.
        EXPECT_EQ(s.kind(c.left_empty), CellKind::Blank) << c.from << " to " << c.to;
    }
}

TEST_F(CopyTest, AnEmptyCellEmptiesAFormattedDestination) {
    enter("B1", "5");
    cells().entry(cell_at("B1")).set_format(0x22);
    copy("Z9", "B1");
    EXPECT_EQ(kind("B1"), CellKind::Blank);
    EXPECT_EQ(format("B1"), fmt::kDefault);
    EXPECT_TRUE(cells().lookup(cell_at("B1")).empty());
}

// The top bit of the format byte is the protection: clear in 0x02, set in 0xA1. Comparing whole
// bytes therefore checks format and protection together.
TEST_F(CopyTest, FormatAndProtectionBitTravelWithTheContents) {
    enter("A1", "Sales");
    cells().entry(cell_at("A1")).set_format(0x02);  // Fixed 2, unprotected
    enter("A2", "7");
    cells().entry(cell_at("A2")).set_format(0xA1);  // protected Currency 1
    copy("A1..A2", "C5");
    EXPECT_EQ(contents("C5"), "'Sales");
    EXPECT_EQ(format("C5"), 0x02);
    EXPECT_EQ(contents("C6"), "7");
    EXPECT_EQ(format("C6"), 0xA1);
}

// The copy works from the top down and reads cells it has already written: A2 becomes 10, A3 then
// takes that 10 from A2, and so on to A6.
TEST_F(CopyTest, OverlappingCopyDownSpreadsTheFirstCell) {
    for (int r = 1; r <= 5; ++r) enter("A" + std::to_string(r), std::to_string(r * 10));
    copy("A1..A5", "A2");
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(contents("A" + std::to_string(r)), "10") << r;
}

TEST_F(CopyTest, CopyOntoItselfKeepsEveryKind) {
    enter("A1", "Label text");
    enter("A2", "+A1+1");
    enter("A3", "2.5");
    enter("A4", "@SUM(A2..A3)*2");
    copy("A1..A4", "A1");
    EXPECT_EQ(contents("A1"), "'Label text");
    EXPECT_EQ(contents("A3"), "2.5");
    EXPECT_EQ(contents("A2"), "+A1+1");
    EXPECT_EQ(contents("A4"), "@SUM(A2..A3)*2");
}

// The recalculation comes first because the copy takes the value the formula holds at that moment.
TEST_F(CopyTest, ValuesOnlyTurnsFormulasIntoTheirValues) {
    enter("A1", "4");
    enter("B1", "+A1*3");
    recalc.run();
    copy("B1", "C1", true);
    EXPECT_EQ(kind("C1"), CellKind::Number);
    EXPECT_DOUBLE_EQ(value("C1"), 12);
}

TEST_F(CopyTest, WithManualRecalculationTheCopyHasItsValueAtOnce) {
    sheet.settings.recalc_automatic = false;
    enter("B1", "5");
    enter("B2", "6");
    enter("A1", "+B1*2");
    copy("A1", "A2");
    // Read straight from the formula, since value() would recalculate first and hide a missing
    // result. The 12 comes from B2 * 2; carrying over A1's own value would give 10.
    const CellView v = cells().lookup(cell_at("A2"));
    ASSERT_EQ(v.kind(), CellKind::Formula);
    EXPECT_DOUBLE_EQ(v.formula().value(), 12);
}

TEST_F(CopyTest, ACopiedFormulaJoinsTheFormulaList) {
    enter("B1", "5");
    enter("A1", "+B1");
    copy("A1", "A2..A3");
    int count = 0;
    for (FormulaLink l = cells().formula_list().head; l != kNoLink; l = cells().formula_at(l).next()) ++count;
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(cells().recalc_flags().order_stale);
    EXPECT_TRUE(cells().recalc_flags().changed);
}

// B1..B3 are unprotected and B4 is not, so the copy fails at its fourth cell and the three before
// it stay filled.
TEST_F(CopyTest, ErrorsKeepTheCellsCopiedBefore) {
    enter("A1", "1");
    cells().set_protection(true);
    cells().make_addressable(cell_at("B5"));
    for (int r = 0; r < 3; ++r) cells().entry({1, static_cast<std::uint16_t>(r)}).set_format(0x71);
    EXPECT_EQ(error_of([&] { copy("A1", "B1..B5"); }), static_cast<int>(Error::ProtectedCell));
    EXPECT_EQ(contents("B3"), "1");
    EXPECT_EQ(kind("B4"), CellKind::Blank);

    // With protection off, the edge alone can stop this copy: C1 fits in D2048, the last row, and
    // C2 would need row 2049.
    cells().set_protection(false);
    enter("C1", "7");
    enter("C2", "8");
    EXPECT_EQ(error_of([&] { copy("C1..C2", "D2048"); }), static_cast<int>(Error::WorksheetFull));
    EXPECT_EQ(contents("D2048"), "7");
}

struct MoveTest : ::testing::Test, CommandSheet {
    void move(std::string_view from, std::string_view to) { move_block(edit, range_at(from), cell_at(to), true); }
};

// D1 pointed at the old B2, which the move overwrites, so it turns to ERR even though B2 now holds
// the 2 from A2.
TEST_F(MoveTest, ReferencesFollowTheMovedCellsAndOverwrittenOnesTurnToErr) {
    enter("A1", "1");
    enter("A2", "2");
    enter("A3", "3");
    enter("B2", "100");
    enter("C1", "+A1+A3");
    enter("D1", "+B2");
    move("A1..A3", "B1");
    EXPECT_EQ(contents("C1"), "+B1+B3");
    EXPECT_DOUBLE_EQ(value("C1"), 4);
    EXPECT_EQ(contents("D1"), "+ERR");
    EXPECT_TRUE(is_err("D1"));
    EXPECT_EQ(contents("B2"), "2");
    EXPECT_EQ(kind("A1"), CellKind::Blank);
    EXPECT_EQ(format("A1"), fmt::kDefault);
}

// Only the corner that moved is rewritten, and a formula's corners are not put back in order:
// C10..F8 keeps row 10 before row 8.
TEST_F(MoveTest, ARangeWithOneCornerMovedStretches) {
    enter("C5", "9");
    enter("E1", "@SUM(A1..C5)");
    enter("E2", "@SUM(C5..F8)");
    move("C5", "C10");
    EXPECT_EQ(contents("E1"), "@SUM(A1..C10)");
    EXPECT_EQ(contents("E2"), "@SUM(C10..F8)");
}

// +D1 keeps its target although its distance changes, from three columns right of A1 to two right
// and four up from B5.
TEST_F(MoveTest, FormulasInsideTheBlockKeepPointingAtCellsOutsideIt) {
    enter("D1", "42");
    enter("A1", "+D1");
    enter("A2", "+A1+$D$1");
    move("A1..A2", "B5");
    EXPECT_EQ(contents("B5"), "+D1");
    EXPECT_EQ(contents("B6"), "+B5+$D$1");
    EXPECT_DOUBLE_EQ(value("B6"), 84);
}

TEST_F(MoveTest, MovingOntoItselfChangesNothing) {
    enter("A1", "+B1");
    recalc.run();
    const RecalcFlags before = cells().recalc_flags();
    move("A1..B2", "A1");
    EXPECT_EQ(cells().recalc_flags().changed, before.changed);
    EXPECT_EQ(cells().recalc_flags().order_stale, before.order_stale);
    EXPECT_EQ(contents("A1"), "+B1");
}

// The targets are the block's own place, the four diagonals, straight up and straight down. For
// C3, moving B2 first would overwrite the 4 before it had moved, so the order must suit the
// direction.
TEST_F(MoveTest, OverlappingMovesInEveryDirectionKeepEveryCell) {
    const char* targets[] = {"B2", "A1", "C3", "A3", "C1", "B1", "B3"};
    for (const char* to : targets) {
        CommandSheet s;
        // B2..C3 holds 1, 2 / 3, 4 (row by row).
        s.enter("B2", "1");
        s.enter("C2", "2");
        s.enter("B3", "3");
        s.enter("C3", "4");
        move_block(s.edit, range_at("B2..C3"), cell_at(to), true);
        const CellAddr t = cell_at(to);
        const auto at = [&](int dc, int dr) { return column_letters(t.col + dc) + std::to_string(t.row + dr + 1); };
        EXPECT_EQ(s.contents(at(0, 0)), "1") << to;
        EXPECT_EQ(s.contents(at(1, 0)), "2") << to;
        EXPECT_EQ(s.contents(at(0, 1)), "3") << to;
        EXPECT_EQ(s.contents(at(1, 1)), "4") << to;
    }
}

TEST_F(MoveTest, AFormulaMovedKeepsItsPlaceOnTheFormulaListAndItsAddress) {
    enter("A1", "5");
    enter("B1", "+A1*2");
    enter("B2", "+B1+1");
    move("B1..B2", "D7");
    // A formula stores its own address, which has to change along with the cell.
    EXPECT_EQ(cells().formula_at(cell_at("D7")).address(), cell_at("D7"));
    EXPECT_EQ(cells().formula_at(cell_at("D8")).address(), cell_at("D8"));
    EXPECT_EQ(contents("D8"), "+D7+1");
    EXPECT_DOUBLE_EQ(value("D8"), 11);
}

TEST_F(MoveTest, NamesGraphsSettingsAndTheMacroCellFollowTheAbsoluteRule) {
    name("BLOCK", "A1..A3");
    name("OVER", "B2..B2");
    name("HALF", "A3..D3");
    sheet.settings.print.range = range_at("A1..A2");
    sheet.settings.sort.primary_key = range_at("B3");
    sheet.settings.fill.range = range_at("Z1..Z9");
    // g points into the sheet's own settings, so the reads after the move see what the move wrote
    // there.
    std::uint8_t* g = sheet.settings.current_graph.data();
    put_u16(g + 8, 0);   // A range A2..A3
    put_u16(g + 10, 1);
    put_u16(g + 12, 0);
    put_u16(g + 14, 2);
    // Makes the callback in edit return macro_cell's address instead of null, so the move can
    // update it in place.
    macro_running = true;
    macro_cell = cell_at("A2");
    move("A1..A3", "B1");
    EXPECT_EQ(named("BLOCK"), range_at("B1..B3"));
    EXPECT_EQ(named("OVER").c1, kDeletedWord);
    EXPECT_EQ(named("OVER").c2, kDeletedWord);
    EXPECT_EQ(named("HALF"), range_at("B3..D3"));
    EXPECT_EQ(sheet.settings.print.range, range_at("B1..B2"));
    EXPECT_EQ(sheet.settings.sort.primary_key.c1, kDeletedWord);
    EXPECT_EQ(sheet.settings.fill.range, range_at("Z1..Z9"));
    EXPECT_EQ(get_u16(g + 8), 1);
    EXPECT_EQ(get_u16(g + 12), 1);
    EXPECT_EQ(macro_cell, cell_at("B2"));
}

// Unlike ranges in formulas, these are put back in order: the shift of 7 columns and 3 rows takes
// A1 to H4, past column F, so the columns swap.
TEST_F(MoveTest, KeptRangesWhoseCornerMovesPastTheOtherStayInOrder) {
    name("SPAN", "A1..F10");
    sheet.settings.print.range = range_at("A1..F10");
    move("A1..B3", "H4");
    // The moved corner H4 and the unmoved F10 span F4..H10.
    EXPECT_EQ(sheet.settings.print.range, range_at("F4..H10"));
    EXPECT_EQ(named("SPAN"), range_at("F4..H10"));
}

// The whole destination is checked before any work. The column count of 1 shows that not even an
// empty destination column was added.
TEST_F(MoveTest, PastTheEdgeIsWorksheetFullBeforeAnythingChanges) {
    enter("A1", "1");
    enter("A2", "+A1");
    EXPECT_EQ(error_of([&] { move("A1..A2", "IV2048"); }), static_cast<int>(Error::WorksheetFull));
    EXPECT_EQ(error_of([&] { move("A1..B1", "IV1"); }), static_cast<int>(Error::WorksheetFull));
    EXPECT_EQ(contents("A1"), "1");
    EXPECT_EQ(contents("A2"), "+A1");
    EXPECT_EQ(cells().columns(), 1);
}

// The destination is cleared before cells move or references change, so the error costs B1 its
// contents but leaves A1 and C1 as they were.
TEST_F(MoveTest, AProtectedCellUnderTheDestinationStopsTheMove) {
    enter("A1", "1");
    enter("C1", "+A1");
    enter("B1", "old");
    cells().make_addressable(cell_at("B3"));
    cells().entry(cell_at("B1")).set_format(0x71);  // unprotected
    cells().set_protection(true);
    EXPECT_EQ(error_of([&] { move("A1..A3", "B1"); }), static_cast<int>(Error::ProtectedCell));
    EXPECT_EQ(kind("B1"), CellKind::Blank);  // cleared before the protected B2
    EXPECT_EQ(contents("A1"), "1");
    EXPECT_EQ(contents("C1"), "+A1");
}

TEST(MoveRule, RelativeWordsTable) {
    // FROM B2..C3 moves to E6 (shift +3, +4).
    const Range from = range_at("B2..C3"), to = range_at("E6..F7");
    struct Case {
        const char* formula;
        const char* target;
        const char* expect;  // the target afterwards, or "" when deleted
    };
    const Case cases[] = {
        {"A1", "B2", "E6"},    // only the target moves
        {"B2", "A1", "A1"},    // only the formula moves
        {"B2", "C3", "F7"},    // both move
        {"A1", "D4", "D4"},    // neither moves
        {"A1", "E6", ""},      // overwritten
        {"C3", "F7", ""},      // overwritten, the formula moving too
        {"C2", "E6", ""},
    };
    for (const Case& c : cases) {
        const CellAddr f = cell_at(c.formula), t = cell_at(c.target);
        // Both words are relative, holding the distance from the formula to its target, so either
        // one moving changes them: for A1 to B2, +1, +1 becomes +4, +5.
        ReferenceCorner r{ReferenceHolder::Formula, f, false, typed_word(t.col, f.col, false),
                          typed_word(t.row, f.row, false)};
        move_reference(r, from, to);
        if (*c.expect == 0) {
            EXPECT_EQ(r.col, kDeletedWord) << c.formula << "->" << c.target;
            EXPECT_EQ(r.row, kDeletedWord);
            continue;
        }
        // A relative word has to be resolved from where the formula stands afterwards, which is
        // shifted only if it was inside FROM. For B2 to A1, the formula is now in E6 and the words
        // must reach back 4 columns and 5 rows.
        const CellAddr now = range_holds(from, f) ? CellAddr{static_cast<std::uint16_t>(f.col + 3),
                                                              static_cast<std::uint16_t>(f.row + 4)}
                                                    : f;
        EXPECT_TRUE(is_relative(r.col) && is_relative(r.row));
        EXPECT_EQ(resolve_cell(r.col, r.row, now), cell_at(c.expect)) << c.formula << "->" << c.target;
    }
}

}  // namespace
}  // namespace zel::testing
