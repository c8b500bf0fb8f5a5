/*
 * Builds worksheets in memory, turns them into dBASE II files with worksheet_to_dbase(), and
 * checks the bytes, messages and exit status. The output grows in a fixed order: a provisional
 * header, the records, the end byte, and last the final header written over the first. A run that
 * stops early therefore leaves a header whose first byte is still 0. The table's first row gives
 * the field names, the first data row the types and decimals, and the column widths the field
 * lengths. Most inputs come from a WorksheetBuilder; tests that depend on record order or damage
 * write the records or bytes directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/record_reader.h"
#include "files/record_types.h"
#include "sheet/number.h"
#include "translators/dbase_layout.h"
#include "translators/ketrin.h"
#include "translators/worksheet_cells.h"
#include "translators/worksheet_builder.h"

namespace zel::translators {
namespace {

using testing::formula_cell;
using testing::integer_cell;
using testing::label_cell;
using testing::number_cell;
using testing::SheetCell;
using testing::WorksheetBuilder;

// What one run left behind, with the status derived from the outcome so that a test can check
// either.
struct KetrinRun {
    Outcome outcome;
    int status;
    std::string messages;
    std::vector<std::uint8_t> bytes;
    // The records after the 521-byte header, as text.
    std::vector<std::string> records(std::size_t length) const {
        std::vector<std::string> out;
        // The length includes the deletion flag in front of the fields. A rest shorter than a
        // record is not returned, which keeps the end byte out of the result.
        for (std::size_t at = dbase::kHeaderSize; at + length <= bytes.size(); at += length)
            out.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        return out;
    }
};

// Where the output fails: after a number of bytes, or when the header is written a second time.
// The defaults cause no failure.
struct Faults {
    std::size_t fail_after = SIZE_MAX;
    bool fail_rewrite = false;
};

// Without a name the whole saved range is converted. The date is fixed because it goes into the
// header, and the byte comparison would otherwise depend on the day of the run.
KetrinRun convert(const std::vector<std::uint8_t>& wks, std::optional<std::string> name = std::nullopt,
                  Faults faults = {}) {
    SpanInput in(wks);
    ByteReader reader(in);
    MemoryOutput out;
    out.fail_after = faults.fail_after;
    out.fail_rewrite = faults.fail_rewrite;
    StringMessages msg;
    KetrinRun r;
    r.outcome = worksheet_to_dbase(reader, out, name, DbaseDate{1984, 2, 3}, msg);
    r.status = exit_status(r.outcome);
    r.messages = msg.text;
    r.bytes = out.bytes;
    return r;
}

// A descriptor as 16 bytes.
std::vector<std::uint8_t> descriptor(const std::string& name, char type, int length, int decimals) {
    std::vector<std::uint8_t> d(16, 0);
    // The name is filled with zeros up to the type at offset 11. A name over 11 bytes would lose
    // characters to the fields set below, and one over 16 would be written past the vector.
    std::copy(name.begin(), name.end(), d.begin());
    d[11] = static_cast<std::uint8_t>(type);
    d[12] = static_cast<std::uint8_t>(length);
    d[15] = static_cast<std::uint8_t>(decimals);
    return d;
}

// A header row and two records. The amount in the first record has format Fixed 2, which gives the
// whole AMOUNT field its two decimals.
WorksheetBuilder example() {
    return WorksheetBuilder()
        .cell(label_cell(0, 0, "'NAME"))
        .cell(label_cell(1, 0, "'AMOUNT"))
        .cell(label_cell(0, 1, "'Smith"))
        .cell(number_cell(1, 1, 12.5, 0x02))   // Fixed 2
        .cell(label_cell(0, 2, "'Jones"))
        .cell(integer_cell(1, 2, 7));
}

TEST(Ketrin, ExampleByteForByte) {
    const KetrinRun r = convert(example().bytes());
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(r.messages, "EOF\n");

    // The 8 bytes are the version 2, the record count 2 in two bytes, month, day and year less
    // 1900, and the record length 19 in two bytes: one flag and two fields of 9.
    std::vector<std::uint8_t> expect = {2, 2, 0, 2, 3, 84, 19, 0};
    for (auto d : {descriptor("NAME", 'C', 9, 0), descriptor("AMOUNT", 'N', 9, 2)})
        expect.insert(expect.end(), d.begin(), d.end());
    // The 30 unused descriptors still carry the type C. The first of them begins with 0x0D, which
    // ends the field list.
    for (int i = 2; i < 32; ++i) {
        auto d = descriptor("", 'C', 0, 0);
        if (i == 2) d[0] = 0x0D;
        expect.insert(expect.end(), d.begin(), d.end());
    }
    // 8 bytes and 32 descriptors of 16 make 520, and this byte completes the 521.
    expect.push_back(0);
    ASSERT_EQ(expect.size(), 521u);
    // Texts are left-aligned and numbers right-aligned in their 9 characters. The integer 7 comes
    // out as 07 because for an integer cell the field's 2 decimals act as the least number of
    // digits, as in printf's %9.2d.
    for (const char* rec : {" Smith        12.50", " Jones           07"}) expect.insert(expect.end(), rec, rec + 19);
    expect.push_back(0x1A);
    EXPECT_EQ(r.bytes, expect);
}

TEST(Ketrin, CellsAndWidthsCountFromTheCornerOfTheSavedRange) {
    // The example as an extract of C5..D7: the range and range names stand
    // where they were in the worksheet, cells and column widths count from
    // the range's corner. The table comes out as from the whole worksheet.
    const KetrinRun whole = convert(example().width(0, 12).bytes());
    // Columns 2 to 3 and rows 4 to 6 are C5..D7, while the cells keep their positions from 0. The
    // range is thus three rows high like the example itself.
    const KetrinRun extract = convert(example().width(0, 12).active({2, 4, 3, 6}).bytes());
    EXPECT_EQ(extract.outcome, Outcome::Converted) << extract.messages;
    EXPECT_EQ(extract.bytes, whole.bytes);
    // Width 12 was set for column 0, so it reaches the first field only if widths are counted from
    // the corner too.
    EXPECT_EQ(dbase::get_field(extract.bytes.data() + 8).length, 12);

    // Less the corner at column 2 and row 4, the name covers columns 0 to 1 and rows 0 to 1: the
    // header row and one record, so Jones is left out.
    const KetrinRun named = convert(example().active({2, 4, 3, 6}).name("PART", {2, 4, 3, 5}).bytes(), "PART");
    EXPECT_EQ(named.outcome, Outcome::Converted) << named.messages;
    EXPECT_EQ(named.records(19), (std::vector<std::string>{" Smith        12.50"}));
}

TEST(Ketrin, ACellOutOfRowOrderStopsTheRun) {
    // A cell of row 2 after row 3 has begun: the run stops before the
    // output is complete, and the program drops it.
    VectorSink out;
    // The records go straight to a sink so that they stand in the file exactly as listed.
    write_file_begin(out);
    write_active_range(out, 0, 0, 1, 3);
    for (const SheetCell& c : {label_cell(0, 0, "'NAME"), label_cell(1, 0, "'AMOUNT"), label_cell(0, 1, "'Smith"),
                               number_cell(1, 1, 12.5, 0x02), label_cell(0, 2, "'Jones"), integer_cell(1, 1, 7)})
        testing::add_cell_record(out, c);
    write_file_end(out);
    const KetrinRun r = convert(out.bytes);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    // No EOF message comes first, since the run stops before it reaches the end record.
    EXPECT_EQ(r.messages, "worksheet cells out of row order\n");
}

TEST(Ketrin, NamedSingleRowRangeEndsAtTheFirstBlankRow) {
    WorksheetBuilder b;
    // A name of one row marks just the field names. The records are then the rows below it, as far
    // as they are filled.
    b.cell(label_cell(1, 0, "'ITEM")).name("HEAD", {1, 0, 1, 0});
    for (int row = 1; row <= 4; ++row) b.cell(integer_cell(1, row, row * 10));
    b.cell(integer_cell(1, 6, 99));   // after the blank row 6
    const KetrinRun r = convert(b.bytes(), "HEAD");
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(r.messages, "");   // the table ended before the file did
    EXPECT_EQ(r.bytes[1], 4);
    // One flag and one field of 9 make records of 10 characters.
    EXPECT_EQ(r.records(10),
              (std::vector<std::string>{"        10", "        20", "        30", "        40"}));
    EXPECT_EQ(r.bytes.size(), 521u + 40 + 1);
}

// The saved range, not the last cell, decides how many records there are: rows 1 to 9 give nine.
// Rows without cells, whether before or after the text in row 3, must still be written as blanks.
TEST(Ketrin, RangeRowsBelowTheLastCellGiveBlankRecords) {
    WorksheetBuilder b;
    b.active({0, 0, 2, 9});
    for (int c = 0; c < 3; ++c) b.cell(label_cell(c, 0, std::string("'F") + char('1' + c)));
    b.cell(label_cell(0, 3, "'last"));
    const KetrinRun r = convert(b.bytes());
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(r.bytes[1], 9);
    // One flag and three fields of the default width 9.
    const auto recs = r.records(28);
    ASSERT_EQ(recs.size(), 9u);
    const std::string blank(28, ' ');
    EXPECT_EQ(recs[0], blank);
    // Record 0 is worksheet row 1, so row 3 is record 2.
    EXPECT_EQ(recs[2], " last" + std::string(23, ' '));
    for (int i = 3; i < 9; ++i) EXPECT_EQ(recs[static_cast<std::size_t>(i)], blank);
}

// Six columns of different width show how a value is cut, rounded, blanked or starred to fit its
// field. The types come from row 1, and row 2 puts other kinds of values into the same fields.
TEST(Ketrin, FieldTextsFromCells) {
    WorksheetBuilder b;
    b.width(0, 9).width(1, 9).width(2, 5).width(3, 4).width(4, 6).width(5, 3);
    const char* names[] = {"'description of item", "'big", "'err", "^lab", "'zero", "'wide"};
    for (int c = 0; c < 6; ++c) b.cell(label_cell(c, 0, names[c]));
    b.cell(label_cell(0, 1, "\"right aligned and long"))
        .cell(number_cell(1, 1, 98765432.1, 0x01))       // Fixed 1 in width 9
        .cell(number_cell(2, 1, WorkingValue::err().to_double(), 0x02))
        .cell(number_cell(3, 1, 1.25, 0x71))             // General: no decimals
        .cell(integer_cell(4, 1, 0))                     // zero with 0 decimals
        .cell(number_cell(5, 1, 12345, 0x00))            // too wide for 3
        .cell(number_cell(0, 2, 3.75))                   // a number in a 'C' field: 0 decimals
        .cell(number_cell(2, 2, WorkingValue::na().to_double()))
        .cell(label_cell(3, 2, "'abcdefg"));
    const KetrinRun r = convert(b.bytes());
    EXPECT_EQ(r.outcome, Outcome::Reported);   // status 1 for the number too wide; the file is kept
    EXPECT_EQ(r.messages, "EOF\n1 numbers too wide for their fields were written as asterisks\n");
    // Descriptors start after the 8 leading header bytes and take 16 bytes each.
    auto field = [&](int i) { return dbase::get_field(r.bytes.data() + 8 + 16 * i); };
    // The alignment character is dropped, and the name is made upper case and cut to 10
    // characters.
    EXPECT_EQ(field(0).name_text(), "DESCRIPTIO");
    EXPECT_EQ(field(0).type, 'C');
    EXPECT_EQ(field(1).type, 'N');
    EXPECT_EQ(field(1).decimals, 1);
    EXPECT_EQ(field(3).name_text(), "LAB");
    EXPECT_EQ(field(3).decimals, 0);
    EXPECT_EQ(field(5).length, 3);
    const auto recs = r.records(1 + 9 + 9 + 5 + 4 + 6 + 3);
    ASSERT_EQ(recs.size(), 2u);
    // With one decimal, 98765432.1 needs 10 characters. Cutting it to 9 loses only a decimal, so
    // it is not counted as too wide, whereas 12345 cannot keep its whole part in 3 characters and
    // becomes asterisks. ERR leaves its field blank.
    EXPECT_EQ(recs[0], std::string(" ") + "right ali" + "98765432." + "     " + "   1" + "     0" + "***");
    // The 3.75 is rounded to 4 because a C field has 0 decimals. The label in the numeric fourth
    // field is written as text, cut to its 4 characters. NA and missing cells both give blanks.
    EXPECT_EQ(recs[1], std::string(" ") + "        4" + "         " + "     " + "abcd" + "      " + "   ");
}

TEST(Ketrin, FieldWidthsFromTheWindowAndColumnRecords) {
    WorksheetBuilder b;
    // A column's own width goes before the common one, so the fields are 12 and 4 long and a
    // record is 1 + 12 + 4 = 17.
    b.global_width(12).width(1, 4);
    b.cell(label_cell(0, 0, "'A")).cell(label_cell(1, 0, "'B")).cell(formula_cell(0, 1, 2, 0x23));
    const KetrinRun r = convert(b.bytes());
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(dbase::get_field(r.bytes.data() + 8).length, 12);
    EXPECT_EQ(dbase::get_field(r.bytes.data() + 24).length, 4);
    EXPECT_EQ(dbase::get_field(r.bytes.data() + 8).type, 'N');        // a formula's value
    EXPECT_EQ(dbase::get_field(r.bytes.data() + 8).decimals, 3);      // Currency 3
    // Column B has no cell in row 1 to take a type from, so it becomes a text field.
    EXPECT_EQ(dbase::get_field(r.bytes.data() + 24).type, 'C');       // no cell in the first data row
    EXPECT_EQ(r.records(17), (std::vector<std::string>{"        2.000    "}));
}

TEST(Ketrin, RangeNameNotFound) {
    // A non-label in the header row is found first.
    auto r = convert(example().cell(integer_cell(2, 0, 1)).active({0, 0, 2, 2}).bytes(), "NOPE");
    EXPECT_EQ(r.messages, "field name not label cell\n");
    // The name is quoted in the message as it was passed in. The command line turns names into
    // upper case before this point.
    r = convert(example().bytes(), "nope");
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.messages, "range name \"nope\" not found\n");
    // The name has to be found before the provisional header goes out, so not one byte is written.
    EXPECT_TRUE(r.bytes.empty());
}

// The label in B1 does not become a field, since only column A is used. Row 3 has no cells and
// ends the table, so the label in row 5 is not a record.
TEST(Ketrin, WithoutActiveRangeTheTableIsColumnAToTheFirstBlankRow) {
    VectorSink out;
    write_file_begin(out);
    for (const SheetCell& c : {label_cell(0, 0, "'CITY"), label_cell(1, 0, "'OTHER"), label_cell(0, 1, "'Oslo"),
                               label_cell(0, 2, "'Rome"), label_cell(1, 4, "'x"), label_cell(0, 5, "'late")})
        testing::add_cell_record(out, c);
    write_file_end(out);
    const KetrinRun r = convert(out.bytes);
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(r.bytes[1], 2);
    EXPECT_EQ(dbase::get_field(r.bytes.data() + 8).name_text(), "CITY");
    // Offset 24 is the second descriptor, 8 + 16, so the mark here shows that there is one field.
    EXPECT_EQ(r.bytes[24], 0x0D);
    EXPECT_EQ(r.records(10), (std::vector<std::string>{" Oslo     ", " Rome     "}));
}

TEST(Ketrin, TablesThatCannotBeLaidOut) {
    WorksheetBuilder wide;
    // Columns 0 to 32 are 33, one more than a dBASE II header has room for.
    for (int c = 0; c <= 32; ++c) wide.cell(label_cell(c, 0, "'F"));
    // The messages also show when a gap in the header row is noticed. A cell further right or in
    // the next row reveals it at once; when the header row is the last thing in the file, only the
    // end record does, so EOF comes first.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> wks;
        const char* messages;
    } cases[] = {
        {"33 columns", wide.bytes(), "too many fields/columns\n"},
        {"header cell not a label", example().cell(number_cell(2, 0, 1)).active({0, 0, 2, 2}).bytes(),
         "field name not label cell\n"},
        {"header row misses a middle column",
         WorksheetBuilder().active({0, 0, 2, 1}).cell(label_cell(0, 0, "'A")).cell(label_cell(2, 0, "'C"))
             .cell(label_cell(0, 1, "'x")).bytes(),
         "no field name in column B of the header row\n"},
        {"header row misses its last column",
         WorksheetBuilder().active({0, 0, 2, 1}).cell(label_cell(0, 0, "'A")).cell(label_cell(1, 0, "'B"))
             .cell(label_cell(0, 1, "'x")).bytes(),
         "no field name in column C of the header row\n"},
        {"only a partial header row", WorksheetBuilder().active({0, 0, 1, 0}).cell(label_cell(0, 0, "'A")).bytes(),
         "EOF\nno field name in column B of the header row\n"},
        {"empty worksheet", WorksheetBuilder().bytes(), "EOF\nworksheet range is empty\n"},
        {"cells out of row order",
         [] {
             // Written directly to keep row 2 ahead of row 1 in the file.
             VectorSink out;
             write_file_begin(out);
             write_active_range(out, 0, 0, 0, 3);
             for (const SheetCell& c : {label_cell(0, 0, "'A"), label_cell(0, 2, "'x"), label_cell(0, 1, "'y")})
                 testing::add_cell_record(out, c);
             write_file_end(out);
             return out.bytes;
         }(),
         "worksheet cells out of row order\n"},
    };
    for (const Case& c : cases) {
        // The check of the first byte below works because a finished header starts with 2 and the
        // provisional one with 0.
        const KetrinRun r = convert(c.wks);
        EXPECT_EQ(r.status, kFailed) << c.what;
        EXPECT_EQ(r.messages, c.messages) << c.what;
        // Nothing is completed: no end byte, no final header.
        EXPECT_TRUE(r.bytes.empty() || r.bytes[0] == 0) << c.what;
    }
}

// A file must begin with a valid begin record and reach an end record. Stopping exactly between
// two records is an error as well.
TEST(Ketrin, DamagedFiles) {
    VectorSink begin;
    write_file_begin(begin);
    // Appends raw bytes to a valid 6-byte begin record, so the damage starts at offset 6.
    auto with = [&](std::initializer_list<std::uint8_t> more) {
        auto b = begin.bytes;
        b.insert(b.end(), more);
        return b;
    };
    // In the read messages pos is where the record starts and addr the offset within it: a file
    // that ends after the type of its second record gives pos 6 and addr 2. The short cell has 5
    // data bytes, enough for format, column and row but not for a value.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* messages;
    } cases[] = {
        {"empty", {}, "error reading record type\nstatus:1  pos:00000000  addr:0000  size:2\n"},
        {"ends after the type", with({6, 0}), "error reading record length\nstatus:1  pos:00000006  addr:0002  size:2\n"},
        {"ends at a record", with({}), "error reading record type\nstatus:1  pos:00000006  addr:0000  size:2\n"},
        {"ends in data", with({6, 0, 8, 0, 1}), "error reading record data\n"},
        {"version", {0, 0, 2, 0, 4, 5, 1, 0, 0, 0}, "invalid worksheet file\n"},
        {"first record not a begin", {6, 0, 0, 0, 1, 0, 0, 0}, "invalid worksheet file\n"},
        {"short range", with({6, 0, 2, 0, 0, 0}), "invalid worksheet file\n"},
        {"short cell", with({13, 0, 5, 0, 0xFF, 0, 0, 0, 0}), "invalid worksheet file\n"},
    };
    for (const Case& c : cases) {
        const KetrinRun r = convert(c.bytes);
        EXPECT_EQ(r.status, kFailed) << c.what;
        EXPECT_EQ(r.messages, c.messages) << c.what;
    }
}

// The limits hit one stage each: 100 lies within the 521-byte header, and 521 + 38 leaves room for
// the header and two records of 19 but not for the end byte. The third case lets everything
// through except writing the header again.
TEST(Ketrin, FailedWrites) {
    const auto wks = example().bytes();
    struct Case {
        const char* what;
        Faults faults;
        const char* messages;
    } cases[] = {
        {"provisional header", {100, false}, "error writing header\n"},
        {"end byte", {521 + 38, false}, "EOF\nerror writing output file\n"},
        {"final header", {SIZE_MAX, true}, "EOF\nerror writing header\n"},
    };
    for (const Case& c : cases) {
        const KetrinRun r = convert(wks, std::nullopt, c.faults);
        EXPECT_EQ(r.status, kFailed) << c.what;
        EXPECT_EQ(r.messages, c.messages) << c.what;
    }
    // Records fail once the buffer goes out: a table over 64 KiB.
    WorksheetBuilder big;
    big.global_width(60);
    big.cell(label_cell(0, 0, "'T"));
    for (int row = 1; row <= 1500; ++row) big.cell(label_cell(0, row, "'row"));
    const KetrinRun r = convert(big.bytes(), std::nullopt, {30000, false});
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.messages, "error writing record\n");
}

TEST(KetrinCommandLine, NamesAndDate) {
    StringMessages msg;
    EXPECT_FALSE(parse_ketrin_arguments({}, msg));
    EXPECT_EQ(msg.text, "ketrin <inputfile> [<outputfile>] [<rangename>]\n");
    // With no output name the input's name is used with DBF. The period in the directory name is
    // no extension.
    auto cmd = parse_ketrin_arguments({"../data.v1/table"}, msg);
    EXPECT_EQ(cmd->input, "../data.v1/table.WKS");
    EXPECT_EQ(cmd->output.path, "../data.v1/table.DBF");
    EXPECT_FALSE(cmd->output.typed_in_full);
    EXPECT_FALSE(cmd->range_name);
    cmd = parse_ketrin_arguments({"t.wks", "out", "Sales_q1"}, msg);
    EXPECT_EQ(cmd->input, "t.wks");
    EXPECT_EQ(cmd->output.path, "out.DBF");
    EXPECT_FALSE(cmd->output.typed_in_full);
    // The range name is turned into upper case, so it can be typed in either case.
    EXPECT_EQ(cmd->range_name, "SALES_Q1");
    // An extension given for the output is kept, and since nothing was added the name counts as
    // typed in full.
    cmd = parse_ketrin_arguments({"t.wks", "out.x"}, msg);
    EXPECT_EQ(cmd->output.path, "out.x");
    EXPECT_TRUE(cmd->output.typed_in_full);

    // Year, month and day need their full number of digits, and the day must exist: February has
    // 29 days in 2024 but not in 2023. The year 2156 is refused because the header keeps the year
    // less 1900 in one byte, and 256 does not fit.
    EXPECT_EQ(parse_date_text("1984-02-03")->day, 3);
    EXPECT_EQ(parse_date_text("2024-02-29")->month, 2);
    EXPECT_FALSE(parse_date_text("2023-02-29"));
    EXPECT_FALSE(parse_date_text("1984-2-3"));
    EXPECT_FALSE(parse_date_text("2156-01-01"));
}

}  // namespace
}  // namespace zel::translators
