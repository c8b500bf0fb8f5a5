// Worksheets in the spreadsheet's own file layout through the translators
// and back: to DIF and back with sapnor and dorval, to dBASE II and back
// with ketrin and lumbra.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/record_types.h"
#include "sheet/number.h"
#include "translators/dorval.h"
#include "translators/ketrin.h"
#include "translators/lumbra.h"
#include "translators/sapnor.h"
#include "translators/worksheet_builder.h"

namespace zel::translators {
namespace {

using namespace testing;

// Converts a worksheet to DIF in memory. GoogleTest's ASSERT macros need a void function, so this
// helper and the next three use EXPECT: a failed conversion is reported, and the caller still gets
// whatever was written.
std::vector<std::uint8_t> to_dif(const std::vector<std::uint8_t>& wks) {
    SpanInput in(wks);
    ByteReader r(in);
    MemoryOutput out;
    StringMessages msg;
    EXPECT_EQ(worksheet_to_dif(r, out, msg), Outcome::Converted) << msg.text;
    return out.bytes;
}

ParsedSheet from_dif(const std::vector<std::uint8_t>& dif) {
    SpanInput in(dif);
    ByteReader r(in);
    MemoryOutput out;
    StringMessages msg;
    // With both offsets 0 the cells should return to the places they came from, so the tests can
    // compare them by position.
    EXPECT_EQ(dif_to_worksheet(r, out, {DifOrder::ByColumns, 0, 0}, msg), Outcome::Converted) << msg.text;
    return parse_sheet(out.bytes);
}

std::vector<std::uint8_t> to_dbase(const std::vector<std::uint8_t>& wks) {
    SpanInput in(wks);
    ByteReader r(in);
    MemoryOutput out;
    StringMessages msg;
    // No range name is given, and the date is fixed so that the result doesn't depend on the
    // clock.
    EXPECT_EQ(worksheet_to_dbase(r, out, std::nullopt, DbaseDate{2026, 5, 17}, msg), Outcome::Converted) << msg.text;
    return out.bytes;
}

ParsedSheet from_dbase(const std::vector<std::uint8_t>& dbf) {
    SpanInput in(dbf);
    ByteReader r(in);
    MemoryOutput out;
    StringMessages msg;
    const auto table = read_dbase_header(r, msg);
    EXPECT_TRUE(table) << msg.text;
    // EXPECT_TRUE doesn't stop the function, so this test keeps an absent table from being
    // dereferenced. An empty output is parsed in that case.
    if (table) {
        EXPECT_EQ(dbase_to_worksheet(r, *table, out, msg), Outcome::Converted) << msg.text;
    }
    return parse_sheet(out.bytes);
}

TEST(RoundTrip, WorksheetThroughDifKeepsValuesAndLabels) {
    const double err = WorkingValue::err().to_double(), na = WorkingValue::na().to_double();
    // ERR and NA are compared by their kind rather than as doubles, so the check doesn't rely on
    // how they compare as numbers.
    const auto special = [](double v) { return WorkingValue::from_double(v).special(); };
    // The cells cover labels with three prefixes, integers, numbers, a formula and both special
    // values. The last one stands alone in its row and column and stretches the range to 4 columns
    // by 5 rows.
    const std::vector<SheetCell> cells = {
        label_cell(0, 0, "'Region"), label_cell(1, 0, "^Q1"),         label_cell(2, 0, "\"Q2"),
        label_cell(0, 1, "'North"),  integer_cell(1, 1, -32767),     number_cell(2, 1, 1234.5678),
        label_cell(0, 2, "'South"),  number_cell(1, 2, 0.1),         formula_cell(2, 2, 6.02214076e23),
        label_cell(0, 3, "'Total"),  number_cell(1, 3, err),          number_cell(2, 3, na),
        integer_cell(3, 4, 0),
    };
    WorksheetBuilder b;
    for (const SheetCell& c : cells) b.cell(c);
    const ParsedSheet back = from_dif(to_dif(b.bytes()));
    ASSERT_TRUE(back.ended);
    // The range has 20 places but only 13 cells went in. Equal counts show that the gaps don't
    // come back as empty labels or zeros.
    EXPECT_EQ(back.cells.size(), cells.size());
    for (const SheetCell& c : cells) {
        const auto* got = back.at(c.col, c.row);
        ASSERT_NE(got, nullptr) << c.col << "," << c.row;
        if (c.kind == SheetCell::Label) {
            EXPECT_EQ(got->type, rec::LABEL_CELL);
            EXPECT_EQ(got->label.substr(1), c.label.substr(1));   // the text; the prefix becomes "
        } else {
            // Integer and formula cells come back as plain number cells, since only their values
            // pass through DIF.
            EXPECT_EQ(got->type, rec::NUMBER_CELL);
            EXPECT_EQ(special(got->value), special(c.value));
            // Ordinary values must match exactly, 0.1 and 6.02214076e23 included.
            if (special(c.value) == Special::None) {
                EXPECT_EQ(got->value, c.value) << c.col << "," << c.row;
            }
        }
    }
    ASSERT_TRUE(back.active);
    EXPECT_EQ(back.active->c2, 3);
    EXPECT_EQ(back.active->r2, 4);
}

TEST(RoundTrip, DifKeepsSixteenSignificantDigits) {
    // The DIF numbers carry 16 significant digits: a value that needs 17 comes
    // back within one part in 10^15.
    const double third = 1.0 / 3.0;
    const ParsedSheet back = from_dif(to_dif(WorksheetBuilder().cell(number_cell(0, 0, third)).bytes()));
    ASSERT_NE(back.at(0, 0), nullptr);
    EXPECT_NEAR(back.at(0, 0)->value, third, 1e-15);
}

TEST(RoundTrip, TableThroughDbaseKeepsTheTable) {
    WorksheetBuilder b;
    // The column widths turn into field widths on the way out and are expected back unchanged.
    b.width(0, 12).width(1, 8).width(2, 10);
    // Row 0 supplies the field names, so the records start at row 1 and the loops below use i + 1.
    b.cell(label_cell(0, 0, "'CUSTOMER")).cell(label_cell(1, 0, "'QTY")).cell(label_cell(2, 0, "'PRICE"));
    // The prices have at most two decimals, which Fixed 2 keeps, and are exact in binary (3.25,
    // 1000.5, 0.75, -2.5), so they can be compared with equality after passing through text.
    struct Row {
        const char* name;
        int qty;
        double price;
    } rows[] = {{"Smith & Co", 12, 3.25}, {"Jones", -4, 1000.5}, {"Ng", 0, 0.75}, {"Zeta", 123, -2.5}};
    for (int i = 0; i < 4; ++i) {
        b.cell(label_cell(0, i + 1, std::string("'") + rows[i].name))
            .cell(integer_cell(1, i + 1, rows[i].qty, 0x00))       // Fixed 0
            .cell(number_cell(2, i + 1, rows[i].price, 0x02));     // Fixed 2
    }
    const ParsedSheet back = from_dbase(to_dbase(b.bytes()));
    ASSERT_TRUE(back.ended);
    EXPECT_EQ(back.widths, (std::map<int, int>{{0, 12}, {1, 8}, {2, 10}}));
    ASSERT_TRUE(back.active);
    EXPECT_EQ(back.active->c2, 2);
    EXPECT_EQ(back.active->r2, 4);
    EXPECT_EQ(back.at(0, 0)->label, "'CUSTOMER");
    EXPECT_EQ(back.at(1, 0)->label, "'QTY");
    EXPECT_EQ(back.at(2, 0)->label, "'PRICE");
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(back.at(0, i + 1), nullptr);
        EXPECT_EQ(back.at(0, i + 1)->label, std::string("'") + rows[i].name);
        ASSERT_NE(back.at(1, i + 1), nullptr);
        EXPECT_EQ(back.at(1, i + 1)->value, rows[i].qty);
        // The cell went in as 0x00. The decimals survive as part of the field, and the conversion
        // back sets the protected bit, giving 0x80; in the same way 0x02 becomes 0x82.
        EXPECT_EQ(back.at(1, i + 1)->format, 0x80);   // Fixed 0
        ASSERT_NE(back.at(2, i + 1), nullptr);
        EXPECT_EQ(back.at(2, i + 1)->value, rows[i].price);
        EXPECT_EQ(back.at(2, i + 1)->format, 0x82);   // Fixed 2
    }
    // Three names and 4 rows of 3 cells make 15. The quantity 0 of Ng is among them, so a zero
    // isn't dropped as if it were blank.
    EXPECT_EQ(back.cells.size(), 15u);
}

}  // namespace
}  // namespace zel::translators
