// /Data Fill, Table and Distribution, the engines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_sheet.h"
#include "data/distribution.h"
#include "data/fill.h"
#include "data/what_if_table.h"

namespace zel::testing {
namespace {

constexpr int kProtectedCell = static_cast<int>(Error::ProtectedCell);
constexpr int kCtrlBreak = static_cast<int>(Error::CtrlBreak);
constexpr int kWorksheetFull = static_cast<int>(Error::WorksheetFull);

std::vector<std::string> cells_of(const CommandSheet& s, std::initializer_list<const char*> at) {
    std::vector<std::string> out;
    for (const char* a : at) out.push_back(s.contents(a));
    return out;
}

TEST(Fill, SequencesStopAtOrPastTheStopOrAtTheRangesEnd) {
    const struct {
        const char* range;
        FillSequence seq;
        std::vector<std::string> want;  // A1..A6 (B1..B3 for the two-column case)
    } cases[] = {
        {"A1..A6", {1, 1, 5}, {"1", "2", "3", "4", "5", ""}},
        {"A1..A6", {1, 2, 4}, {"1", "3", "5", "", "", ""}},     // past the stop: 5 is the last
        {"A1..A6", {10, 1, 5}, {"10", "", "", "", "", ""}},     // the start always
        {"A1..A6", {3, -1, 1}, {"3", "2", "1", "", "", ""}},    // downwards
        {"A1..A6", {0, 0.5, 100}, {"0", "0.5", "1", "1.5", "2", "2.5"}},  // the range's end
        {"A1..A6", {-1, -2, -4}, {"-1", "-3", "-5", "", "", ""}},
    };
    for (const auto& c : cases) {
        CommandSheet s;
        for (int r = 1; r <= 6; ++r) s.enter("A" + std::to_string(r), "'old");
        fill_range(s.edit, s.stack, range_at(c.range), c.seq);
        EXPECT_EQ(cells_of(s, {"A1", "A2", "A3", "A4", "A5", "A6"}), c.want)
            << c.seq.start << " " << c.seq.step << " " << c.seq.stop;
    }

    CommandSheet s;
    fill_range(s.edit, s.stack, range_at("B1..C3"), FillSequence{1, 1, 2047});
    EXPECT_EQ(cells_of(s, {"B1", "B2", "B3", "C1", "C2", "C3"}),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));  // column by column
    EXPECT_EQ(s.kind("B1"), CellKind::Integer);

    // Each value afresh: the hundredth of 0.1 steps is 10, not a sum's drift.
    CommandSheet t;
    fill_range(t.edit, t.stack, range_at("A1..A101"), FillSequence{0, 0.1, 10});
    EXPECT_EQ(t.contents("A101"), "10");
    EXPECT_EQ(t.kind("A101"), CellKind::Integer);
}

TEST(Fill, AProtectedCellEndsItBeforeAnythingIsWritten) {
    CommandSheet s;
    s.enter("A1", "'old");
    s.sheet.cells.set_protection(true);
    EXPECT_EQ(error_of([&] { fill_range(s.edit, s.stack, range_at("A1..A3"), FillSequence{}); }), kProtectedCell);
    EXPECT_EQ(s.contents("A1"), "'old");
}

// A one-input table: B1 is the input cell (holding 7), B2 and B3 formulas
// on it; the table in D1..F4 has the substituted values down D2..D4 and the
// formulas' cells named across the top (+B2, +B3).
struct TableTest : ::testing::Test, CommandSheet {
    TableTest() {
        enter("B1", "7");
        enter("B2", "+B1*2");
        enter("B3", "+B1+100");
        enter("D2", "1");
        enter("D3", "2");
        enter("D4", "'3");  // a label arrives as a label: the formulas see 0
        enter("E1", "+B2");
        enter("F1", "+B3");
        recalc.run();
        table.kind = 1;
        table.range = range_at("D1..F4");
        table.input1 = range_at("B1..C9");  // its top-left cell counts
    }
    TableOutcome run(const std::function<void()>& poll = {}) { return table_run(edit, stack, table, poll); }
    TableSettings table;
};

TEST_F(TableTest, OneInputCellTwoFormulas) {
    ASSERT_EQ(run(), TableOutcome::Done);
    EXPECT_EQ(cells_of(*this, {"E2", "E3", "E4", "F2", "F3", "F4"}),
              (std::vector<std::string>{"2", "4", "0", "101", "102", "100"}));
    EXPECT_EQ(kind("E2"), CellKind::Number);  // stored as numbers
    EXPECT_EQ(contents("B1"), "7");           // the input cell as it was
    EXPECT_EQ(value("E1"), 14);               // and the worksheet computed with it
}

TEST_F(TableTest, TwoInputCellsFillTheInsideWithTheCornerFormula) {
    CommandSheet s;
    s.enter("A1", "1");
    s.enter("A2", "1");
    s.enter("A3", "+A1*10+A2");
    s.enter("C1", "+A3");
    for (int i = 1; i <= 3; ++i) s.enter("C" + std::to_string(i + 1), std::to_string(i));   // input 1 values
    for (int j = 1; j <= 2; ++j) s.enter(std::string(1, static_cast<char>('C' + j)) + "1", std::to_string(j * 5));
    TableSettings t;
    t.kind = 2;
    t.range = range_at("C1..E4");
    t.input1 = range_at("A1");
    t.input2 = range_at("A2");
    ASSERT_EQ(table_run(s.edit, s.stack, t, {}), TableOutcome::Done);
    EXPECT_EQ(cells_of(s, {"D2", "D3", "D4", "E2", "E3", "E4"}),
              (std::vector<std::string>{"15", "25", "35", "20", "30", "40"}));
    EXPECT_EQ(cells_of(s, {"A1", "A2"}), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(s.value("A3"), 11);
}

TEST_F(TableTest, AnInputCellHoldingAFormulaComesBackWithItsFormatAndValue) {
    enter("H1", "3");
    enter("B1", "+H1*2");
    sheet.cells.entry(cell_at("B1")).set_format(0x12);
    recalc.run();
    ASSERT_EQ(run(), TableOutcome::Done);
    EXPECT_EQ(cells_of(*this, {"E2", "E3", "F4"}), (std::vector<std::string>{"2", "4", "100"}));
    EXPECT_EQ(contents("B1"), "+H1*2");
    EXPECT_EQ(format("B1"), 0x12);
    EXPECT_EQ(value("E1"), 12);
    enter("H1", "5");  // still a formula of the worksheet, recalculated with it
    EXPECT_EQ(value("B1"), 10);
}

TEST_F(TableTest, ABreakOrAnErrorPartWayLeavesTheInputCellAsItWas) {
    // Ctrl-Break after the first row: that row's results stay.
    int polls = 0;
    EXPECT_EQ(error_of([&] {
                  run([&] {
                      if (++polls == 1) raise_error(Error::CtrlBreak);
                  });
              }),
              kCtrlBreak);
    EXPECT_EQ(cells_of(*this, {"E2", "E3", "B1"}), (std::vector<std::string>{"2", "", "7"}));
    EXPECT_EQ(value("E1"), 14);

    // A protected result cell (protection on, the rest unprotected: the
    // values copied into the input cell bring their format bytes along).
    for (const char* a : {"B1", "D2", "D3", "D4", "E2", "F2", "E3", "F3", "E4", "F4"})
        sheet.cells.entry(cell_at(a)).set_format(0x71);
    sheet.cells.entry(cell_at("F3")).set_format(0xF1);
    sheet.cells.set_protection(true);
    EXPECT_EQ(error_of([&] { run(); }), kProtectedCell);
    EXPECT_EQ(contents("B1"), "7");
    EXPECT_EQ(contents("E3"), "4");  // stored before the protected cell
    EXPECT_EQ(value("F1"), 107);
}

TEST_F(TableTest, ARangeOfOneColumnOrRowDoesNothing) {
    for (const char* r : {"D1..D4", "D1..F1"}) {
        table.range = range_at(r);
        EXPECT_EQ(run(), TableOutcome::TooSmall) << r;
    }
    EXPECT_EQ(contents("E2"), "");
}

TEST(Distribution, CountsPerBinWithTheRowAboveTheLastBin) {
    CommandSheet s;
    const char* values[] = {"1", "5", "7", "12", "'label"};
    for (int i = 0; i < 5; ++i) s.enter("A" + std::to_string(i + 1), values[i]);
    s.sheet.cells.make_addressable(cell_at("A7"));  // A6, A7: empty but inside the table
    s.enter("C1", "5");
    s.enter("C2", "10");
    s.enter("D1", "'old");
    distribution_run(s.edit, s.stack, range_at("A1..A9"), range_at("C1..C2"));
    // 1, 5, the label and two empty cells in the first bin; 7; 12 above.
    EXPECT_EQ(cells_of(s, {"D1", "D2", "D3"}), (std::vector<std::string>{"5", "1", "1"}));
    EXPECT_EQ(s.kind("D3"), CellKind::Integer);
}

TEST(Distribution, CountsAbove32767BecomeNumbers) {
    CommandSheet s;
    s.sheet.cells.make_addressable(cell_at("Q2048"));  // 17 x 2048 empty cells
    s.enter("Z1", "0");
    distribution_run(s.edit, s.stack, range_at("A1..Q2048"), range_at("Z1"));
    EXPECT_EQ(s.contents("AA1"), std::to_string(17 * 2048));
    EXPECT_EQ(s.kind("AA1"), CellKind::Number);
    EXPECT_EQ(s.contents("AA2"), "0");
}

TEST(Distribution, AFrequencyColumnPastTheSheetChangesNothing) {
    CommandSheet s;
    s.enter("IV1", "5");
    s.enter("A1", "3");
    EXPECT_EQ(error_of([&] { distribution_run(s.edit, s.stack, range_at("A1"), range_at("IV1")); }), kWorksheetFull);
    EXPECT_EQ(error_of([&] { distribution_run(s.edit, s.stack, range_at("A1"), range_at("B2048")); }), kWorksheetFull);
    EXPECT_EQ(s.contents("C2048"), "");
}

}  // namespace
}  // namespace zel::testing
