// Scripted sessions of the /Data commands through the real program: the
// worked examples of Sort, Query, Fill, Table and Distribution, the QUERY
// and TABLE keys, and bad input, read back from screen snapshots.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/session_test.h"

namespace zel::testing {
namespace {

class DataSession : public SessionTest {};

// Keys that type each (cell, text) pair into its cell.
std::string entries(const std::vector<std::pair<std::string, std::string>>& cells) {
    std::string keys;
    for (const auto& [at, text] : cells) keys += "{GOTO}" + at + "~" + text + "~";
    return keys + "{HOME}";
}

// The database of the Query sessions, in A1..C7.
std::string database() {
    return entries({{"A1", "Name"},  {"B1", "City"},  {"C1", "Amount"},
                    {"A2", "Smith"}, {"B2", "Paris"}, {"C2", "150"},
                    {"A3", "Jones"}, {"B3", "Rome"},  {"C3", "80"},
                    {"A4", "Brown"}, {"B4", "Paris"}, {"C4", "90"},
                    {"A5", "Green"}, {"B5", "Oslo"},  {"C5", "200"},
                    {"A6", "White"}, {"B6", "Paris"}, {"C6", "150"},
                    {"A7", "Black"}, {"B7", "Rome"},  {"C7", "150"}});
}

// What the window shows in a cell (columns 9 wide, `top` the first row
// shown), blanks trimmed.
std::string shown(const Snapshot& s, std::string_view cell, int top = 1) {
    std::size_t i = 0;
    int col = 0;
    while (i < cell.size() && cell[i] >= 'A' && cell[i] <= 'Z') col = col * 26 + (cell[i++] - 'A' + 1);
    const int row = std::stoi(std::string(cell.substr(i)));
    std::string t = s.text(4 + row - top, 4 + 9 * (col - 1), 9);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    return t;
}

std::vector<std::string> shown_column(const Snapshot& s, char col, int first, int last, int top = 1) {
    std::vector<std::string> out;
    for (int r = first; r <= last; ++r) out.push_back(shown(s, std::string(1, col) + std::to_string(r), top));
    return out;
}

using Column = std::vector<std::string>;

TEST_F(DataSession, SortTheMixedKeyColumnAscendingThenDescending) {
    const std::string data = entries({{"A1", "5"}, {"A2", "apple"}, {"A4", "Banana"}, {"A5", "2"},
                                      {"B1", "r1"}, {"B2", "r2"}, {"B3", "r3"}, {"B4", "r4"}, {"B5", "r5"}});
    auto r = run(data + "/dsdA1..B5~pA1~{SNAP}a{SNAP}~g{SNAP}/dsp~{SNAP}d~g{SNAP}");
    ASSERT_GE(r.snaps.size(), 5u);
    EXPECT_EQ(r.snaps[0].line(1), "Enter Primary sort key address: A1      Enter Sort order (A or D): D")
        << r.snaps[0].dump();  // a fresh worksheet proposes D
    EXPECT_EQ(r.snaps[0].text(0, 75, 5), "EDIT ");
    EXPECT_EQ(r.snaps[1].line(1).substr(40), "Enter Sort order (A or D): A");
    EXPECT_EQ(shown_column(r.snaps[2], 'A', 1, 5), (Column{"", "Banana", "apple", "2", "5"})) << r.snaps[2].dump();
    EXPECT_EQ(shown_column(r.snaps[2], 'B', 1, 5), (Column{"r3", "r4", "r2", "r5", "r1"}));
    EXPECT_EQ(r.snaps[3].line(1).substr(40), "Enter Sort order (A or D): A");  // the order taken last
    EXPECT_EQ(shown_column(r.snaps[4], 'A', 1, 5), (Column{"5", "2", "apple", "Banana", ""})) << r.snaps[4].dump();
    EXPECT_EQ(shown_column(r.snaps[4], 'B', 1, 5), (Column{"r1", "r5", "r2", "r4", "r3"}));
}

// Keys 2 1 2 1 2 1 with their tags a b c in order: the exchange steps leave
// the ones as b a c and the twos as a c b. A formula on the cell to its
// left sorts along and still names the cell to its left.
TEST_F(DataSession, RowsWithEqualKeysEndWhereTheExchangesPutThem) {
    std::vector<std::pair<std::string, std::string>> cells;
    const char* keys[] = {"2", "1", "2", "1", "2", "1"};
    const char* tags[] = {"2a", "1a", "2b", "1b", "2c", "1c"};
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i + 1);
        cells.push_back({"A" + n, keys[i]});
        cells.push_back({"B" + n, std::string("'") + tags[i]});
        cells.push_back({"C" + n, "+B" + n});
    }
    auto r = run(entries(cells) + "/dsdA1..C6~pA1~a~g{GOTO}C4~{SNAP}");
    ASSERT_GE(r.snaps.size(), 1u);
    EXPECT_EQ(shown_column(r.snaps[0], 'B', 1, 6), (Column{"1b", "1a", "1c", "2a", "2c", "2b"})) << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].text(0, 0, 7), "C4: +B4");
}

TEST_F(DataSession, SortBeepsWithoutARangeAndReportsAKeyOutsideIt) {
    auto r = run("2~{DOWN}1~/dsg{SNAP}dA1..A2~pC1~a~g{SNAP}~{SNAP}");
    ASSERT_GE(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[0].beeps, 1) << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].text(0, 75, 5), "MENU ");  // still in the sort menu
    EXPECT_EQ(r.snaps[1].line(24), "Key column outside of sort range") << r.snaps[1].dump();
    EXPECT_EQ(shown_column(r.snaps[2], 'A', 1, 2), (Column{"2", "1"}));
}

// Find over 59 records (A2..A60 filled with 1..59) for those from 45 up:
// the first lies below the window, which scrolls it half a window down;
// DOWN, END, UP and HOME walk; Enter puts pointer and window back.
TEST_F(DataSession, FindWalksTheMatchesAndPutsThePointerBack) {
    const std::string setup = "N~{RIGHT}{RIGHT}N~{DOWN}+A2>=45~{GOTO}E7~/dfA2..A60~1~1~100~";
    auto r = run(setup + "/dqiA1..A60~cC1..C2~f{SNAP}{DOWN}{SNAP}{END}{SNAP}{UP}{SNAP}{HOME}{SNAP}{LEFT}{SNAP}~{SNAP}");
    ASSERT_GE(r.snaps.size(), 7u);
    const Snapshot& first = r.snaps[0];
    EXPECT_EQ(first.text(0, 0, 7), "A46: 45") << first.dump();
    EXPECT_EQ(first.text(0, 75, 4), "FIND");
    EXPECT_EQ(first.text(4, 0, 3), "36 ");  // 46 less half the 20 rows shown
    EXPECT_EQ(first.attr(14, 10), '1');     // the record's row highlighted
    EXPECT_EQ(r.snaps[1].text(0, 0, 7), "A47: 46") << r.snaps[1].dump();
    EXPECT_EQ(r.snaps[2].text(0, 0, 7), "A60: 59");
    EXPECT_EQ(r.snaps[3].text(0, 0, 7), "A59: 58");
    EXPECT_EQ(r.snaps[4].text(0, 0, 6), "A2: 1 ");  // HOME: the first record, matching or not
    EXPECT_EQ(r.snaps[4].text(4, 0, 3), "1  ");
    EXPECT_EQ(r.snaps[5].beeps, 1);  // LEFT at the input range's edge
    EXPECT_EQ(r.snaps[6].text(0, 0, 4), "E7: ") << r.snaps[6].dump();
    EXPECT_EQ(r.snaps[6].text(0, 75, 4), "MENU");
    EXPECT_EQ(r.snaps[6].text(4, 0, 3), "1  ");
}

TEST_F(DataSession, ExtractWithAFormulaCriterionAndANegatedLabel) {
    // Amount above 100 and City not Paris: Green (Oslo, 200) and Black (Rome, 150).
    const std::string criteria = entries({{"E1", "City"}, {"F1", "Amount"}, {"E2", "'{TILDE}Paris"}, {"F2", "+C2>100"},
                                          {"G1", "Name"}, {"H1", "Amount"}, {"G5", "old"}});
    auto r = run(database() + criteria + "/dqiA1..C7~cE1..F2~oG1..H6~e{SNAP}q");
    ASSERT_GE(r.snaps.size(), 1u);
    EXPECT_EQ(shown_column(r.snaps[0], 'G', 2, 5), (Column{"Green", "Black", "", ""})) << r.snaps[0].dump();
    EXPECT_EQ(shown_column(r.snaps[0], 'H', 2, 3), (Column{"200", "150"}));
}

TEST_F(DataSession, UniqueCopiesEqualCitiesOnceAndTheQueryKeyRepeatsIt) {
    const std::string criteria = entries({{"E1", "Amount"}, {"E2", "150"}, {"G1", "City"}});
    auto r = run(database() + criteria + "/dqiA1..C7~cE1..E2~oG1~uq{SNAP}{GOTO}C3~150~{QUERY}{SNAP}");
    ASSERT_GE(r.snaps.size(), 2u);
    EXPECT_EQ(shown_column(r.snaps[0], 'G', 2, 4), (Column{"Paris", "Rome", ""})) << r.snaps[0].dump();
    // Jones now has 150 too, but Rome is there already.
    EXPECT_EQ(shown_column(r.snaps[1], 'G', 2, 4), (Column{"Paris", "Rome", ""})) << r.snaps[1].dump();
    r = run(database() + criteria + "/dqiA1..C7~cE1..E2~oG1~uq{GOTO}C3~'none~{GOTO}B6~Oslo~{QUERY}{SNAP}");
    ASSERT_GE(r.snaps.size(), 1u);
    EXPECT_EQ(shown_column(r.snaps[0], 'G', 2, 5), (Column{"Paris", "Oslo", "Rome", ""})) << r.snaps[0].dump();
}

TEST_F(DataSession, DeleteAsksFirstAndContractsTheInputRange) {
    const std::string criteria = entries({{"E1", "City"}, {"E2", "Paris"}});
    auto r = run(database() + criteria + "/dqiA1..C7~cE1..E2~d{SNAP}c{SNAP}dd{SNAP}i{SNAP}{ESC}q");
    ASSERT_GE(r.snaps.size(), 4u);
    EXPECT_EQ(r.snaps[0].line(1), "Cancel  Delete") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].line(2), "Do NOT delete any records, return to Data Query menu");
    EXPECT_EQ(shown_column(r.snaps[1], 'A', 2, 7), (Column{"Smith", "Jones", "Brown", "Green", "White", "Black"}));
    EXPECT_EQ(r.snaps[1].line(1).substr(0, 5), "Input");  // Cancel: the Query menu again
    EXPECT_EQ(shown_column(r.snaps[2], 'A', 1, 7), (Column{"Name", "Jones", "Green", "Black", "", "", ""}))
        << r.snaps[2].dump();
    EXPECT_EQ(shown_column(r.snaps[2], 'C', 2, 4), (Column{"80", "200", "150"}));
    EXPECT_EQ(r.snaps[3].line(1), "Enter Input range: A1..C4") << r.snaps[3].dump();
}

TEST_F(DataSession, AnOutputRangeTooSmallKeepsTheRecordsCopied) {
    const std::string criteria = entries({{"E1", "City"}, {"E2", "Paris"}, {"G1", "Name"}});
    auto r = run(database() + criteria + "/dqiA1..C7~cE1..E2~oG1..G3~e{SNAP}~q{SNAP}");
    ASSERT_GE(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].line(24), "Too many records for output range") << r.snaps[0].dump();
    EXPECT_EQ(shown_column(r.snaps[1], 'G', 2, 4), (Column{"Smith", "Brown", ""})) << r.snaps[1].dump();
}

// Field names that are numbers name nothing: no criterion field, so every
// record matches, and no output field, so nothing is copied.
TEST_F(DataSession, AnInputRangeWithoutFieldNames) {
    const std::string data = entries({{"A1", "1"}, {"A2", "10"}, {"A3", "20"}, {"E1", "City"}, {"E2", "x"},
                                      {"G1", "City"}, {"G2", "old"}});
    auto r = run(data + "/dqiA1..A3~cE1..E2~oG1~e{SNAP}f{SNAP}{DOWN}{SNAP}~q");
    ASSERT_GE(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[0].text(0, 75, 4), "MENU") << r.snaps[0].dump();
    EXPECT_EQ(shown(r.snaps[0], "G2"), "");  // the output area cleared, nothing copied
    EXPECT_EQ(r.snaps[1].text(0, 0, 6), "A2: 10") << r.snaps[1].dump();
    EXPECT_EQ(r.snaps[2].text(0, 0, 6), "A3: 20");
}

TEST_F(DataSession, FillWithANegativeStepAndEscStepsBack) {
    auto r = run("{GOTO}A5~'old~{HOME}/dfA1..A5~{SNAP}10~{SNAP}{ESC}{SNAP}{ESC}{SNAP}~10~-2~4~{SNAP}");
    ASSERT_GE(r.snaps.size(), 5u);
    EXPECT_EQ(r.snaps[0].line(2), "Start: 0") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].line(2), "Start: 10                 Step: 1") << r.snaps[1].dump();
    EXPECT_EQ(r.snaps[2].line(2), "Start: 10") << r.snaps[2].dump();  // Esc: Start again
    EXPECT_EQ(r.snaps[3].line(1), "Enter Fill range: A1..A5") << r.snaps[3].dump();
    EXPECT_EQ(shown_column(r.snaps[4], 'A', 1, 5), (Column{"10", "8", "6", "4", ""})) << r.snaps[4].dump();
}

// Table 1: B1 is the input cell; two formulas on it head the table's columns.
TEST_F(DataSession, TableWithOneInputCellAndTwoFormulas) {
    const std::string sheet = entries({{"B1", "7"}, {"B2", "+B1*2"}, {"B3", "+B1+100"}, {"E1", "+B2"}, {"F1", "+B3"},
                                       {"D2", "1"}, {"D3", "2"}, {"D4", "3"}});
    auto r = run(sheet + "/dt1D1..F4~{SNAP}B1~{GOTO}B1~{SNAP}");
    ASSERT_GE(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].line(1).substr(40), "Enter Input cell 1: A1") << r.snaps[0].dump();
    EXPECT_EQ(shown_column(r.snaps[1], 'E', 1, 4), (Column{"14", "2", "4", "6"})) << r.snaps[1].dump();
    EXPECT_EQ(shown_column(r.snaps[1], 'F', 1, 4), (Column{"107", "101", "102", "103"}));
    EXPECT_EQ(r.snaps[1].text(0, 0, 5), "B1: 7");
}

TEST_F(DataSession, TableWithTwoInputCellsAndTheTableKeyAfterAChange) {
    // A3 = A1 * 10 + A2 at the corner; A1 takes 1..3 down, A2 5 and 6 across.
    const std::string sheet = entries({{"A1", "1"}, {"A2", "1"}, {"A3", "+A1*10+A2"}, {"C1", "+A3"}, {"C2", "1"},
                                       {"C3", "2"}, {"C4", "3"}, {"D1", "5"}, {"E1", "6"}});
    auto r = run(sheet + "/dt2C1..E4~{SNAP}A1~{SNAP}A2~{SNAP}{GOTO}A3~+A1*100+A2~{TABLE}{SNAP}");
    ASSERT_GE(r.snaps.size(), 4u);
    EXPECT_EQ(r.snaps[0].line(1).substr(26), "Enter Input cell 1: A1") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].line(1).substr(53), "Enter Input cell 2: A1") << r.snaps[1].dump();
    EXPECT_EQ(shown_column(r.snaps[2], 'D', 2, 4), (Column{"15", "25", "35"})) << r.snaps[2].dump();
    EXPECT_EQ(shown_column(r.snaps[2], 'E', 2, 4), (Column{"16", "26", "36"}));
    EXPECT_EQ(shown_column(r.snaps[2], 'A', 1, 3), (Column{"1", "1", "11"}));
    EXPECT_EQ(shown_column(r.snaps[3], 'D', 2, 4), (Column{"105", "205", "305"})) << r.snaps[3].dump();
    EXPECT_EQ(shown_column(r.snaps[3], 'A', 1, 3), (Column{"1", "1", "101"}));
}

TEST_F(DataSession, ATableInputCellHoldingAFormulaIsPutBack) {
    const std::string sheet = entries({{"H1", "4"}, {"B1", "+H1"}, {"B2", "+B1*2"}, {"E1", "+B2"}, {"D2", "1"},
                                       {"D3", "2"}});
    auto r = run(sheet + "/dt1D1..E3~B1~{GOTO}B1~{SNAP}");
    ASSERT_GE(r.snaps.size(), 1u);
    EXPECT_EQ(r.snaps[0].text(0, 0, 7), "B1: +H1") << r.snaps[0].dump();
    EXPECT_EQ(shown_column(r.snaps[0], 'E', 1, 3), (Column{"8", "2", "4"}));
}

// Ctrl-Break during a table of 200 rows: the first row's result is stored,
// the input cell has its own number back, nothing else changed.
TEST_F(DataSession, CtrlBreakDuringALongTable) {
    const std::string sheet = entries({{"B1", "7"}, {"E1", "+B1*2"}}) + "/dfD2..D201~1~1~1000~";
    auto r = run(sheet + "/dt1D1..E201~B1~{BREAK}{SNAP}~{GOTO}B1~{SNAP}");
    ASSERT_GE(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].line(24), "Ctrl-Break") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].text(0, 0, 5), "B1: 7") << r.snaps[1].dump();
    EXPECT_EQ(shown_column(r.snaps[1], 'E', 1, 3), (Column{"14", "2", ""}));
}

TEST_F(DataSession, DistributionCountsWithTheRowAboveTheLastBin) {
    const std::string sheet = entries({{"A1", "1"}, {"A2", "5"}, {"A3", "7"}, {"A4", "12"}, {"C1", "5"}, {"C2", "10"}});
    auto r = run(sheet + "/ddA1..A4~{SNAP}C1..C2~{SNAP}");
    ASSERT_GE(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].line(1).substr(40), "Enter Bin range: A1") << r.snaps[0].dump();
    EXPECT_EQ(shown_column(r.snaps[1], 'D', 1, 4), (Column{"2", "1", "1", ""})) << r.snaps[1].dump();
}

}  // namespace
}  // namespace zel::testing
