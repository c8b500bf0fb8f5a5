// brevin's conversion of VisiCalc text: the lines, the cell lines with
// their attributes and contents, the records written, the messages and the
// exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/record_types.h"
#include "formula/formula_decompile.h"
#include "translators/brevin.h"
#include "translators/visicalc_lines.h"
#include "translators/worksheet_builder.h"

namespace zel::translators {
namespace {

using testing::parse_sheet;
using testing::ParsedSheet;

// All that one conversion leaves behind, copied out of the local streams so that it outlives them.
// The output is held twice: as raw bytes for sizes and exact contents, and parsed for looking up
// cells by column and row, both counted from 0.
struct BrevinRun {
    Outcome outcome;
    int status;
    std::string report, err;
    std::vector<std::uint8_t> bytes;
    ParsedSheet sheet;
};

// Converts `text` in memory, with no files involved. `fail_after` is the number of bytes the
// output takes before writing fails; the default is out of reach. The output is parsed even after
// a failure, so `sheet` may come from a file that was cut short.
BrevinRun convert(std::string_view text, std::size_t fail_after = SIZE_MAX) {
    SpanInput in(text);
    ByteReader reader(in);
    MemoryOutput out;
    out.fail_after = fail_after;
    StringMessages report, err;
    BrevinRun r;
    r.outcome = visicalc_to_worksheet(reader, out, report, err);
    r.status = exit_status(r.outcome);
    r.report = report.text;
    r.err = err.text;
    r.bytes = out.bytes;
    r.sheet = parse_sheet(out.bytes);
    return r;
}

// Drives the line reader alone, so that line ends and splitting are tested apart from what the
// converter makes of a line.
std::vector<std::string> lines_of(std::string_view text) {
    SpanInput in(text);
    ByteReader reader(in);
    VisicalcLineReader lines(reader);
    std::vector<std::string> out;
    std::string line;
    while (lines.next(line)) out.push_back(line);
    return out;
}

using Lines = std::vector<std::string>;

TEST(VisicalcLines, LineEnds) {
    EXPECT_EQ(lines_of("a\nb\n"), (Lines{"a", "b"}));
    EXPECT_EQ(lines_of("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(lines_of("a\rb\r"), (Lines{"a", "b"}));           // carriage returns only
    // The first carriage return ends "a"; the second forms one line end with the line feed, which
    // gives one empty line and not two.
    EXPECT_EQ(lines_of("a\r\r\nb"), (Lines{"a", "", "b"}));     // the last line needs no end
    EXPECT_EQ(lines_of("\n\n"), (Lines{"", ""}));
    EXPECT_EQ(lines_of(""), Lines{});
    // The explicit lengths keep the zero byte, at which a plain string literal would be cut off.
    // The reader must treat it as an ordinary character.
    EXPECT_EQ(lines_of(std::string("a\0b\n", 4)), (Lines{std::string("a\0b", 3)}));
}

TEST(VisicalcLines, LongLinesAreSplitAt132) {
    const std::string full(132, 'x');
    EXPECT_EQ(lines_of(full + "yz\n"), (Lines{full, "yz"}));
    // An end right behind a full line belongs to it.
    EXPECT_EQ(lines_of(full + "\r\nb\n"), (Lines{full, "b"}));
    EXPECT_EQ(lines_of(full + "\rb"), (Lines{full, "b"}));
    // 396 characters give exactly three lines: the line end behind the third full one must not
    // produce an empty fourth.
    EXPECT_EQ(lines_of(full + full + full + "\n"), (Lines{full, full, full}));
}

TEST(Brevin, RecordsInInputOrder) {
    // The lines that start with "/" give no record, and C1 comes before the cells it refers to, so
    // the order of the records can only be that of the input.
    const BrevinRun r = convert(
        "/W1\r\n"
        ">C1:+A1+B1*2\r\n"
        ">B1:/FR\"Total\r\n"
        ">A1:12.5\r\n"
        "/GOC\r\n"
        "/X>A1:>A1:\r\n");
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(r.report, "");
    EXPECT_EQ(r.err, "");
    // FILE_BEGIN, one record per cell line as they came, FILE_END: no
    // active range, nothing after the end.
    EXPECT_EQ(r.sheet.types, (std::vector<std::uint16_t>{rec::FILE_BEGIN, rec::FORMULA_CELL, rec::LABEL_CELL,
                                                         rec::NUMBER_CELL, rec::FILE_END}));
    EXPECT_TRUE(r.sheet.well_formed);
    // Each record has a 4-byte header. The formula has 15 bytes before its code and 24 of code:
    // two references of 5, a constant of 9 and five single-byte opcodes. The label has 5 bytes
    // before its text, then 6 characters with the prefix and a closing zero. The number has the
    // same 5 and a double of 8. In all 6 + 63 + 16 + 17 + 4 = 106 bytes.
    EXPECT_EQ(r.bytes.size(), 6 + (4 + 15 + 24) + (4 + 12) + (4 + 13) + 4u);
    // The type and the length are words with the low byte first: type 0, length 2, then the two
    // bytes of contents.
    EXPECT_EQ(std::vector<std::uint8_t>(r.bytes.begin(), r.bytes.begin() + 6),
              (std::vector<std::uint8_t>{0, 0, 2, 0, 4, 4}));

    const auto* c1 = r.sheet.at(2, 0);
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->format, 0xFF);
    // The converter does not calculate: the formula is stored with the value 0, although A1 holds
    // 12.5.
    EXPECT_EQ(c1->value, 0.0);
    EXPECT_EQ(formula_decompile(c1->code.data(), c1->code.size(), {2, 0}), "((A1+B1)*2)");
    EXPECT_EQ(r.sheet.at(1, 0)->label, "\"Total");
    EXPECT_EQ(r.sheet.at(0, 0)->value, 12.5);
}

TEST(Brevin, CellAddresses) {
    // Letters count in either case. Two letters are read in base 26 with A as 1: IV is 9 * 26 + 22
    // = 256, which is column 255 counted from 0. IV2048 is the last cell a worksheet has.
    const BrevinRun r = convert(">b3:1\n>AA1:2\n>IV2048:3\n>z9:4\n");
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(r.sheet.at(1, 2)->value, 1);
    EXPECT_EQ(r.sheet.at(26, 0)->value, 2);
    EXPECT_EQ(r.sheet.at(255, 2047)->value, 3);
    EXPECT_EQ(r.sheet.at(25, 8)->value, 4);
}

TEST(Brevin, LinesThatAreNotCellLines) {
    // Lines without ">" pass silently; cell lines without an address that a
    // worksheet has are reported with the line and skipped.
    const char* bad[] = {">A1=5", ">1:5", ">A:5", ">:5", ">", ">IW1:5", ">A0:5", ">A2049:5", ">ABC1:5", ">A 1:5",
                         ">A99999999999:5"};
    // Every bad line stands between lines that pass silently and a good cell, so the report must
    // hold this line alone. The row with eleven digits does not fit in 32 bits and must not wrap
    // around to a valid row.
    for (const char* line : bad) {
        const BrevinRun r = convert(std::string("hello\n\n/GC9\n") + line + "\n>A1:1\n");
        EXPECT_EQ(r.status, kFailed) << line;
        EXPECT_EQ(r.report, std::string("Unrecognized input line\n  ") + line + "\n") << line;
        EXPECT_EQ(r.sheet.cells.size(), 1u) << line;   // and the next line is converted
        EXPECT_TRUE(r.sheet.ended);
    }
    // Control characters of the line are not echoed as they are.
    EXPECT_EQ(convert(">A\x1b[2J:5\n").report, "Unrecognized input line\n  >A?[2J:5\n");
}

TEST(Brevin, FormatLetters) {
    struct Case {
        const char* line;
        std::uint16_t type;
        std::uint8_t format;
        const char* label;   // with its prefix
    };
    // A later /F adds to an earlier one: /FL and /FR choose the label prefix and leave the format
    // byte alone, so "/F$/FR" keeps 0xA2, and of two prefixes the last one wins. A repeating label
    // (/-) has the prefix "\" whatever /FR said. Contents such as "z" that start no value, formula
    // or label give a blank cell, which still carries the format.
    const Case cases[] = {
        {">A1:/FG5", rec::NUMBER_CELL, 0xF1, ""},
        {">A1:/FI5", rec::NUMBER_CELL, 0x80, ""},
        {">A1:/F$5", rec::NUMBER_CELL, 0xA2, ""},
        {">A1:/F*5", rec::NUMBER_CELL, 0xF0, ""},
        {">A1:/FE5", rec::NUMBER_CELL, 0x95, ""},
        {">A1:/FL\"x", rec::LABEL_CELL, 0xFF, "'x"},
        {">A1:/FR\"x", rec::LABEL_CELL, 0xFF, "\"x"},
        {">A1:/F$/FR\"x", rec::LABEL_CELL, 0xA2, "\"x"},
        {">A1:/FR/FL\"x", rec::LABEL_CELL, 0xFF, "'x"},
        {">A1:/FE+A2", rec::FORMULA_CELL, 0x95, ""},
        {">A1:/F$z", rec::BLANK_CELL, 0xA2, ""},
        {">A1:z", rec::BLANK_CELL, 0xFF, ""},
        {">A1:/FR/-=", rec::LABEL_CELL, 0xFF, "\\="},
        {">A1:/F*/-*-", rec::LABEL_CELL, 0xF0, "\\*-"},
        {">A1:\"", rec::LABEL_CELL, 0xFF, "'"},
        {">A1:\"Hello, \"world\"", rec::LABEL_CELL, 0xFF, "'Hello, \"world\""},
    };
    for (const Case& c : cases) {
        const BrevinRun r = convert(std::string(c.line) + "\n");
        EXPECT_EQ(r.status, kConverted) << c.line;
        const auto* cell = r.sheet.at(0, 0);
        ASSERT_NE(cell, nullptr) << c.line;
        EXPECT_EQ(cell->type, c.type) << c.line;
        EXPECT_EQ(cell->format, c.format) << c.line;
        // The label is compared for label cells only; the other rows of the table leave it empty.
        if (c.type == rec::LABEL_CELL) {
            EXPECT_EQ(cell->label, c.label) << c.line;
        }
    }
}

TEST(Brevin, AttributesLastForOneLine) {
    // A2 and A3 must not inherit A1's right alignment or its format, so both have to be reset for
    // every cell line.
    const BrevinRun r = convert(">A1:/FR/F$\"x\n>A2:\"y\n>A3:7\n");
    EXPECT_EQ(r.sheet.at(0, 0)->format, 0xA2);
    EXPECT_EQ(r.sheet.at(0, 1)->format, 0xFF);
    EXPECT_EQ(r.sheet.at(0, 1)->label, "'y");
    EXPECT_EQ(r.sheet.at(0, 2)->format, 0xFF);
}

TEST(Brevin, UnknownFormatLetter) {
    BrevinRun r = convert(">A1:/FX5\n");
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.report, "Unrecognized format\n");
    ASSERT_NE(r.sheet.at(0, 0), nullptr);   // the letter is consumed, the line goes on
    EXPECT_EQ(r.sheet.at(0, 0)->value, 5);
    EXPECT_EQ(r.sheet.at(0, 0)->format, 0xFF);

    // A line that ends right after "/F" has nothing left to convert.
    r = convert(">A1:/F\n>A2:1\n");
    EXPECT_EQ(r.report, "Unrecognized format\n");
    EXPECT_EQ(r.sheet.at(0, 0), nullptr);
    EXPECT_NE(r.sheet.at(0, 1), nullptr);
}

TEST(Brevin, OtherSlashCommandsGiveNoCell) {
    // A command other than /F is no error: no cell, no message, and the status stays kConverted.
    // "/f$5" belongs here because the F of the format command must be a capital.
    const BrevinRun r = convert(">A1:/PP5\n>A2:/\n>A3:/f$5\n");
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(r.report, "");
    EXPECT_TRUE(r.sheet.cells.empty());
}

TEST(Brevin, NumbersAndFormulas) {
    // Contents are a number cell when the whole text reads as a number, sign and "$" included;
    // otherwise they are compiled as a formula. So "+5" is a number but "+A1*2" is a formula,
    // whose leading "+" is dropped, while the "-" of "-A1" stays as an operator.
    const BrevinRun r = convert(">A1:+5\n>A2:-.25\n>A3:$1234.5\n>A4:+A1*2\n>A5:-A1\n>A6:@SUM(A1...A3)\n");
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(r.sheet.at(0, 0)->type, rec::NUMBER_CELL);
    EXPECT_EQ(r.sheet.at(0, 0)->value, 5);
    EXPECT_EQ(r.sheet.at(0, 1)->value, -0.25);
    EXPECT_EQ(r.sheet.at(0, 2)->value, 1234.5);
    for (auto [row, text] : {std::pair{3, "(A1*2)"}, {4, "-A1"}, {5, "@SUM(A1..A3)"}}) {
        const auto* c = r.sheet.at(0, row);
        ASSERT_EQ(c->type, rec::FORMULA_CELL) << text;
        EXPECT_EQ(formula_decompile(c->code.data(), c->code.size(), {0, static_cast<std::uint16_t>(row)}), text);
    }
}

TEST(Brevin, FormulaErrorsKeepTheTextAsALabel) {
    // "1E+20" fails because exponents are not accepted. D4 has no contents at all, which counts as
    // a formula error and gives an empty label, unlike the lone quote mark of a label line, which
    // is valid.
    const BrevinRun r = convert(
        ">AA12:1E+20\n"
        ">B2:/FR+@CHOOSE(1,A1,B1)\n"
        ">C3:/F$@ABS(A1...A5)\n"
        ">D4:\n");
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.report, "Formula error at AA12\nFormula error at B2\nFormula error at C3\nFormula error at D4\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.sheet.at(26, 11)->label, "'1E+20");
    EXPECT_EQ(r.sheet.at(1, 1)->label, "\"@CHOOSE(1,A1,B1)");   // the "+" skipped, the prefix kept
    EXPECT_EQ(r.sheet.at(2, 2)->label, "'@ABS(A1...A5)");
    EXPECT_EQ(r.sheet.at(2, 2)->format, 0xA2);
    EXPECT_EQ(r.sheet.at(3, 3)->label, "'");
    EXPECT_TRUE(r.sheet.ended);
}

TEST(Brevin, CarriageReturnsOnlyAndNoFinalLineEnd) {
    const BrevinRun r = convert(">A1:1\r>A2:2\r>A3:3");
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(r.sheet.cells.size(), 3u);
    EXPECT_EQ(r.sheet.at(0, 2)->value, 3);
}

TEST(Brevin, LongLabelLineIsSplit) {
    // The label keeps the line's first 132 characters; the remainder is a
    // further line, converted when it is a cell line itself.
    const std::string head = ">A1:\"";
    // The five characters of `head` count towards the 132, which leaves 127 for the label.
    const std::string text(132 - head.size(), 'x');
    BrevinRun r = convert(head + text + "yyy\n");
    // The remainder "yyy" does not start with ">", so it is passed over without a message and the
    // status stays good.
    EXPECT_EQ(r.status, kConverted);
    EXPECT_EQ(r.sheet.at(0, 0)->label, "'" + text);
    EXPECT_EQ(r.sheet.cells.size(), 1u);

    // Here the ">" is character 133, the first of the further line, so B1 is converted as if it
    // had stood on a line of its own.
    r = convert(head + text + ">B1:7\n");
    EXPECT_EQ(r.sheet.at(1, 0)->value, 7);
}

TEST(Brevin, WriteFailureEndsTheConversion) {
    // Enough cells to fill the output buffer, then a formula error that is
    // never reached.
    std::string text;
    for (int row = 1; row <= 2000; ++row)
        for (const char* col : {"A", "B", "C"}) text += ">" + std::string(col) + std::to_string(row) + ":12345\n";
    text += ">D1:1E+20\n";
    const BrevinRun r = convert(text, 100);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.err, "Error writing worksheet file\n");
    // An empty report shows that the conversion stopped at the failed write: had it gone on, D1
    // would have added a formula error.
    EXPECT_EQ(r.report, "");
    EXPECT_EQ(r.bytes.size(), 100u);

    // A failure of the last bytes is reported too.
    const BrevinRun last = convert(">A1:5\n", 6 + 17 + 2);
    EXPECT_EQ(last.status, kFailed);
    EXPECT_EQ(last.err, "Error writing worksheet file\n");
}

TEST(Brevin, TwoThousandRows) {
    std::string text;
    // The rows run from the last to the first and the columns from C to A, so each formula is
    // converted before the cells it refers to have been seen.
    for (int row = 2000; row >= 1; --row) {
        const std::string r = std::to_string(row);
        text += ">C" + r + ":+A" + r + "+B" + r + "*2\r\n>B" + r + ":/FR\"item " + r + "\r\n>A" + r + ":" + r +
                ".5\r\n";
    }
    const BrevinRun run = convert(text);
    EXPECT_EQ(run.status, kConverted);
    EXPECT_EQ(run.sheet.cells.size(), 6000u);
    EXPECT_EQ(run.sheet.at(0, 1999)->value, 2000.5);
    // C1 comes from the last group of lines, so its code also shows that the conversion is still
    // correct after thousands of records.
    const auto* c = run.sheet.at(2, 0);
    EXPECT_EQ(formula_decompile(c->code.data(), c->code.size(), {2, 0}), "((A1+B1)*2)");
}

}  // namespace
}  // namespace zel::translators
