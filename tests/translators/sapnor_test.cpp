/*
 * Runs the worksheet to DIF conversion wholly in memory and compares text, messages and status
 * with exact expectations. Most inputs come from WorksheetBuilder, which sorts the cells and works
 * out the range; records() and hand-written bytes supply what the builder would not produce, such
 * as cells out of order or broken record heads. convert() connects input, reader, output and
 * messages and hands the results back as one SapnorRun. Expected files are put together from
 * header(), the lines of the cells and kEnd.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/record_reader.h"
#include "files/record_types.h"
#include "sheet/number.h"
#include "translators/sapnor.h"
#include "translators/worksheet_cells.h"
#include "translators/worksheet_builder.h"

namespace zel::translators {
namespace {

using testing::SheetCell;
using testing::WorksheetBuilder;

// What one conversion left behind. On failure dif holds whatever had been written up to then.
struct SapnorRun {
    Outcome outcome;
    int status;
    std::string messages;
    std::string dif;
};

// A small fail_after makes the output fail partway; the default is too large to be reached. The
// status is derived from the outcome, so a test may check either one.
SapnorRun convert(const std::vector<std::uint8_t>& wks, std::size_t fail_after = SIZE_MAX) {
    SpanInput in(wks);
    ByteReader reader(in);
    MemoryOutput out;
    out.fail_after = fail_after;
    StringMessages msg;
    SapnorRun r;
    r.outcome = worksheet_to_dif(reader, out, msg);
    r.status = exit_status(r.outcome);
    r.messages = msg.text;
    r.dif = testing::text_of(out.bytes);
    return r;
}

// Vectors are the columns and tuples the rows, both as counts: a range of A1..B2 gives 2 and 2.
std::string header(int vectors, int tuples) {
    return "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0," + std::to_string(vectors) + "\r\n\"\"\r\nTUPLES\r\n0," +
           std::to_string(tuples) + "\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n";
}

// "a/b/c" as CR LF lines.
std::string lines(std::initializer_list<const char*> ls) {
    std::string s;
    for (const char* l : ls) s += std::string(l) + "\r\n";
    return s;
}

// The zeros are a fixed number and no padding to a block size, since files of different lengths
// all end in the same 127. The count has to be given, because a plain literal would stop at the
// first zero.
const std::string kEnd = "-1,0\r\nEOD\r\n" + std::string(127, '\0');

// The integer in A1 becomes "0,5" and V, and the label in B2 loses its prefix. B1 and A2 have no
// cell and are written as empty text, so each row has both columns. The range name leaves no trace
// in the output.
TEST(Sapnor, ExampleA1ToB2LineByLine) {
    const auto wks = WorksheetBuilder()
                         .cell(testing::integer_cell(0, 0, 5))
                         .cell(testing::label_cell(1, 1, "'x"))
                         .name("TABLE", {0, 0, 1, 1})
                         .bytes();
    const SapnorRun r = convert(wks);
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(r.messages, "");
    EXPECT_EQ(r.dif, header(2, 2) +
                         lines({"-1,0", "BOT", "0,5", "V", "1,0", "\"\"", "-1,0", "BOT", "1,0", "\"\"", "1,0", "\"x\""}) +
                         kEnd);
}

// Numbers come out with 15 decimals and an exponent, error and NA values as words beside a zero,
// and quotes inside a label doubled. The formatted blank in column 5 counts as used, so with
// columns 0 to 5 and rows 0 to 1 the header says 6 and 2. A label of just a prefix gives empty
// text.
TEST(Sapnor, EveryKindOfCell) {
    const auto wks = WorksheetBuilder()
                         .cell(testing::number_cell(0, 0, 1.5))
                         .cell(testing::formula_cell(1, 0, -0.25))
                         .cell(testing::number_cell(2, 0, WorkingValue::err().to_double()))
                         .cell(testing::number_cell(3, 0, WorkingValue::na().to_double()))
                         .cell(testing::label_cell(4, 0, "^say \"hi\""))
                         .cell(testing::blank_cell(5, 0, 0x02))
                         .cell(testing::label_cell(1, 1, "'"))
                         .bytes();
    const SapnorRun r = convert(wks);
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(r.dif, header(6, 2) +
                         lines({"-1,0", "BOT", "0,1.500000000000000e+00", "V", "0,-2.500000000000000e-01", "V",
                                "0,0", "ERROR", "0,0", "NA", "1,0", "\"say \"\"hi\"\"\"", "1,0", "\"\"",
                                // the second row, completed up to the last column
                                "-1,0", "BOT", "1,0", "\"\"", "1,0", "\"\"", "1,0", "\"\"", "1,0", "\"\"", "1,0",
                                "\"\"", "1,0", "\"\""}) +
                         kEnd);
}

// Without cells the builder writes 0xFFFF as the range's last column and row. That must be read as
// no columns and no rows, unlike other ends beyond the worksheet, which are refused.
TEST(Sapnor, EmptyWorksheetGivesHeaderAndEnd) {
    const SapnorRun r = convert(WorksheetBuilder().bytes());
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(r.dif, header(0, 0) + kEnd);
}

// The header still counts all 10 rows of the range, but the data stops after row 0. Within that
// row the gap before the cell is filled: A1 comes out as empty text.
TEST(Sapnor, RowsAfterTheLastCellAreNotWritten) {
    const auto wks = WorksheetBuilder().active({0, 0, 1, 9}).cell(testing::integer_cell(1, 0, 1)).bytes();
    const SapnorRun r = convert(wks);
    EXPECT_EQ(r.dif, header(2, 10) + lines({"-1,0", "BOT", "1,0", "\"\"", "0,1", "V"}) + kEnd);
}

TEST(Sapnor, CellsCountFromTheCornerOfTheSavedRange) {
    // An extract of C5..D6: the range stands where it was, the cells count
    // from its corner. The cell at C5 itself (2, 4 counted from A1) lies
    // outside such a table.
    using testing::integer_cell;
    const auto extract = [](std::vector<SheetCell> cells) {
        WorksheetBuilder b;
        b.active({2, 4, 3, 5});
        for (const SheetCell& c : cells) b.cell(c);
        return b.bytes();
    };
    // Nothing is given for column 0 of the second row, so empty text comes before the 4.
    SapnorRun r = convert(extract({integer_cell(0, 0, 1), integer_cell(1, 0, 2), integer_cell(1, 1, 4)}));
    EXPECT_EQ(r.outcome, Outcome::Converted) << r.messages;
    EXPECT_EQ(r.dif, header(2, 2) + lines({"-1,0", "BOT", "0,1", "V", "0,2", "V", "-1,0", "BOT", "1,0", "\"\"",
                                           "0,4", "V"}) +
                         kEnd);
    r = convert(extract({integer_cell(2, 4, 1)}));
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.messages, "Illegal cell coordinates\n");
}

// A worksheet file from its records: begin, range, the cells given, end.
std::vector<std::uint8_t> records(std::vector<SheetCell> cells, testing::SheetRange range = {0, 0, 1, 1}) {
    VectorSink out;
    write_file_begin(out);
    write_active_range(out, range.c1, range.r1, range.c2, range.r2);
    for (const SheetCell& c : cells) testing::add_cell_record(out, c);
    write_file_end(out);
    return out.bytes;
}

TEST(Sapnor, CellsOutOfOrderRepeatedOrOutsideTheRangeAreIllegal) {
    using testing::integer_cell;
    // Cells must go strictly forward by row and then by column. The range is 2 by 2, so column 2
    // or row 2 is already outside, and column 0xFFFF must count as large and not as -1.
    const std::vector<std::vector<SheetCell>> cases = {
        {integer_cell(1, 1, 1), integer_cell(0, 0, 2)},   // out of row order
        {integer_cell(0, 1, 1), integer_cell(1, 0, 2)},   // column by column
        {integer_cell(0, 0, 1), integer_cell(0, 0, 2)},   // repeated
        {integer_cell(2, 0, 1)},                          // outside
        {integer_cell(0, 2, 1)},
        {integer_cell(0xFFFF, 0, 1)},
    };
    for (const auto& cells : cases) {
        const SapnorRun r = convert(records(cells));
        EXPECT_EQ(r.outcome, Outcome::Failed);
        EXPECT_EQ(r.messages, "Illegal cell coordinates\n");
    }
}

TEST(Sapnor, DamagedFiles) {
    // Takes the bytes by value, so the shared beginnings can be extended again for each row.
    auto with = [](std::vector<std::uint8_t> b, std::initializer_list<std::uint8_t> more) {
        b.insert(b.end(), more);
        return b;
    };
    // Three beginnings for the rows below: the begin record alone, begin with a range, and begin
    // with a cell but no range.
    VectorSink begin;
    write_file_begin(begin);
    VectorSink range = begin;
    write_active_range(range, 0, 0, 1, 1);
    VectorSink cell_first = begin;
    testing::add_cell_record(cell_first, testing::integer_cell(0, 0, 1));

    // A record head is the type and then the length, low byte first: 0xD1, 0x07 is 2001, refused
    // from the head alone as no data follows. In the range beyond the worksheet the last column is
    // 256; in the swapped one the rows run from 5 to 1. A file that breaks off after a valid begin
    // is a reading error, the other damage an illegal file.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "Illegal worksheet file\n"},
        {"first record not a begin", {6, 0, 2, 0, 4, 4}, "Illegal worksheet file\n"},
        {"begin of length 3", {0, 0, 3, 0, 4, 4, 0}, "Illegal worksheet file\n"},
        {"version", {0, 0, 2, 0, 4, 5}, "Illegal worksheet file\n"},
        {"short begin", {0, 0, 2, 0, 4}, "Illegal worksheet file\n"},
        {"no end record", range.bytes, "Error reading worksheet file\n"},
        {"ends in a head", with(range.bytes, {1}), "Error reading worksheet file\n"},
        {"ends in data", with(range.bytes, {14, 0, 13, 0, 0xFF, 0}), "Error reading worksheet file\n"},
        {"record over 2000 bytes", with(range.bytes, {99, 0, 0xD1, 0x07}), "Illegal worksheet file\n"},
        {"short cell", with(range.bytes, {13, 0, 5, 0, 0xFF, 0, 0, 0, 0}), "Illegal worksheet file\n"},
        {"short range", with(begin.bytes, {6, 0, 4, 0, 0, 0, 0, 0}), "Illegal worksheet file\n"},
        {"range beyond the worksheet", with(begin.bytes, {6, 0, 8, 0, 0, 0, 0, 0, 0, 1, 0, 0}),
         "Illegal worksheet file\n"},
        {"range with its corners swapped", with(begin.bytes, {6, 0, 8, 0, 0, 0, 5, 0, 0, 0, 1, 0}),
         "Illegal worksheet file\n"},
        {"second range", with(range.bytes, {6, 0, 8, 0, 0, 0, 0, 0, 1, 0, 1, 0}), "Illegal worksheet file\n"},
        {"cell before any range", cell_first.bytes, "Worksheet file has no active range before its first cell\n"},
    };
    for (const Case& c : cases) {
        const SapnorRun r = convert(c.bytes);
        EXPECT_EQ(r.status, kFailed) << c.what;
        EXPECT_EQ(r.messages, c.message) << c.what;
    }
    // A record of exactly 2000 bytes is read.
    std::vector<std::uint8_t> big = range.bytes;
    // 0xD0, 0x07 is 2000. The resize adds that many zeros as the record's data, so it must come
    // after the head and before the end record. Type 99 is passed over without a message.
    big.insert(big.end(), {99, 0, 0xD0, 0x07});
    big.resize(big.size() + 2000);
    big.insert(big.end(), {1, 0, 0, 0});
    EXPECT_EQ(convert(big).status, kConverted);
}

TEST(Sapnor, AFailedWriteIsReported) {
    // The first header item takes 16 bytes, so a limit of 20 falls inside the second, before any
    // cell is written.
    const SapnorRun r = convert(WorksheetBuilder().cell(testing::integer_cell(0, 0, 1)).bytes(), 20);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.messages, "Error writing DIF file\n");
}

}  // namespace
}  // namespace zel::translators
