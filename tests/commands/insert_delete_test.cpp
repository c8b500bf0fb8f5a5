/*
 * Checks how inserting and deleting rows or columns moves cells and adjusts what points at them:
 * formula references, range names, the print and sort ranges, and column widths. A sheet is filled
 * through CommandSheet, one edit is made through the fixture's helpers, and the results are read
 * back as formula text, values and ranges. A reference whose target is removed or pushed off the
 * sheet becomes ERR. The last test leaves the sheet aside and feeds single references to
 * insert_reference.
 */
#include "commands/insert_delete.h"

#include <gtest/gtest.h>

#include "command_sheet.h"
#include "files/byte_stream.h"
#include "formula/reference_word.h"

namespace zel::testing {
namespace {

// The helpers take a range as text but use only the columns or only the rows of it, so
// insert_columns("C5") and insert_columns("C1") do the same.
struct InsertDeleteTest : ::testing::Test, CommandSheet {
    void insert_columns(std::string_view range) {
        const Range r = range_at(range);
        insert_lines(edit, Axis::Columns, r.c1, r.c2);
    }
    void insert_rows(std::string_view range) {
        const Range r = range_at(range);
        insert_lines(edit, Axis::Rows, r.r1, r.r2);
    }
    void delete_columns(std::string_view range) {
        const Range r = range_at(range);
        delete_lines(edit, Axis::Columns, r.c1, r.c2);
    }
    void delete_rows(std::string_view range) {
        const Range r = range_at(range);
        delete_lines(edit, Axis::Rows, r.r1, r.r2);
    }
};

TEST_F(InsertDeleteTest, InsertingColumnCShiftsCellsReferencesNamesAndWidths) {
    enter("B1", "2");
    enter("C1", "3");
    enter("A1", "+C1");
    enter("C2", "+B1");
    enter("D1", "4");
    name("COLC", "C1..C5");
    sheet.settings.windows[0].widths[2] = 12;
    // The second window has widths of its own, which must shift along with those of the first.
    sheet.settings.windows[1].widths[2] = 5;
    sheet.settings.windows[0].widths[255] = 20;
    insert_columns("C5");
    EXPECT_EQ(kind("C1"), CellKind::Blank);
    EXPECT_EQ(contents("D1"), "3");
    EXPECT_EQ(contents("E1"), "4");
    EXPECT_EQ(contents("A1"), "+D1");
    EXPECT_EQ(contents("D2"), "+B1");  // the formula moved from C2, still on B1
    EXPECT_DOUBLE_EQ(value("D2"), 2);
    EXPECT_EQ(named("COLC"), range_at("D1..D5"));
    EXPECT_EQ(sheet.settings.windows[0].widths[2], 0);
    EXPECT_EQ(sheet.settings.windows[0].widths[3], 12);
    EXPECT_EQ(sheet.settings.windows[1].widths[3], 5);
    EXPECT_EQ(sheet.settings.windows[0].widths[255], 0);  // pushed past IV
}

TEST_F(InsertDeleteTest, InsertingSeveralRowsAboveAFormula) {
    enter("A1", "1");
    enter("A3", "+A1+A2");
    enter("B5", "+$A$3*2");
    sheet.settings.print.range = range_at("A1..F10");
    // Three rows go in above row 2: A3 moves to A6 and the empty A2 it refers to becomes A5, while
    // A1 stays. B8 is then (1 + 0) * 2.
    insert_rows("A2..A4");
    EXPECT_EQ(contents("A6"), "+A1+A5");
    EXPECT_EQ(contents("B8"), "+$A$6*2");
    EXPECT_DOUBLE_EQ(value("B8"), 2);
    EXPECT_EQ(sheet.settings.print.range, range_at("A1..F13"));
}

TEST_F(InsertDeleteTest, InsertThatWouldPushACellPastTheEdgeIsWorksheetFull) {
    enter("A1", "+A3");
    enter("B2048", "1");
    // The edge is checked before anything changes. Otherwise A1 would already refer to A4 when the
    // error is raised.
    EXPECT_EQ(error_of([&] { insert_rows("A2"); }), static_cast<int>(Error::WorksheetFull));
    EXPECT_EQ(contents("A1"), "+A3");
    EXPECT_EQ(contents("B2048"), "1");
    cells().make_addressable(cell_at("IV1"));
    cells().entry(cell_at("IV1")).set_format(0x02);  // a formatted blank counts
    EXPECT_EQ(error_of([&] { insert_columns("B1"); }), static_cast<int>(Error::WorksheetFull));
    EXPECT_EQ(contents("A1"), "+A3");
    EXPECT_EQ(format("IV1"), 0x02);
}

TEST_F(InsertDeleteTest, EmptyAllocatedCellsDoNotStopInsertsFromWorking) {
    enter("A1", "1");
    enter("A2", "+A1*2");
    // The cell is allocated but has neither contents nor a format, so nothing is lost when it is
    // pushed off the sheet.
    cells().make_addressable(cell_at("C2048"));
    insert_rows("A1");
    EXPECT_EQ(contents("A3"), "+A2*2");
}

TEST_F(InsertDeleteTest, InsertingAndDeletingAgainAndAgainNeverFillsTheWorksheet) {
    enter("A1", "1");
    enter("A2", "+A1*2");
    // More rounds than the sheet has rows, 2048: if each pair left the table one row longer, an
    // insert would run into the edge before the loop ended.
    for (int i = 0; i < 2100; ++i) {
        insert_rows("A1");
        delete_rows("A1");
    }
    EXPECT_EQ(contents("A2"), "+A1*2");
    EXPECT_DOUBLE_EQ(value("A2"), 2);
}

TEST_F(InsertDeleteTest, InsertBeyondTheTableOnlyAdjustsReferences) {
    enter("A1", "+$Z$1+Z2");
    // Column K lies beyond the table, which holds just column A. No cell moves and the table does
    // not grow, but Z has to become AB, two columns further right.
    insert_columns("K1..L1");
    EXPECT_EQ(contents("A1"), "+$AB$1+AB2");
    EXPECT_EQ(cells().columns(), 1);
}

TEST_F(InsertDeleteTest, ReferencesPushedPastTheEdgeAreDeleted) {
    enter("A1", "+IU1+$IV$5");
    enter("A2", "@SUM(B1..IV1)");
    // IU has index 254 and would move to 256, while the last index is 255. In the @SUM the first
    // corner could move to D1, but one lost corner makes the whole range ERR.
    insert_columns("B1..C1");
    EXPECT_EQ(contents("A1"), "+ERR+ERR");
    EXPECT_EQ(contents("A2"), "@SUM(ERR)");  // its second corner deleted
}

TEST_F(InsertDeleteTest, DeletingColumnCAdjustsReferencesAndRanges) {
    enter("B1", "2");
    enter("C1", "3");
    enter("D1", "4");
    enter("A2", "+C1");
    enter("A3", "+D1");
    enter("A4", "@SUM(B1..D1)");
    enter("A5", "@SUM(C1..C5)");
    enter("E5", "+A3*10");
    name("WIDE", "B1..D9");
    name("JUSTC", "C1..C5");
    sheet.settings.windows[0].widths[3] = 15;
    sheet.settings.windows[0].widths[255] = 30;
    // Ranges that reach across C shrink by one column, and those that lie wholly in C are deleted.
    // D5 is 40 because A3 follows the 4 from D1 to C1, and E5 itself moves to D5.
    delete_columns("C3");
    EXPECT_EQ(contents("A2"), "+ERR");
    EXPECT_TRUE(is_err("A2"));
    EXPECT_EQ(contents("A3"), "+C1");
    EXPECT_EQ(contents("A4"), "@SUM(B1..C1)");
    EXPECT_EQ(contents("A5"), "@SUM(ERR)");
    EXPECT_EQ(contents("C1"), "4");
    EXPECT_EQ(contents("D5"), "+A3*10");  // moved left from E5
    EXPECT_DOUBLE_EQ(value("D5"), 40);
    EXPECT_EQ(named("WIDE"), range_at("B1..C9"));
    // A deleted name stays in the table with its corners marked, so code that uses a name has to
    // test for this word.
    EXPECT_EQ(named("JUSTC").c1, kDeletedWord);
    EXPECT_EQ(named("JUSTC").c2, kDeletedWord);
    EXPECT_EQ(sheet.settings.windows[0].widths[2], 15);
    EXPECT_EQ(sheet.settings.windows[0].widths[254], 30);
    EXPECT_EQ(sheet.settings.windows[0].widths[255], 0);
    EXPECT_EQ(kind("E1"), CellKind::Blank);
}

TEST_F(InsertDeleteTest, DeletingRow3ShrinksThePrintRange) {
    sheet.settings.print.range = range_at("A1..F10");
    sheet.settings.sort.data = range_at("A3..B3");
    enter("A10", "10");
    // A1..F10 loses one row, while the sort range is row 3 alone and is deleted.
    delete_rows("B3");
    EXPECT_EQ(sheet.settings.print.range, range_at("A1..F9"));
    EXPECT_EQ(sheet.settings.sort.data.c1, kDeletedWord);
    EXPECT_EQ(contents("A9"), "10");
    EXPECT_EQ(kind("A10"), CellKind::Blank);
}

TEST_F(InsertDeleteTest, RelativeWordsAcrossTheDeletedRows) {
    enter("A1", "1");
    enter("A8", "8");
    enter("B10", "+A1+A8");   // formula below, one target above, one below
    enter("B1", "+A8-A1");    // formula above
    // Relative references hold distances, which change only when the formula and its target lie on
    // different sides of the deleted rows. B10 and A8 both move up 3, so that distance stays -2;
    // from B10 to A1 it goes from -9 to -6, and from B1 to A8 from 7 to 4.
    delete_rows("A3..A5");
    EXPECT_EQ(contents("B7"), "+A1+A5");
    EXPECT_EQ(contents("B1"), "+A5-A1");
    EXPECT_DOUBLE_EQ(value("B7"), 9);
    EXPECT_DOUBLE_EQ(value("B1"), 7);
}

TEST_F(InsertDeleteTest, InsertThenDeleteRestoresTheWorksheet) {
    enter("A1", "1");
    enter("B2", "+A1*2");
    enter("C3", "@SUM(A1..B2)");
    enter("D4", "+$B$2+C3");
    name("ALL", "A1..D4");
    // The inserted lines are empty and nothing refers to them, so deleting them loses nothing and
    // each adjustment is undone exactly.
    insert_rows("A1");
    insert_columns("A1");
    delete_columns("A1");
    delete_rows("A1");
    EXPECT_EQ(contents("B2"), "+A1*2");
    EXPECT_EQ(contents("C3"), "@SUM(A1..B2)");
    EXPECT_EQ(contents("D4"), "+$B$2+C3");
    EXPECT_EQ(named("ALL"), range_at("A1..D4"));
}

TEST_F(InsertDeleteTest, ProtectedCellsStopDeleteAndInsert) {
    enter("A1", "1");
    enter("B1", "2");
    enter("A2", "+B1");
    cells().set_protection(true);
    cells().entry(cell_at("A1")).set_format(0x71);  // only A1 is unprotected
    EXPECT_EQ(error_of([&] { delete_columns("A1"); }), static_cast<int>(Error::ProtectedCell));
    EXPECT_EQ(kind("A1"), CellKind::Blank);          // cleared before the protected A2
    EXPECT_EQ(contents("A2"), "+B1");
    EXPECT_EQ(error_of([&] { insert_columns("A1"); }), static_cast<int>(Error::ProtectedCell));
    EXPECT_EQ(contents("B1"), "2");
}

TEST_F(InsertDeleteTest, RangeEraseKeepsFormatsAndReferences) {
    enter("A1", "5");
    cells().entry(cell_at("A1")).set_format(0x22);
    enter("A2", "6");
    enter("B1", "+A1+A2");
    // Erasing empties cells without moving any, so B1 keeps its references and reads the blanks as
    // 0, where a delete would give ERR. A1 stays as a blank because it has a format to keep; A2
    // has none and becomes empty.
    range_erase(edit, range_at("A1..A2"));
    EXPECT_EQ(kind("A1"), CellKind::Blank);
    EXPECT_EQ(format("A1"), 0x22);
    EXPECT_TRUE(cells().lookup(cell_at("A2")).empty());
    EXPECT_EQ(contents("B1"), "+A1+A2");
    EXPECT_DOUBLE_EQ(value("B1"), 0);
}

TEST(InsertRule, Table) {
    // Two columns inserted at C (c1 = 2, n = 2); formulas given where they
    // stand after the move.
    struct Case {
        bool relative;
        int formula_col;  // after the move
        int target;       // as typed before the insert
        int expect;       // -1: deleted
    };
    // Targets before column 2 stay and the others move by 2: 253 becomes 255, the last column, and
    // 254 would be 256 and is deleted. The relative cases have the formula before or after the
    // insert, so that its own move is covered as well.
    const Case cases[] = {
        {false, 0, 1, 1},   {false, 0, 2, 4},     {false, 0, 254, -1}, {false, 0, 253, 255},
        {true, 0, 1, 1},    {true, 0, 2, 4},      {true, 5, 1, 1},     {true, 5, 3, 5},
        {true, 0, 254, -1}, {true, 1, 0, 0},
    };
    for (const Case& c : cases) {
        // Takes the move back, because a relative word depends on where the formula stood when it
        // was typed: a formula now in column 5 came from column 3, and one in 0 or 1 did not move.
        const int before = c.formula_col < 2 ? c.formula_col : c.formula_col - 2;
        // The corner pairs the formula's new position with words from before the insert, which is
        // the state insert_reference is given to work on.
        ReferenceCorner r{ReferenceHolder::Formula, CellAddr{static_cast<std::uint16_t>(c.formula_col), 0}, false,
                          typed_word(c.target, before, !c.relative), typed_word(0, 0, true)};
        insert_reference(r, Axis::Columns, 2, 2);
        if (c.expect < 0) {
            EXPECT_EQ(r.col, kDeletedWord) << c.relative << " " << c.formula_col << " " << c.target;
            // Both words are marked although only columns were inserted, so either one shows that
            // the reference is gone.
            EXPECT_EQ(r.row, kDeletedWord);
        } else {
            // A relative result is a distance, so it is resolved from the formula's column after
            // the move.
            EXPECT_EQ(resolve_column(r.col, static_cast<std::uint16_t>(c.formula_col)), c.expect)
                << c.relative << " " << c.formula_col << " " << c.target;
            EXPECT_EQ(is_relative(r.col), c.relative);
        }
    }
}

}  // namespace
}  // namespace zel::testing
