/*
 * Runs query_extract and query_delete on a small database in a CommandSheet and reads the cells
 * back. A test sets ranges in the sheet's query settings and enters criterion and output field
 * names; the engine takes its ranges from those settings, and Delete writes the contracted input
 * range back there. Contents are compared as text, where a leading ' marks a label. The error
 * cases also check what the sheet still holds afterwards.
 */
#include "data/query_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_sheet.h"

namespace zel::testing {
namespace {

constexpr int kTooManyRecords = static_cast<int>(Error::TooManyRecords);
constexpr int kTooManyFields = static_cast<int>(Error::TooManyFields);
constexpr int kProtectedCell = static_cast<int>(Error::ProtectedCell);

// A database in A1..C7 and a criterion range beside it:
//        A        B        C
//   1    Name     City     Amount
//   2    Smith    Paris    150
//   3    Jones    Rome     80
//   4    Brown    Paris    150
//   5    Green    Oslo     200
//   6    White    Paris    90
//   7    Black    Rome     150
struct QueryDatabase : CommandSheet {
    // Only the input range is set here. The criterion and output ranges stay unset until a test
    // names them, which the Unset outcomes rely on.
    QueryDatabase() {
        const char* rows[][3] = {{"'Name", "'City", "'Amount"}, {"'Smith", "'Paris", "150"},
                                 {"'Jones", "'Rome", "80"},     {"'Brown", "'Paris", "150"},
                                 {"'Green", "'Oslo", "200"},    {"'White", "'Paris", "90"},
                                 {"'Black", "'Rome", "150"}};
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 3; ++c) enter(std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1), rows[r][c]);
        q().input = range_at("A1..C7");
    }
    QuerySettings& q() { return sheet.settings.query; }
    // Enters the listed cells, then names the range. A cell of the range that is not listed is
    // left alone, so E1..E2 with only E1 given makes E2 a blank criterion.
    void criterion(std::string_view range, std::vector<std::pair<std::string, std::string>> cells) {
        for (auto& [at, text] : cells) enter(at, text);
        q().criterion = range_at(range);
    }
    // Rows count from 1 and both ends are included. Asking for one row more than expected gives a
    // closing "", which shows that nothing was copied past the results.
    std::vector<std::string> column(char col, int first, int last) const {
        std::vector<std::string> out;
        for (int r = first; r <= last; ++r) out.push_back(contents(std::string(1, col) + std::to_string(r)));
        return out;
    }
    QueryOutcome extract(bool unique = false) { return query_extract(edit, stack, unique); }
};

struct QueryTest : ::testing::Test, QueryDatabase {};

TEST_F(QueryTest, ExtractCopiesTheNamedFieldsOfMatchingRecordsAsValues) {
    // A formula criterion written for the first record's row, and a field
    // name in other case; the output names its fields in its own order.
    criterion("E1..E2", {{"E1", "'AMOUNT"}, {"E2", "+C2>=150"}});
    enter("C4", "+C2");  // a formula record: it arrives as its value
    recalc.run();
    enter("G1", "'Amount");
    enter("H1", "'name");
    enter("I1", "'Unknown");
    enter("I3", "'old contents");
    sheet.cells.make_addressable(cell_at("H9"));
    sheet.cells.entry(cell_at("H9")).set_format(0x01);  // format bytes of the area go to default...
    q().output = range_at("G1..I10");
    ASSERT_EQ(extract(), QueryOutcome::Done);
    // Amounts 150, 80, 150, 200, 90, 150 against >=150 leave the first, third, fourth and sixth
    // records, in database order.
    EXPECT_EQ(column('H', 2, 6), (std::vector<std::string>{"'Smith", "'Brown", "'Green", "'Black", ""}));
    EXPECT_EQ(column('G', 2, 5), (std::vector<std::string>{"150", "150", "200", "150"}));
    EXPECT_EQ(kind("G3"), CellKind::Number);  // Brown's formula, as its value
    EXPECT_EQ(contents("I3"), "");            // the area was cleared
    EXPECT_EQ(format("H9"), 0x7F);            // ...keeping the protection bit (clear here)
}

TEST_F(QueryTest, LabelCriteriaWithWildcardsAndNegation) {
    const struct {
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"'P*", {"'Smith", "'Brown", "'White"}},
        {"'~Paris", {"'Jones", "'Green", "'Black"}},
        {"'?ome", {"'Jones", "'Black"}},
        {"'PARIS", {}},  // letters exactly
    };
    for (const auto& c : cases) {
        QueryDatabase t;
        t.criterion("E1..E2", {{"E1", "'City"}, {"E2", c.pattern}});
        t.enter("G1", "'Name");
        t.q().output = range_at("G1");
        ASSERT_EQ(t.extract(), QueryOutcome::Done);
        // For the empty list this reads rows 2 to 1, which is nothing, so the check of G2 below is
        // what proves that no name was copied.
        std::vector<std::string> got = t.column('G', 2, 1 + static_cast<int>(c.names.size()));
        EXPECT_EQ(got, c.names) << c.pattern;
        EXPECT_EQ(t.contents("G" + std::to_string(2 + c.names.size())), "") << c.pattern;
    }
}

TEST_F(QueryTest, UniqueCopiesEqualOutputFieldsOnce) {
    criterion("E1..E2", {{"E1", "'City"}});  // a blank criterion: every record
    enter("G1", "'City");
    enter("H1", "'Amount");
    q().output = range_at("G1..H1");
    ASSERT_EQ(extract(true), QueryOutcome::Done);
    // Paris 150 twice, the names do not count.
    EXPECT_EQ(column('G', 2, 7), (std::vector<std::string>{"'Paris", "'Rome", "'Oslo", "'Paris", "'Rome", ""}));
    // Six records give five rows. Paris 90 and Rome 150 share a field with earlier rows, but both
    // output fields must agree before a record is left out.
    EXPECT_EQ(column('H', 2, 6), (std::vector<std::string>{"150", "80", "200", "90", "150"}));
}

TEST_F(QueryTest, AFullOutputRangeKeepsWhatItCopiedAndASingleRowOneReachesTheLastRow) {
    criterion("E1..E2", {{"E1", "'City"}, {"E2", "'Paris"}});
    enter("G1", "'Name");
    q().output = range_at("G1..G3");  // room for two of the three
    // G1 holds the field name, so G2 and G3 take Smith and Brown. White finds no row left and
    // raises the error, with the two copies staying in place.
    EXPECT_EQ(error_of([&] { extract(); }), kTooManyRecords);
    EXPECT_EQ(column('G', 2, 4), (std::vector<std::string>{"'Smith", "'Brown", ""}));

    enter("G2000", "'far below");
    // A range of just the field name row sets no lower limit, so the clearing reaches G2000 and
    // all three matches fit.
    q().output = range_at("G1");
    ASSERT_EQ(extract(), QueryOutcome::Done);
    EXPECT_EQ(contents("G2000"), "");
    EXPECT_EQ(column('G', 2, 5), (std::vector<std::string>{"'Smith", "'Brown", "'White", ""}));
}

TEST_F(QueryTest, UnsetRangesDoNothingAndProtectedOutputIsAnError) {
    enter("G1", "'Name");
    enter("G2", "'kept");
    EXPECT_EQ(extract(), QueryOutcome::Unset);  // no criterion range
    criterion("E1..E2", {{"E1", "'City"}});
    EXPECT_EQ(extract(), QueryOutcome::Unset);  // no output range
    EXPECT_EQ(query_delete(edit, stack), QueryOutcome::Done);  // Delete needs none
    EXPECT_EQ(contents("G2"), "'kept");

    // A new database, because the blank criterion of the delete above matched all the records of
    // the first one.
    QueryDatabase t;
    t.criterion("E1..E2", {{"E1", "'City"}});
    t.enter("G1", "'Name");
    t.enter("G2", "'kept");
    t.q().output = range_at("G1..G5");
    t.sheet.cells.set_protection(true);
    // The error has to come before the output area is cleared: G2 still has its label afterwards.
    EXPECT_EQ(error_of([&] { t.extract(); }), kProtectedCell);
    EXPECT_EQ(t.contents("G2"), "'kept");
}

TEST_F(QueryTest, ThirtyThreeMatchedFieldsAreTooMany) {
    CommandSheet s;
    // 33 columns run past Z, so cells are addressed by number, from 0. The same names go into row
    // 0 for the database and row 10 for the output, so that all 33 match.
    for (int c = 0; c < 33; ++c) {
        const std::string name = "'F" + std::to_string(c);
        s.sheet.cells.store_label(CellAddr{static_cast<std::uint16_t>(c), 0}, name);
        s.sheet.cells.store_label(CellAddr{static_cast<std::uint16_t>(c), 10}, name);
    }
    s.sheet.settings.query.input = Range{0, 0, 32, 5};
    s.sheet.settings.query.criterion = Range{0, 10, 0, 11};
    s.sheet.settings.query.output = Range{0, 10, 32, 10};
    EXPECT_EQ(error_of([&] { query_extract(s.edit, s.stack, false); }), kTooManyFields);
}

TEST_F(QueryTest, DeleteClosesTheGapsAndContractsTheInputRange) {
    // Smith, Brown and Black go: seven rows less three gives A1..C4, and Jones, Green and White
    // move up in their old order.
    criterion("E1..E2", {{"E1", "'Amount"}, {"E2", "150"}});
    enter("D7", "'beside");  // outside the input range's columns: stays
    ASSERT_EQ(query_delete(edit, stack), QueryOutcome::Done);
    EXPECT_EQ(q().input, range_at("A1..C4"));
    EXPECT_EQ(column('A', 1, 7), (std::vector<std::string>{"'Name", "'Jones", "'Green", "'White", "", "", ""}));
    EXPECT_EQ(column('C', 2, 4), (std::vector<std::string>{"80", "200", "90"}));
    EXPECT_EQ(contents("D7"), "'beside");
}

TEST_F(QueryTest, DeletingTheLastRecordOnlyClearsItsRow) {
    // Black is in row 7, so no record has to move up. The range loses one row, and the emptied
    // cells keep their formats.
    criterion("E1..E2", {{"E1", "'Name"}, {"E2", "'Black"}});
    sheet.cells.entry(cell_at("C7")).set_format(0x02);
    ASSERT_EQ(query_delete(edit, stack), QueryOutcome::Done);
    EXPECT_EQ(q().input, range_at("A1..C6"));
    EXPECT_EQ(column('A', 6, 7), (std::vector<std::string>{"'White", ""}));
    EXPECT_EQ(format("C7"), 0x02);  // format bytes kept
}

TEST_F(QueryTest, AProtectedRecordStopsDeleteWithTheInputRangeMatchingWhatIsLeft) {
    criterion("E1..E2", {{"E1", "'City"}, {"E2", "'Paris"}});
    // 0x71 and 0xF1 differ in bit 0x80, the protection bit. Clearing it across the database leaves
    // B4 as the one protected cell of the input range.
    for (const char* col : {"A", "B", "C"})
        for (int r = 1; r <= 7; ++r) sheet.cells.entry(cell_at(col + std::to_string(r))).set_format(0x71);
    sheet.cells.entry(cell_at("B4")).set_format(0xF1);  // Brown's City: protected
    sheet.cells.set_protection(true);
    EXPECT_EQ(error_of([&] { query_delete(edit, stack); }), kProtectedCell);
    // Smith went, Brown (now row 3) is whole and still inside the range.
    EXPECT_EQ(q().input, range_at("A1..C6"));
    // Paris matches Smith, Brown and White. The range has already contracted for Smith when Brown
    // raises the error; White matches too but is not reached.
    EXPECT_EQ(column('A', 2, 6), (std::vector<std::string>{"'Jones", "'Brown", "'Green", "'White", "'Black"}));
    EXPECT_EQ(column('B', 3, 3), (std::vector<std::string>{"'Paris"}));
}

}  // namespace
}  // namespace zel::testing
