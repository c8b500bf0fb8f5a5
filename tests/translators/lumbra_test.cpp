/*
 * Drives the dBASE II to worksheet conversion on files built in memory and checks the cells,
 * messages and status it yields. Most tests go through one helper, which reads the header, hands
 * the resulting table and the same reader to the conversion, then parses the written bytes back
 * into cells that can be looked up by column and row. A rejected header stops that chain early, so
 * a run records how far it got. The last test stands apart and checks only how command line
 * arguments become file names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/record_types.h"
#include "formula/opcode_table.h"
#include "translators/dbase_fixture.h"
#include "translators/lumbra.h"
#include "translators/worksheet_builder.h"

namespace zel::translators {
namespace {

using testing::dbf_file;
using testing::DbfField;
using testing::ParsedSheet;

// What one conversion left behind. A rejected header and a failure among the records both give
// Outcome::Failed, so header_read is what tells them apart.
struct LumbraRun {
    int status;
    std::string messages;
    bool header_read;
    Outcome outcome = Outcome::Failed;
    ParsedSheet sheet;
};

// The default of SIZE_MAX for fail_after puts the write limit out of reach; a small value makes
// the output fail partway.
LumbraRun convert(const std::vector<std::uint8_t>& dbf, std::size_t fail_after = SIZE_MAX) {
    SpanInput in(dbf);
    ByteReader reader(in);
    StringMessages msg;
    // These are the values of a run whose header was refused; they stand unless the block below
    // replaces them.
    LumbraRun r{kFailed, "", false, Outcome::Failed, {}};
    const auto table = read_dbase_header(reader, msg);
    if (table) {
        r.header_read = true;
        MemoryOutput out;
        out.fail_after = fail_after;
        // The records are read with the reader that has just consumed the header, so the two calls
        // can't be swapped or given separate readers.
        r.outcome = dbase_to_worksheet(reader, *table, out, msg);
        r.status = exit_status(r.outcome);
        // The bytes are parsed after a failed conversion too, which lets a test see that the end
        // record is absent.
        r.sheet = testing::parse_sheet(out.bytes);
    }
    r.messages = msg.text;
    return r;
}

// A record takes 17 bytes with these fields: 1 for the deletion flag, then 10 + 5 + 1.
const std::vector<DbfField> kExampleFields = {{"NAME", 'C', 10}, {"QTY", 'N', 5, 0}, {"PAID", 'L', 1}};

TEST(Lumbra, Example) {
    // Each string is a whole record without separators: " Smith        12T" is the flag " ", the
    // name padded to 10, "   12" and "T". A "*" as the flag marks a deleted record.
    const auto dbf = dbf_file(kExampleFields, {" Smith        12T", "*Gone         99T", " Jones          F"});
    const LumbraRun r = convert(dbf);
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(r.messages, "");
    const ParsedSheet& s = r.sheet;
    EXPECT_TRUE(s.ended);
    using namespace rec;
    // The order counts here, not only the set: range and widths come before the cells, the three
    // names form the first row, and the cells then follow record by record. Jones adds only a
    // label and a formula.
    EXPECT_EQ(s.types, (std::vector<std::uint16_t>{FILE_BEGIN, ACTIVE_RANGE, COLUMN_WIDTH_ONE, COLUMN_WIDTH_ONE,
                                                   COLUMN_WIDTH_ONE, LABEL_CELL, LABEL_CELL, LABEL_CELL, LABEL_CELL,
                                                   NUMBER_CELL, FORMULA_CELL, LABEL_CELL, FORMULA_CELL, FILE_END}));
    ASSERT_TRUE(s.active);
    EXPECT_EQ(s.active->c2, 2);
    EXPECT_EQ(s.active->r2, 3);   // three records in the head, the deleted one too
    EXPECT_EQ(s.widths, (std::map<int, int>{{0, 10}, {1, 5}, {2, 1}}));
    EXPECT_EQ(s.at(0, 0)->label, "'NAME");
    EXPECT_EQ(s.at(1, 0)->label, "'QTY");
    EXPECT_EQ(s.at(2, 0)->label, "'PAID");
    EXPECT_EQ(s.at(0, 0)->format, 0xFF);
    EXPECT_EQ(s.at(0, 1)->label, "'Smith");
    EXPECT_EQ(s.at(1, 1)->value, 12);
    EXPECT_EQ(s.at(1, 1)->format, 0x80);   // Fixed 0, protected
    EXPECT_EQ(s.at(2, 1)->value, 1);
    // A logical field becomes a formula cell with a one-opcode formula, and its value is stored
    // beside it as 1 or 0.
    EXPECT_EQ(s.at(2, 1)->code, (std::vector<std::uint8_t>{op::True, op::End}));
    EXPECT_EQ(s.at(2, 1)->format, 0xFF);
    EXPECT_EQ(s.at(0, 2)->label, "'Jones");   // no gap for the deleted record
    // The quantity of Jones is blank, which gives no cell rather than a zero.
    EXPECT_EQ(s.at(1, 2), nullptr);
    EXPECT_EQ(s.at(2, 2)->value, 0);
    EXPECT_EQ(s.at(2, 2)->code, (std::vector<std::uint8_t>{op::False, op::End}));
    EXPECT_EQ(s.at(0, 3), nullptr);
}

// The value of a numeric or formula cell, or nothing when there is no cell.
std::optional<double> value_at(const ParsedSheet& s, int col, int row) {
    // A missing cell must stay distinct from a cell holding 0, so the null pointer becomes
    // nullopt.
    const auto* c = s.at(col, row);
    if (!c) return std::nullopt;
    return c->value;
}

TEST(Lumbra, FieldValues) {
    // The last three records stop after FLAG, and no check below looks at their WHEN or
    // ELEVENCHARS columns.
    const std::vector<DbfField> fields = {{"TEXT", 'C', 4}, {"NUM", 'N', 8, 3}, {"GEN", 'N', 6, 16},
                                          {"FLAG", 'L', 1}, {"WHEN", 'D', 8}, {"ELEVENCHARS", 'C', 80}};
    //                        flag TEXT    NUM         GEN       FLAG WHEN
    const auto dbf = dbf_file(fields, {std::string(" ") + "    " + " -12.500" + "  1e+2" + "t" + "19840203" +
                                           std::string(80, 'w'),
                                       std::string(" ") + "    " + "     abc" + "  ****" + "Y",
                                       std::string(" ") + "    " + "      1." + "   -.5" + "N",
                                       std::string(" ") + "    " + "      +3" + "    4x" + "?"});
    const LumbraRun r = convert(dbf);
    EXPECT_EQ(r.status, kConverted);
    const ParsedSheet& s = r.sheet;
    ASSERT_TRUE(s.ended);
    ASSERT_NE(s.at(5, 0), nullptr);
    EXPECT_EQ(s.at(5, 0)->label, "'ELEVENCHARS");   // a name of 11 bytes without NUL
    EXPECT_EQ(s.widths.at(5), 72);                   // held to the widest column
    ASSERT_NE(s.at(0, 1), nullptr);
    EXPECT_EQ(s.at(0, 1)->label, "'");               // spaces only: an empty label
    EXPECT_EQ(value_at(s, 1, 1), -12.5);
    // The low digit is the number of decimals: 0x80 for Fixed 0, so 0x83 for the 3 decimals of
    // NUM.
    EXPECT_EQ(s.at(1, 1)->format, 0x83);
    EXPECT_EQ(value_at(s, 2, 1), 100);
    EXPECT_EQ(s.at(2, 1)->format, 0xF1);             // 16 decimals: General
    EXPECT_EQ(value_at(s, 3, 1), 1);                 // t is true
    EXPECT_EQ(s.at(4, 1), nullptr);                  // another type: no cell
    ASSERT_NE(s.at(5, 1), nullptr);
    // The limit of 72 applies to the column width only; all 80 characters of the text are kept.
    EXPECT_EQ(s.at(5, 1)->label, "'" + std::string(80, 'w'));
    EXPECT_EQ(value_at(s, 1, 2), std::nullopt);      // not a number: no cell
    EXPECT_EQ(value_at(s, 2, 2), std::nullopt);
    EXPECT_EQ(value_at(s, 3, 2), std::nullopt);      // Y, N and ? give no value
    EXPECT_EQ(value_at(s, 1, 3), 1);
    EXPECT_EQ(value_at(s, 2, 3), -0.5);
    EXPECT_EQ(value_at(s, 3, 3), std::nullopt);
    EXPECT_EQ(value_at(s, 1, 4), 3);
    EXPECT_EQ(value_at(s, 2, 4), 4);                 // the number the text starts with
    EXPECT_EQ(value_at(s, 3, 4), std::nullopt);
}

TEST(Lumbra, TooManyRecordsKeepsTheFirst2047) {
    // The names take row 0 and the last row is 2047, so records fit in rows 1 to 2047 and the
    // 2048th has no place.
    std::vector<std::string> records(2048, " x");
    const LumbraRun r = convert(dbf_file({{"F", 'C', 1}}, records));
    EXPECT_EQ(r.outcome, Outcome::Reported);   // status 1; the rows the worksheet holds are kept
    EXPECT_EQ(r.messages, "too many records\n");
    EXPECT_TRUE(r.sheet.ended);
    EXPECT_EQ(r.sheet.cells.size(), 2048u);   // the name and 2047 records
    EXPECT_NE(r.sheet.at(0, 2047), nullptr);
    EXPECT_EQ(r.sheet.active->r2, 2047);      // held to the last row
}

TEST(Lumbra, ShortFilesAndForeignHeaders) {
    const auto good = dbf_file(kExampleFields, {" Smith        12T", " Jones          F"});
    auto version = good;
    // The first byte tells the dBASE version, and the header is refused on it alone.
    version[0] = 3;
    auto bad_length = good;
    // This is the low byte of the record length.
    bad_length[6] = 16;   // the fields need 17 bytes
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* messages;
    } cases[] = {
        {"empty", {}, "error reading header\n"},
        {"short head", {2, 0, 0}, "error reading header\n"},
        {"version", version, "not a dBASE-II database file\n"},
        {"short descriptors", std::vector<std::uint8_t>(good.begin(), good.begin() + 300), "error reading header\n"},
        {"fields beyond the record", bad_length, "damaged header: the fields need 17 bytes, the records have 16\n"},
    };
    for (const Case& c : cases) {
        const LumbraRun r = convert(c.bytes);
        EXPECT_FALSE(r.header_read) << c.what;
        EXPECT_EQ(r.messages, c.messages) << c.what;
    }
    // A file that ends inside a record: its table is not all there, and the
    // conversion fails (the program leaves no output).
    const LumbraRun r = convert(std::vector<std::uint8_t>(good.begin(), good.end() - 5));
    // The header is whole here, so unlike the cases above the failure comes from reading the
    // records.
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.messages, "error reading input\n");
}

TEST(Lumbra, AFailedWriteLeavesNoEndRecord) {
    // The limit of 30 bytes is reached before the worksheet is complete.
    const LumbraRun r = convert(dbf_file(kExampleFields, {" Smith        12T"}), 30);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.messages, "error writing output file\n");
    EXPECT_FALSE(r.sheet.ended);
}

TEST(Lumbra, NoFields) {
    // Each record is just its deletion flag. A table without fields still counts as converted.
    const LumbraRun r = convert(dbf_file({}, {" ", " "}));
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(r.sheet.active->c2, 0xFFFF);   // the "no cells" range
    EXPECT_TRUE(r.sheet.cells.empty());
}

TEST(LumbraCommandLine, Names) {
    StringMessages msg;
    // Without arguments the result is empty and the usage text goes to the messages.
    EXPECT_FALSE(parse_lumbra_arguments({}, msg));
    EXPECT_EQ(msg.text,
              "lumbra <input> [<output>]\n"
              "    <input> file extension defaults to \".DBF\"\n"
              "    <output> is optional output file name\n"
              "         if not specified, is input file name\n"
              "         with extension forced to \".WKS\"\n");
    auto cmd = parse_lumbra_arguments({"CUST"}, msg);
    EXPECT_EQ(cmd->input, "CUST.DBF");
    EXPECT_EQ(cmd->output.path, "CUST.WKS");
    EXPECT_FALSE(cmd->output.typed_in_full);   // made from the input's name
    cmd = parse_lumbra_arguments({"CUST", "CUST.XYZ"}, msg);
    EXPECT_EQ(cmd->output.path, "CUST.XYZ");
    EXPECT_TRUE(cmd->output.typed_in_full);
    cmd = parse_lumbra_arguments({"./data/cust.dbf", "./out/c"}, msg);
    // A lower-case extension counts as one, so no ".DBF" is added.
    EXPECT_EQ(cmd->input, "./data/cust.dbf");
    EXPECT_EQ(cmd->output.path, "./out/c.WKS");
    EXPECT_FALSE(cmd->output.typed_in_full);   // the extension was added
    cmd = parse_lumbra_arguments({"./data.old/cust"}, msg);
    // The dot in "data.old" belongs to a directory and isn't taken for the start of an extension.
    EXPECT_EQ(cmd->input, "./data.old/cust.DBF");
    EXPECT_EQ(cmd->output.path, "./data.old/cust.WKS");
}

}  // namespace
}  // namespace zel::translators
