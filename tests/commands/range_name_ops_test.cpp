/*
 * Checks creating, changing, deleting and resetting range names, and naming cells from the labels
 * beside them. Creating a name that already exists changes its range, and that change is carried
 * into formulas, other names, settings and graph ranges that hold exactly the old range. Deleting
 * a name touches the name list alone, since formulas go on with their addresses. Most tests act
 * through the edit object and then read the sheet back as text or as ranges.
 */
#include "commands/range_name_ops.h"

#include <gtest/gtest.h>

#include "command_sheet.h"
#include "files/byte_stream.h"
#include "formula/reference_word.h"

namespace zel::testing {
namespace {

struct RangeNameTest : ::testing::Test, CommandSheet {};

TEST_F(RangeNameTest, NamesAreUpperCaseSortedAndCutTo15) {
    name_create(edit, "sales", range_at("A1..A5"));
    name_create(edit, "Costs", range_at("B1"));
    name_create(edit, "averyveryverylongname", range_at("C1"));
    EXPECT_EQ(named("SALES"), range_at("A1..A5"));
    std::vector<std::string> listed;
    // The list is walked by node until kNone, and the walk itself yields alphabetical order: the
    // names were created as SALES, COSTS, AVERYVERYVERYLO.
    for (auto n = sheet.range_names.first(); n != NameList::kNone; n = sheet.range_names.next(n))
        listed.push_back(sheet.range_names.name(n));
    EXPECT_EQ(listed, (std::vector<std::string>{"AVERYVERYVERYLO", "COSTS", "SALES"}));
    // The same first 15 characters are the same name: its range changes.
    name_create(edit, "AVERYVERYVERYLOxyz", range_at("D1"));
    EXPECT_EQ(sheet.range_names.size(), 3u);
    EXPECT_EQ(named("averyveryverylo"), range_at("D1"));
}

// A reference is equal when both corners match, whatever its dollar signs or the order of its
// corners. C2..C5 and C1..C4 differ in one corner and stay.
TEST_F(RangeNameTest, ChangingARangeRewritesEveryEqualReference) {
    name_create(edit, "DATA", range_at("C1..C5"));
    name("OTHER", "C1..C5");
    enter("A1", "@SUM(C1..C5)");
    enter("A2", "@SUM($C$1..$C$5)");
    enter("A3", "@SUM(C2..C5)");
    enter("B7", "@SUM(C5..C1)");
    sheet.settings.print.range = range_at("C1..C5");
    sheet.settings.query.input = range_at("C1..C4");
    std::uint8_t* g = sheet.settings.current_graph.data();
    // A graph range is four words, column and row of each corner, counted from zero: 2, 0, 2, 4 is
    // C1..C5. After the change the first reads 3 for column D and the last 9 for row 10.
    put_u16(g + 0, 2);  // X range C1..C5
    put_u16(g + 2, 0);
    put_u16(g + 4, 2);
    put_u16(g + 6, 4);
    // Names match without regard to case, so this changes DATA and does not add a second name.
    name_create(edit, "data", range_at("D1..D10"));
    EXPECT_EQ(contents("A1"), "@SUM(D1..D10)");
    EXPECT_EQ(contents("A2"), "@SUM($D$1..$D$10)");
    EXPECT_EQ(contents("A3"), "@SUM(C2..C5)");
    // The reversed reference keeps its order: the old last corner becomes D10 and the old first
    // one D1.
    EXPECT_EQ(contents("B7"), "@SUM(D10..D1)");
    EXPECT_EQ(named("DATA"), range_at("D1..D10"));
    EXPECT_EQ(named("OTHER"), range_at("D1..D10"));
    EXPECT_EQ(sheet.settings.print.range, range_at("D1..D10"));
    EXPECT_EQ(sheet.settings.query.input, range_at("C1..C4"));
    EXPECT_EQ(get_u16(g + 0), 3);
    EXPECT_EQ(get_u16(g + 6), 9);
}

TEST_F(RangeNameTest, SingleCellReferencesFollowOnlyBetweenSingleCells) {
    name_create(edit, "RATE", range_at("A1"));
    enter("C1", "+A1*2");
    enter("C2", "+$A$1");
    name_create(edit, "RATE", range_at("B2"));
    EXPECT_EQ(contents("C1"), "+B2*2");
    EXPECT_EQ(contents("C2"), "+$B$2");
    // A single-cell reference cannot take the place of a range, so going from B2 to B2..B3 moves
    // the name but leaves the formulas on B2.
    name_create(edit, "RATE", range_at("B2..B3"));
    EXPECT_EQ(contents("C1"), "+B2*2");
    EXPECT_EQ(named("RATE"), range_at("B2..B3"));
}

TEST_F(RangeNameTest, ADeletedRangeIsSimplyReplaced) {
    name("GONE", "A1");
    // With all corners unset there is no old range to look for, so the next name_create must only
    // store the new one and leave +A1 alone.
    sheet.range_names.set_range(sheet.range_names.lookup("GONE").node, Range{kUnset, kUnset, kUnset, kUnset});
    enter("C1", "+A1");
    name_create(edit, "GONE", range_at("E5"));
    EXPECT_EQ(named("GONE"), range_at("E5"));
    EXPECT_EQ(contents("C1"), "+A1");
}

TEST_F(RangeNameTest, DeleteLeavesFormulasOnTheirAddresses) {
    name_create(edit, "TOTAL", range_at("B1..B3"));
    enter("A1", "@SUM(TOTAL)");
    name_delete(edit, "total");
    EXPECT_FALSE(sheet.range_names.find("TOTAL"));
    // The formula was typed with the name but shows plain addresses once the name is gone, so
    // deleting needs no rewriting.
    EXPECT_EQ(contents("A1"), "@SUM(B1..B3)");
    EXPECT_EQ(error_of([&] { name_delete(edit, "TOTAL"); }), static_cast<int>(Error::RangeNameDoesNotExist));
}

TEST_F(RangeNameTest, ResetGivesTheMemoryBack) {
    const std::uint32_t before = cells().memory_available();
    name_create(edit, "ONE", range_at("A1"));
    name_create(edit, "TWO", range_at("A2"));
    EXPECT_LT(cells().memory_available(), before);
    name_reset(edit);
    EXPECT_TRUE(sheet.range_names.empty());
    // The figure must return to exactly its starting value; a name node left behind would show
    // here.
    EXPECT_EQ(cells().memory_available(), before);
}

TEST_F(RangeNameTest, LabelsNameTheirNeighboursInEachDirection) {
    enter("B2", "Jan");
    enter("B3", "\"Feb");
    enter("B4", "7");
    enter("B5", "^Mar");
    name("JAN", "Z9");
    // The result counts the labels that could not be used. The number in B4 is skipped without
    // counting, the prefix characters stay out of the names, and the existing JAN moves from Z9 to
    // C2.
    EXPECT_EQ(name_labels(edit, LabelSide::Right, range_at("B2..B5")), 0);
    EXPECT_EQ(named("JAN"), range_at("C2"));
    EXPECT_EQ(named("FEB"), range_at("C3"));
    EXPECT_EQ(named("MAR"), range_at("C5"));
    EXPECT_EQ(sheet.range_names.size(), 3u);
    name_labels(edit, LabelSide::Left, range_at("B2"));
    EXPECT_EQ(named("JAN"), range_at("A2"));
    name_labels(edit, LabelSide::Up, range_at("B2"));
    EXPECT_EQ(named("JAN"), range_at("B1"));
    name_labels(edit, LabelSide::Down, range_at("B2"));
    EXPECT_EQ(named("JAN"), range_at("B3"));
}

TEST_F(RangeNameTest, LabelsAtTheEdgeNameNothing) {
    enter("A1", "Edge");
    enter("A2", "'");
    name("EDGE", "D4");
    // Both labels are in column A, so neither has a left neighbour and the count is 2. The
    // existing EDGE must keep D4 and not lose its range to a failed attempt.
    EXPECT_EQ(name_labels(edit, LabelSide::Left, range_at("A1..A2")), 2);
    EXPECT_EQ(name_labels(edit, LabelSide::Up, range_at("A1")), 1);
    EXPECT_EQ(named("EDGE"), range_at("D4"));
    EXPECT_EQ(sheet.range_names.size(), 1u);
}

}  // namespace
}  // namespace zel::testing
