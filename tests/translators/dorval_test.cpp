/*
 * Converts DIF text held in memory to a worksheet, parses the resulting bytes back, and compares
 * cells, active range, record order, messages and exit status. Tests join header(), kBot, two-line
 * items and kEod into an input and pass it to convert(), which runs dif_to_worksheet() on a memory
 * output that can be made to fail or to refuse rewriting. The expected line counts follow from the
 * input: 12 lines of header, then 2 for each item or mark. The last tests cover the command line,
 * where columns and rows typed from A and 1 become indexes from 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/record_types.h"
#include "sheet/number.h"
#include "translators/dorval.h"
#include "translators/worksheet_builder.h"

namespace zel::translators {
namespace {

using testing::parse_sheet;
using testing::ParsedSheet;

// What one run left behind. The sheet is parsed from the bytes whatever the outcome, so after a
// failed run it may be empty or lack its end record.
struct DorvalRun {
    Outcome outcome;
    int status;
    std::string messages;
    std::vector<std::uint8_t> bytes;
    ParsedSheet sheet;
};

// With can_rewrite false the output behaves like a pipe, where the range record cannot be filled
// in later. A fail_after of SIZE_MAX is a limit no test reaches.
DorvalRun convert(std::string_view dif, DorvalOptions options = {}, std::size_t fail_after = SIZE_MAX,
                  bool can_rewrite = true) {
    SpanInput in(dif);
    ByteReader reader(in);
    MemoryOutput out;
    out.fail_after = fail_after;
    out.can_rewrite = can_rewrite;
    StringMessages msg;
    DorvalRun r;
    r.outcome = dif_to_worksheet(reader, out, options, msg);
    r.status = exit_status(r.outcome);
    r.messages = msg.text;
    r.bytes = out.bytes;
    r.sheet = parse_sheet(out.bytes);
    return r;
}

// Always 12 lines, three for each of the four topics. The counts are ints, so tests that need
// counts beyond that range build their own header.
std::string header(int vectors, int tuples) {
    return "TABLE\n0,1\n\"title\"\nVECTORS\n0," + std::to_string(vectors) + "\n\"\"\nTUPLES\n0," +
           std::to_string(tuples) + "\n\"\"\nDATA\n0,0\n\"\"\n";
}

constexpr const char* kBot = "-1,0\nBOT\n";
constexpr const char* kEod = "-1,0\nEOD\n";

// ASSERT_NE leaves only this helper when the cell is missing, which prevents the null access
// below; the calling test goes on. The value is compared exactly, without a tolerance.
void expect_number(const ParsedSheet& s, int col, int row, double v) {
    const auto* c = s.at(col, row);
    ASSERT_NE(c, nullptr) << col << "," << row;
    EXPECT_EQ(c->type, rec::NUMBER_CELL);
    EXPECT_EQ(c->format, 0xFF);
    EXPECT_EQ(c->value, v);
}

void expect_label(const ParsedSheet& s, int col, int row, const std::string& text) {
    const auto* c = s.at(col, row);
    ASSERT_NE(c, nullptr) << col << "," << row;
    EXPECT_EQ(c->type, rec::LABEL_CELL);
    EXPECT_EQ(c->format, 0xFF);
    // The stored label begins with its alignment character, so the text x is expected as two
    // characters.
    EXPECT_EQ(c->label, "\"" + text);   // right-aligned
}

TEST(Dorval, ExamplePlacedAtD1000ByColumns) {
    const std::string dif = header(2, 2) + kBot + "0,1\nV\n1,0\n\"x\"\n" + kBot + "0,3\nV\n0,4\nV\n" + kEod;
    // Indexes count from 0, so column 3 and row 999 are D1000. By columns a tuple is one row and
    // its values run to the right: the first tuple fills D1000 and E1000, the second D1001 and
    // E1001.
    const DorvalRun r = convert(dif, {DifOrder::ByColumns, 3, 999});
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(r.messages, "26 lines read\n");
    const ParsedSheet& s = r.sheet;
    EXPECT_TRUE(s.ended);
    EXPECT_TRUE(s.well_formed);
    EXPECT_EQ(s.types.front(), rec::FILE_BEGIN);
    EXPECT_EQ(s.types[1], rec::ACTIVE_RANGE);
    // The range runs from A1, as the worksheet holding the table is saved:
    // its cells count from there.
    ASSERT_TRUE(s.active);
    EXPECT_EQ(s.active->c1, 0);
    EXPECT_EQ(s.active->r1, 0);
    // Start 3 plus 2 values less 1 gives column 4, and start 999 plus 2 tuples less 1 gives row
    // 1000.
    EXPECT_EQ(s.active->c2, 4);
    EXPECT_EQ(s.active->r2, 1000);
    EXPECT_EQ(s.cells.size(), 4u);
    expect_number(s, 3, 999, 1);
    expect_label(s, 4, 999, "x");
    expect_number(s, 3, 1000, 3);
    expect_number(s, 4, 1000, 4);
    // Nothing after the end record.
    EXPECT_EQ(r.bytes.size(), 4 + 2 + 4 + 8 + 3 * (4 + 13) + (4 + 8) + 4u);
}

TEST(Dorval, ByRowsEachTupleFillsAColumnFromRowOne) {
    // The second string has no quotes around it and is still taken as the label b.
    const std::string dif = header(3, 2) + kBot + "0,1\nV\n0,2\nV\n0,3\nV\n" + kBot + "1,0\n\"a\"\n1,0\nb\n0,6\nV\n" + kEod;
    const DorvalRun r = convert(dif);
    EXPECT_EQ(r.status, kConverted);
    expect_number(r.sheet, 0, 0, 1);
    expect_number(r.sheet, 0, 1, 2);
    expect_number(r.sheet, 0, 2, 3);
    expect_label(r.sheet, 1, 0, "a");
    expect_label(r.sheet, 1, 1, "b");
    expect_number(r.sheet, 1, 2, 6);
    EXPECT_EQ(r.sheet.active->c2, 1);   // tuples across
    EXPECT_EQ(r.sheet.active->r2, 2);   // vectors down
}

// Items that leave no cell fall into two kinds, those that take up a position and those that do
// not, and the column of a later cell tells them apart.
TEST(Dorval, ValuesAndWhatTheyLeave) {
    // Each tuple by columns is one row; the row after the values shows what advanced.
    const std::string dif = header(6, 1) + kBot +
                            "0,1.5E+3\nV\n"        // A1 1500
                            "0,0\nNA\n"            // B1 NA
                            "0,0\nERROR\n"         // C1 ERR
                            "0,1\nTRUE\n"          // D1 no cell, advances
                            "1,0\n\"   \"\n"       // E1 blanks only: no cell, advances
                            "1,0\n\"text  \"\n"    // F1 trailing blanks go
                            "5,0\nV\n"             // another type: nothing, no advance
                            "-1,0\nXYZ\n"          // -1 with another text: nothing
                            "0,abc\nV\n"           // G1 a number text that does not read: 0
                            + kEod;
    const DorvalRun r = convert(dif, {DifOrder::ByColumns, 0, 0});
    EXPECT_EQ(r.status, kConverted) << r.messages;
    expect_number(r.sheet, 0, 0, 1500);
    EXPECT_EQ(WorkingValue::from_double(r.sheet.at(1, 0)->value).special(), Special::Na);
    EXPECT_EQ(WorkingValue::from_double(r.sheet.at(2, 0)->value).special(), Special::Err);
    EXPECT_EQ(r.sheet.at(3, 0), nullptr);
    EXPECT_EQ(r.sheet.at(4, 0), nullptr);
    expect_label(r.sheet, 5, 0, "text");
    // Column 6 is reached only if D1 and E1 were passed over as positions while the type 5 item
    // and the -1 item with XYZ were not. The header's count of 6 does not stop this seventh value.
    expect_number(r.sheet, 6, 0, 0);
    EXPECT_EQ(r.sheet.cells.size(), 5u);
}

// The range record is written even for an empty table, because a reader expects it between the
// begin and end records.
TEST(Dorval, HeaderAndEndOnlyGivesBeginRangeAndEnd) {
    const DorvalRun r = convert(header(0, 0) + kEod);
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(r.sheet.types, (std::vector<std::uint16_t>{rec::FILE_BEGIN, rec::ACTIVE_RANGE, rec::FILE_END}));
    EXPECT_EQ(r.sheet.active->c2, 0xFFFF);   // no cells
    EXPECT_EQ(r.sheet.active->r2, 0xFFFF);
}

// By rows each tuple is a column, so two tuples of one value lie side by side in one row.
TEST(Dorval, PlacementAndWorksheetEdges) {
    const std::string two = header(1, 2) + kBot + "0,1\nV\n" + kBot + "0,2\nV\n" + kEod;
    // AA5: column 26, row 4.
    DorvalRun r = convert(two, {DifOrder::ByRows, 26, 4});
    expect_number(r.sheet, 26, 4, 1);
    expect_number(r.sheet, 27, 4, 2);
    // At IV the second tuple lies past the last column: left out and reported.
    r = convert(two, {DifOrder::ByRows, 255, 0});
    EXPECT_EQ(r.outcome, Outcome::Reported);   // status 1, and the output is kept
    expect_number(r.sheet, 255, 0, 1);
    EXPECT_EQ(r.sheet.cells.size(), 1u);
    EXPECT_TRUE(r.sheet.ended);
    EXPECT_EQ(r.sheet.active->c2, 255);   // held to the worksheet
    EXPECT_EQ(r.messages,
              "1 values lie beyond the worksheet's last column or row and were not written\n22 lines read\n");
}

// Without a BOT mark the value must land on the start cell itself, C3 here, and not one column
// before or after it.
TEST(Dorval, AValueBeforeTheFirstTupleStartsIt) {
    const DorvalRun r = convert(header(1, 1) + "0,9\nV\n" + kEod, {DifOrder::ByRows, 2, 2});
    EXPECT_EQ(r.status, kConverted);
    expect_number(r.sheet, 2, 2, 9);
}

TEST(Dorval, MissingCountsTakeTheRangeFromTheData) {
    const std::string dif = "TABLE\n0,1\n\"\"\nDATA\n0,0\n\"\"\n" + std::string(kBot) + "0,1\nV\n0,2\nV\n" + kBot +
                            "0,3\nV\n" + kEod;
    // Start column 1 plus two tuples ends at column 2, and start row 1 plus the longer tuple's two
    // values ends at row 2. These sizes are known only after the data is read, yet the range
    // record has to stand before the cells.
    const DorvalRun r = convert(dif, {DifOrder::ByRows, 1, 1});
    EXPECT_EQ(r.status, kConverted);
    ASSERT_TRUE(r.sheet.active);
    EXPECT_EQ(r.sheet.active->c1, 0);
    EXPECT_EQ(r.sheet.active->r1, 0);
    EXPECT_EQ(r.sheet.active->c2, 2);
    EXPECT_EQ(r.sheet.active->r2, 2);
    EXPECT_EQ(r.sheet.types[1], rec::ACTIVE_RANGE);   // still before the cells
    EXPECT_EQ(r.sheet.cells.size(), 3u);
}

TEST(Dorval, TheActiveRangeCoversEveryCellWhateverTheHeaderSays) {
    // Two tuples of three values by rows: the cells are A1..B3. Counts that
    // do not fit the worksheet, or the data, never give a range that misses
    // a cell; counts beyond the worksheet end at its edge.
    const std::string data = std::string(kBot) + "0,1\nV\n0,2\nV\n0,3\nV\n" + kBot + "0,4\nV\n0,5\nV\n0,6\nV\n" + kEod;
    // Counts are passed as text so that values outside an int can be written too.
    const auto with_counts = [&](const std::string& vectors, const std::string& tuples) {
        return "VECTORS\n0," + vectors + "\n\"\"\nTUPLES\n0," + tuples + "\n\"\"\nDATA\n0,0\n\"\"\n" + data;
    };
    // The last column and row expected for a header. The larger of the header's and the data's
    // extent counts, held to column 255 and row 2047. The count 1099511627776 is 2 to the 40th,
    // whose low 32 bits are zero, so a conversion that kept just those bits would give 1 here
    // instead of 255.
    struct Case {
        std::string dif;
        int c2, r2;
    } cases[] = {
        {with_counts("3", "2"), 1, 2},
        {with_counts("0", "0"), 1, 2},
        {with_counts("-5", "-1"), 1, 2},
        {with_counts("1", "1"), 1, 2},                    // fewer than the data holds
        {with_counts("5000", "300"), 255, 2047},          // past IV and row 2048
        {with_counts("3", "1099511627776"), 255, 2},
        {"DATA\n0,0\n\"\"\n" + data, 1, 2},            // no counts at all
    };
    for (const Case& c : cases) {
        // The first 40 characters take in both counts, which is enough to tell the cases apart.
        SCOPED_TRACE(c.dif.substr(0, 40));
        const DorvalRun r = convert(c.dif);
        EXPECT_EQ(r.outcome, Outcome::Converted) << r.messages;
        ASSERT_TRUE(r.sheet.active);
        EXPECT_EQ(r.sheet.active->c1, 0);
        EXPECT_EQ(r.sheet.active->r1, 0);
        EXPECT_EQ(r.sheet.active->c2, c.c2);
        EXPECT_EQ(r.sheet.active->r2, c.r2);
        EXPECT_EQ(r.sheet.cells.size(), 6u);
        expect_number(r.sheet, 1, 2, 6);
        // Into an output that cannot be rewritten (a pipe) the cells wait
        // for the range: the same file.
        EXPECT_EQ(convert(c.dif, {}, SIZE_MAX, false).bytes, r.bytes);
    }
}

// A bad header item costs its three lines and a message, and the conversion goes on. The unknown
// topic's second line is no pair at all and still brings no message.
TEST(Dorval, HeaderItemProblemsSkipTheItem) {
    struct Case {
        const char* line2;
        const char* message;
    } cases[] = {
        {"x,3", "non-numeric vector value\n"},
        {"0 3", "invalid header line\n"},
        {"0,y", "non-numeric header value\n"},
    };
    for (const Case& c : cases) {
        // The bad VECTORS item is skipped; the good one after it counts.
        const std::string dif = std::string("VECTORS\n") + c.line2 + "\n\"\"\nVECTORS\n0,1\n\"\"\nTUPLES\n0,1\n\"\"\n" +
                                "UNKNOWN\nnonsense\n\"\"\nDATA\n0,0\n\"\"\n" + kBot + "0,5\nV\n" + kEod;
        const DorvalRun r = convert(dif);
        EXPECT_EQ(r.outcome, Outcome::Reported) << c.line2;
        // Five header items of 3 lines make 15, and the BOT mark, the value and the EOD mark add
        // 6.
        EXPECT_EQ(r.messages, std::string(c.message) + "21 lines read\n");
        EXPECT_TRUE(r.sheet.ended);
        expect_number(r.sheet, 0, 0, 5);
        // Had the 3 of a bad item reached the range, the last row would be 2.
        EXPECT_EQ(r.sheet.active->r2, 0);
    }
}

// Unlike a bad header item, a bad data item ends the reading, so the missing end mark is reported
// as a second message. The value 7 before it was accepted, so the failure lies in the data that
// follows.
TEST(Dorval, DataProblemsEndWithoutEndRecord) {
    struct Case {
        std::string data;
        std::string messages;
    } cases[] = {
        {"BOT\n-1,0\n", "non-numeric data type indicator\nno end of data mark\n"},
        {"0\nV\n", "invalid data line\nno end of data mark\n"},
        {"0,1\nV\n", "no end of data mark\n"},     // the file ends before EOD
        {"0,1\n", "no end of data mark\n"},        // ... or inside an item
    };
    for (const Case& c : cases) {
        const DorvalRun r = convert(header(2, 1) + kBot + "0,7\nV\n" + c.data);
        EXPECT_EQ(r.outcome, Outcome::Failed) << c.data;   // the program leaves no output
        // Only the start is compared, so whatever is reported after these messages is not fixed
        // here.
        EXPECT_TRUE(r.messages.starts_with(c.messages)) << r.messages;
        EXPECT_FALSE(r.sheet.ended);
    }
}

// In the third text a Ctrl-Z stands before DATA, so that item is never seen. No byte may be
// written until DATA is reached, not even the begin record.
TEST(Dorval, FileEndingBeforeTheDataItemIsReportedAtOnce) {
    for (const std::string& dif : {std::string(""), std::string("TABLE\n0,1\n\"\"\nVECTORS\n0,3\n"),
                                  std::string("TABLE\n0,1\n\"\"\x1A" "DATA\n0,0\n\"\"\n")}) {
        const DorvalRun r = convert(dif);
        EXPECT_EQ(r.status, kFailed);
        EXPECT_TRUE(r.messages.starts_with("file ends before the DATA item\n")) << r.messages;
        EXPECT_TRUE(r.bytes.empty());
    }
}

TEST(Dorval, LongLinesLongStringsAndDoubledQuotes) {
    // A line of any length is one line: a 300-character string is one label,
    // cut to what a cell holds; a 45-character number line is one number.
    const std::string long_text(300, 'L');
    // The number is a 1 followed by 42 zeros, exactly 1e42 as read. With the leading type and
    // comma the line has 45 characters.
    const std::string dif = header(3, 1) + kBot + "1,0\n\"" + long_text + "\"\n" + "0,1" + std::string(42, '0') +
                            "\nV\n" + "1,0\n\"says \"\"hi\"\"\"\n" + kEod;
    const DorvalRun r = convert(dif, {DifOrder::ByColumns, 0, 0});
    EXPECT_EQ(r.outcome, Outcome::Converted) << r.messages;
    EXPECT_EQ(r.messages, "22 lines read\n");
    // The limit of 240 counts the text without its alignment character.
    expect_label(r.sheet, 0, 0, long_text.substr(0, 240));
    expect_number(r.sheet, 1, 0, 1e42);
    expect_label(r.sheet, 2, 0, "says \"hi\"");
}

TEST(Dorval, AFailedWriteIsReported) {
    // Ten bytes hold the 6-byte begin record but not the whole range record after it. The input is
    // still read to its end, as the count of 18 lines shows.
    const DorvalRun r = convert(header(1, 1) + kBot + "0,1\nV\n" + kEod, {}, 10);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.messages, "error writing output file\a\n18 lines read\n");
}

// Keeps the messages for callers that ask for them, whether or not parsing succeeded.
std::optional<DorvalCommand> parse(std::vector<std::string> args, std::string* messages = nullptr) {
    StringMessages msg;
    auto cmd = parse_dorval_arguments(args, msg);
    if (messages) *messages = msg.text;
    return cmd;
}

TEST(DorvalCommandLine, NamesAndFlags) {
    auto cmd = parse({"sample", "sample", "-c", "-p", "D", "1000"});
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->input, "sample.DIF");
    EXPECT_EQ(cmd->output.path, "sample.WKS");
    // The flag is false when an extension was added or replaced, and true only when the typed name
    // is the name used, as with dir.x/OUT.WKS below.
    EXPECT_FALSE(cmd->output.typed_in_full);
    EXPECT_EQ(cmd->options.order, DifOrder::ByColumns);
    EXPECT_EQ(cmd->options.start_col, 3);
    EXPECT_EQ(cmd->options.start_row, 999);

    // A stray word between flags is skipped, column letters may be in either case, and a row may
    // carry a plus sign. Of the two placements the second, B2, is used.
    cmd = parse({"DATA.TXT", "OUT.DAT", "-c", "ignored", "-r", "-p", "aa", "5", "-p", "b", "+2"});
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->input, "DATA.TXT");
    EXPECT_EQ(cmd->output.path, "OUT.WKS");
    EXPECT_FALSE(cmd->output.typed_in_full);
    EXPECT_TRUE(parse({"in", "dir.x/OUT.WKS"})->output.typed_in_full);
    EXPECT_EQ(cmd->options.order, DifOrder::ByRows);   // the last flag of a kind wins
    EXPECT_EQ(cmd->options.start_col, 1);
    EXPECT_EQ(cmd->options.start_row, 1);

    // The last cell of the worksheet is still a valid start.
    cmd = parse({"in", "out", "-p", "IV", "2048"});
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->options.start_col, 255);
    EXPECT_EQ(cmd->options.start_row, 2047);
}

// After -p the next two arguments are taken as column and row whatever they look like, so -3 is an
// invalid row and not an invalid flag. Flags cannot be joined, so -rc is refused as a whole.
TEST(DorvalCommandLine, Errors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"a", "b", "-p", "A"}, "Placement not given\n"},
        {{"a", "b", "-p"}, "Placement not given\n"},
        {{"a", "b", "-p", "A1", "1"}, "invalid column\n"},
        {{"a", "b", "-p", "", "1"}, "invalid column\n"},
        {{"a", "b", "-p", "IW", "1"}, "invalid column\n"},
        {{"a", "b", "-p", "A", "x"}, "invalid row\n"},
        {{"a", "b", "-p", "A", "0"}, "invalid row\n"},
        {{"a", "b", "-p", "A", "-3"}, "invalid row\n"},
        {{"a", "b", "-p", "A", "2049"}, "invalid row\n"},
        {{"a", "b", "-o", "samp"}, "invalid flag -o \n"},
        {{"a", "b", "-rc"}, "invalid flag -rc \n"},
    };
    for (const Case& c : cases) {
        std::string messages;
        EXPECT_FALSE(parse(c.args, &messages));
        EXPECT_EQ(messages, c.message);
    }
    std::string usage;
    EXPECT_FALSE(parse({"only-one"}, &usage));
    EXPECT_TRUE(usage.starts_with("dorval <inputfile> <outputfile> <flags>\nRelease 1.005 07-JAN-83\n"));
    EXPECT_NE(usage.find("\n    dorval sample sample -c -p D 1000\n\n"), std::string::npos);
    EXPECT_TRUE(usage.ends_with("    starting at cell D1000\n"));
}

TEST(DorvalCommandLine, ColumnLetters) {
    EXPECT_EQ(column_from_letters("A"), 0);
    EXPECT_EQ(column_from_letters("z"), 25);
    EXPECT_EQ(column_from_letters("AA"), 26);
    EXPECT_EQ(column_from_letters("iv"), 255);
    EXPECT_FALSE(column_from_letters("IW"));
    // Fifteen letters exceed even a 64-bit integer, so the limit must be applied while the letters
    // are read, not after.
    EXPECT_FALSE(column_from_letters("ZZZZZZZZZZZZZZZ"));
}

}  // namespace
}  // namespace zel::translators
