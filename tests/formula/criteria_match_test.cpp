#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/restart.h"
#include "formula/criteria_match.h"
#include "formula/formula_test_support.h"
#include "sheet/cell_store.h"
#include "support/raised.h"

namespace zel {
namespace {

CellAddr A(int col, int row1) { return {static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row1 - 1)}; }
Range R(int c1, int r1, int c2, int r2) {
    return {static_cast<std::uint16_t>(c1), static_cast<std::uint16_t>(r1 - 1), static_cast<std::uint16_t>(c2),
            static_cast<std::uint16_t>(r2 - 1)};
}

using testing::error_of;
using testing::kReturned;

// Criterion formulas for these tests: the value is chosen by the row the
// formula is evaluated as if it stood in, and every call is recorded.
struct ScriptedFormulas : CriterionFormulas {
    std::function<WorkingValue(CellAddr)> value = [](CellAddr) { return WorkingValue::from_int64(1); };
    std::vector<CellAddr> calls;
    WorkingValue evaluate(const std::uint8_t*, std::size_t, CellAddr as_if) override {
        calls.push_back(as_if);
        return value(as_if);
    }
};

constexpr std::uint8_t kEndOnly[] = {op::End};

// A database in A1..C7:
//        A        B          C
//   1    Name     City       Amount
//   2    Smith    PARIS      150
//   3    Jones    Paris      80
//   4    Brown    MARIS      100
//   5    Green    ARIS       200
//   6    White    (blank)    (blank)
//   7    Black    12         'n/a
class CriteriaTest : public ::testing::Test {
protected:
    CriteriaTest() : cells(1 << 20) {
        const char* names[] = {"Smith", "Jones", "Brown", "Green", "White", "Black"};
        const char* cities[] = {"PARIS", "Paris", "MARIS", "ARIS"};
        const int amounts[] = {150, 80, 100, 200};
        cells.store_label(A(0, 1), "'Name");
        cells.store_label(A(1, 1), "^City");
        cells.store_label(A(2, 1), "\"Amount");
        for (int i = 0; i < 6; ++i) cells.store_label(A(0, 2 + i), std::string("'") + names[i]);
        for (int i = 0; i < 4; ++i) {
            cells.store_label(A(1, 2 + i), std::string("'") + cities[i]);
            cells.store_integer(A(2, 2 + i), static_cast<std::int16_t>(amounts[i]));
        }
        cells.store_integer(A(1, 7), 12);
        cells.store_label(A(2, 7), "'n/a");
    }

    // The matching record rows (shown numbers) for a criterion range.
    std::vector<int> matching(const Range& criteria, const Range& input = R(0, 1, 2, 7)) {
        CriteriaMatch m(cells, input, criteria, formulas);
        std::vector<int> rows;
        for (auto r = m.next_match(input.r1); r; r = m.next_match(*r)) rows.push_back(*r + 1);
        return rows;
    }

    CellStore cells;
    ScriptedFormulas formulas;
};

using Rows = std::vector<int>;

TEST(LabelCriterion, Patterns) {
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    } cases[] = {
        {"PARIS", "PARIS", true},  {"PARIS", "Paris", false}, {"PARIS", "PARI", false}, {"PARI", "PARIS", false},
        {"P*", "PARIS", true},     {"P*", "P", true},         {"P*", "paris", false},   {"*", "", true},
        {"PA*XYZ", "PARIS", true},  // the rest of the pattern is not looked at
        {"?ARIS", "PARIS", true},  {"?ARIS", "MARIS", true},  {"?ARIS", "ARIS", false}, {"?", "", false},
        {"P?", "P", false},        {"", "", true},            {"", "X", false},
        {"~PARIS", "PARIS", false}, {"~PARIS", "ROME", true}, {"~P*", "PARIS", false}, {"~", "X", true},
        {"a~b", "a~b", true},  // a ~ elsewhere is an ordinary character
    };
    for (const Case& c : cases)
        EXPECT_EQ(label_criterion_matches(c.pattern, c.text), c.matches) << c.pattern << " / " << c.text;
}

TEST_F(CriteriaTest, FieldNamesMatchWithoutRegardToCaseOrPrefix) {
    cells.store_label(A(4, 1), "'AMOUNT");
    cells.store_label(A(5, 1), "\"city");
    cells.store_label(A(6, 1), "'Amount");  // a second match: the first one is taken
    cells.store_integer(A(7, 1), 5);         // not a label
    cells.store_label(A(8, 1), "'Other");
    const FieldTable t = FieldTable::build(cells, R(0, 1, 2, 7), R(4, 1, 8, 2));
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].input_column, 1);  // City, left to right over the input columns
    EXPECT_EQ(t[0].other_column, 5);
    EXPECT_EQ(t[1].input_column, 2);
    EXPECT_EQ(t[1].other_column, 4);
}

TEST_F(CriteriaTest, ThirtyThreeFieldsAreTooMany) {
    for (int c = 0; c < 33; ++c) {
        const std::string name = "'F" + std::to_string(c);
        cells.store_label(A(10 + c, 20), name);
        cells.store_label(A(60 + c, 20), name);
    }
    EXPECT_EQ(error_of([&] { FieldTable::build(cells, R(10, 20, 41, 21), R(60, 20, 92, 21)); }), kReturned);
    EXPECT_EQ(FieldTable::build(cells, R(10, 20, 41, 21), R(60, 20, 92, 21)).size(), 32);
    EXPECT_EQ(error_of([&] { FieldTable::build(cells, R(10, 20, 42, 21), R(60, 20, 92, 21)); }),
              static_cast<int>(Error::TooManyFields));
}

TEST_F(CriteriaTest, LabelCriteria) {
    cells.store_label(A(4, 1), "'CITY");
    cells.store_label(A(4, 2), "'PARIS");
    EXPECT_EQ(matching(R(4, 1, 4, 2)), (Rows{2}));  // not Paris
    cells.store_label(A(4, 2), "'?ARIS");
    EXPECT_EQ(matching(R(4, 1, 4, 2)), (Rows{2, 4}));
    cells.store_label(A(4, 2), "'P*");
    EXPECT_EQ(matching(R(4, 1, 4, 2)), (Rows{2, 3}));
    // ~ fails for records that are not labels (blank, number).
    cells.store_label(A(4, 2), "'~PARIS");
    EXPECT_EQ(matching(R(4, 1, 4, 2)), (Rows{3, 4, 5}));
}

TEST_F(CriteriaTest, NumberCriteriaCompareValues) {
    cells.store_label(A(4, 1), "'Amount");
    cells.store_integer(A(4, 2), 100);
    EXPECT_EQ(matching(R(4, 1, 4, 2)), (Rows{4}));
    cells.store_double(A(4, 2), 150.0);
    EXPECT_EQ(matching(R(4, 1, 4, 2)), (Rows{2}));
    // 0 matches a blank cell and a label.
    cells.store_integer(A(4, 2), 0);
    EXPECT_EQ(matching(R(4, 1, 4, 2)), (Rows{6, 7}));
}

TEST_F(CriteriaTest, RowsAreAlternativesAndCellsOfARowMustAllHold) {
    cells.store_label(A(4, 1), "'City");
    cells.store_label(A(5, 1), "'Amount");
    cells.store_label(A(4, 2), "'?ARIS");
    cells.store_integer(A(5, 2), 100);
    EXPECT_EQ(matching(R(4, 1, 5, 2)), (Rows{4}));  // both in one row
    cells.clear(A(5, 2));
    cells.store_label(A(4, 2), "'PARIS");
    cells.store_integer(A(5, 3), 100);
    EXPECT_EQ(matching(R(4, 1, 5, 3)), (Rows{2, 4}));  // either row
}

TEST_F(CriteriaTest, EdgeShapes) {
    cells.store_label(A(4, 1), "'City");
    cells.store_label(A(4, 2), "'PARIS");
    // Only the field-name row: nothing matches.
    EXPECT_EQ(matching(R(4, 1, 4, 1)), Rows{});
    // A blank criterion row matches everything.
    EXPECT_EQ(matching(R(4, 1, 4, 3)), (Rows{2, 3, 4, 5, 6, 7}));
    // No field in common: every record matches.
    EXPECT_EQ(matching(R(6, 1, 6, 2)), (Rows{2, 3, 4, 5, 6, 7}));
    // An input range of one row has no records.
    EXPECT_EQ(matching(R(4, 1, 4, 2), R(0, 1, 2, 1)), Rows{});
    // Criterion rows and records past the table's edge read as blank.
    EXPECT_EQ(matching(R(4, 1, 4, 2), R(0, 1, 2, 2048)), (Rows{2}));
    EXPECT_EQ(matching(R(4, 1, 4, 2048), R(0, 1, 2, 9)), (Rows{2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(CriteriaTest, FormulaCriteriaMoveDownWithTheRecord) {
    cells.store_label(A(4, 10), "'Amount");
    cells.store_formula(A(4, 11), kEndOnly, 1);
    // Evaluated as if in E11, E12, ... for records 2, 3, ...: 0 fails, NA
    // and ERR pass like any other value that is not 0.
    formulas.value = [](CellAddr a) {
        switch (a.row + 1) {
            case 11: return WorkingValue::from_int64(0);
            case 12: return WorkingValue::na();
            case 13: return WorkingValue::err();
            case 14: return WorkingValue::from_int64(-3);
            default: return WorkingValue::zero();
        }
    };
    EXPECT_EQ(matching(R(4, 10, 4, 11)), (Rows{3, 4, 5}));
    ASSERT_EQ(formulas.calls.size(), 6u);
    for (std::size_t i = 0; i < formulas.calls.size(); ++i) {
        EXPECT_EQ(formulas.calls[i].col, 4);
        EXPECT_EQ(formulas.calls[i].row, 10 + i);
    }
}

TEST_F(CriteriaTest, NextAndPreviousMatch) {
    cells.store_label(A(4, 1), "'City");
    cells.store_label(A(4, 2), "'?ARIS");
    CriteriaMatch m(cells, R(0, 1, 2, 7), R(4, 1, 4, 2), formulas);
    EXPECT_EQ(m.next_match(0), 1);  // row 2
    EXPECT_EQ(m.next_match(1), 3);
    EXPECT_EQ(m.next_match(3), std::nullopt);
    EXPECT_EQ(m.previous_match(6), 3);
    EXPECT_EQ(m.previous_match(3), 1);
    EXPECT_EQ(m.previous_match(1), std::nullopt);  // never the field-name row
    EXPECT_EQ(m.previous_match(100), 3);
}

TEST_F(CriteriaTest, PrepareNeedsBothRanges) {
    EXPECT_FALSE(query_prepare(cells, Range::unset(), R(4, 1, 4, 2), formulas));
    EXPECT_FALSE(query_prepare(cells, R(0, 1, 2, 7), Range::unset(), formulas));
    cells.store_label(A(4, 1), "'name");
    const auto m = query_prepare(cells, R(0, 1, 2, 7), R(4, 1, 4, 2), formulas);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->fields().size(), 1);
}

TEST(QueryCriteria, FormulasRunAloneOnAnEmptiedStack) {
    testing::Sheet sheet;
    sheet.label("A1", "'Amount");
    for (int r = 2; r <= 6; ++r) sheet.enter(("A" + std::to_string(r)).c_str(), std::to_string(r * 30));
    sheet.label("C1", "'Amount");
    sheet.enter("C2", "+A2>100");  // written against the first record
    sheet.recalc.run();
    StandaloneCriterionFormulas formulas(sheet.stack, sheet.cells);
    sheet.stack.push_double(7);  // whatever was left on the stack does not matter
    CriteriaMatch m(sheet.cells, R(0, 1, 0, 6), R(2, 1, 2, 2), formulas);
    std::vector<int> rows;
    for (auto r = m.next_match(0); r; r = m.next_match(*r)) rows.push_back(*r + 1);
    EXPECT_EQ(rows, (Rows{4, 5, 6}));
    // Damaged code that leaves two values is a computation error.
    const std::vector<std::uint8_t> two = {op::Integer, 1, 0, op::Integer, 1, 0, op::End};
    sheet.store_code("C2", two);
    EXPECT_EQ(error_of([&] { m.matches(1); }), static_cast<int>(Error::FormulaComputation));
}

}  // namespace
}  // namespace zel
