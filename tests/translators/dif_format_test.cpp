/*
 * Checks DIF text handling from the bottom up: bytes into lines, lines into unquoted text, topics,
 * pairs, numbers and items, and last the bytes a writer puts out. lines_of() feeds the line tests
 * from memory, and the other tests call the functions directly. Many cases are malformed text,
 * which still has a defined result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/number.h"
#include "translators/dif_format.h"

namespace zel::translators {
namespace {

// Reads the text to its end. When cuts is given it gets one flag per line, taken right after
// next(), because cut() speaks of the line just returned.
std::vector<std::string> lines_of(std::string_view text, std::vector<bool>* cuts = nullptr) {
    SpanInput in(text);
    ByteReader r(in);
    DifLineReader lines(r);
    std::vector<std::string> out;
    std::string l;
    while (lines.next(l)) {
        out.push_back(l);
        if (cuts) cuts->push_back(lines.cut());
    }
    // The last next(), which finds no line, must not raise the count.
    EXPECT_EQ(lines.lines_read(), out.size());
    return out;
}

using Lines = std::vector<std::string>;

TEST(DifLines, LineEndsCarriageReturnsAndCtrlZ) {
    EXPECT_EQ(lines_of("a\nb\r\nc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(lines_of("a\rb\n"), (Lines{"a\rb"}));              // a lone CR is a character
    EXPECT_EQ(lines_of("a\n\nb\n"), (Lines{"a", "", "b"}));
    // The literal is split after \x1A because the c would otherwise be read as a further hex
    // digit. The b before the Ctrl-Z is still a line, though it has no line end.
    EXPECT_EQ(lines_of("a\nb\x1A" "c\nd\n"), (Lines{"a", "b"}));  // Ctrl-Z ends the file
    EXPECT_EQ(lines_of(""), Lines{});
}

TEST(DifLines, ALineOfAnyLengthIsOneLine) {
    const std::string l300(300, 'w');
    EXPECT_EQ(lines_of(l300 + "\r\nnext\n"), (Lines{l300, "next"}));
    // Of a very long line the start is kept; the rest is read and dropped,
    // up to its end or a Ctrl-Z within it.
    const std::string huge(DifLineReader::kLineKept + 1000, 'h');
    std::vector<bool> cuts;
    EXPECT_EQ(lines_of(huge + "\nz\n", &cuts), (Lines{huge.substr(0, DifLineReader::kLineKept), "z"}));
    EXPECT_EQ(cuts, (std::vector<bool>{true, false}));
    EXPECT_EQ(lines_of(huge + "\x1A" "z\n"), (Lines{huge.substr(0, DifLineReader::kLineKept)}));
}

TEST(DifText, UnquoteTopicsAndPairs) {
    EXPECT_EQ(dif_unquote("\"abc\"def"), "abc");
    EXPECT_EQ(dif_unquote("\"\""), "");
    EXPECT_EQ(dif_unquote("\"open"), "\"open");
    EXPECT_EQ(dif_unquote("plain \"q\""), "plain \"q\"");
    // A doubled quote inside the quotes is one quote.
    EXPECT_EQ(dif_unquote("\"says \"\"hi\"\"\""), "says \"hi\"");
    // An opening quote, one doubled quote and a closing quote, so a single quote remains.
    EXPECT_EQ(dif_unquote("\"\"\"\""), "\"");
    EXPECT_EQ(dif_unquote("\"a\"\"b"), "\"a\"\"b");   // still no closing quote: the whole line
    EXPECT_EQ(dif_unquote("\"a\"\"b", true), "a\"b");   // ... unless the line was cut before it

    EXPECT_EQ(dif_topic("\"VECTORS\""), DifTopic::Vectors);
    EXPECT_EQ(dif_topic("TUPLES"), DifTopic::Tuples);
    EXPECT_EQ(dif_topic("data"), DifTopic::Unknown);   // exact case

    DifPair p = dif_pair("  -1 , 12");
    EXPECT_EQ(p.status, DifPair::Ok);
    EXPECT_EQ(p.first, -1);
    // The second part stays text, so the caller decides how to read it, for example as 1.5E+3.
    EXPECT_EQ(p.second, "12");
    EXPECT_EQ(dif_pair("x,1").status, DifPair::NotNumeric);
    EXPECT_EQ(dif_pair("0 1").status, DifPair::NoComma);
    // Too large for an int: held at the largest value instead of wrapping.
    EXPECT_EQ(dif_pair("99999999999999999999,0").first, 2147483647);
}

TEST(DifText, NumbersAndItems) {
    EXPECT_EQ(dif_number("1.5E+3"), 1500);
    EXPECT_EQ(dif_number("1.5e+3"), 1500);
    EXPECT_EQ(dif_number("-2.25"), -2.25);
    EXPECT_EQ(dif_number(".5"), 0.5);
    // The leading number counts and the rest is dropped. In the same way 0x10 below gives the 0
    // before the x.
    EXPECT_EQ(dif_number("12abc"), 12);
    EXPECT_EQ(dif_number("abc"), 0);          // no number: 0
    EXPECT_EQ(dif_number(""), 0);
    EXPECT_EQ(dif_number("inf"), 0);
    EXPECT_EQ(dif_number("0x10"), 0);
    EXPECT_EQ(WorkingValue::from_double(dif_number("1e999")).special(), Special::Err);   // too large for a double

    EXPECT_EQ(dif_item(-1, "BOT"), DifItem::BeginTuple);
    EXPECT_EQ(dif_item(-1, "EOD"), DifItem::EndOfData);
    EXPECT_EQ(dif_item(-1, "XYZ"), DifItem::Ignored);
    EXPECT_EQ(dif_item(0, "V"), DifItem::Number);
    EXPECT_EQ(dif_item(0, "NA"), DifItem::Na);
    EXPECT_EQ(dif_item(0, "ERROR"), DifItem::Err);
    EXPECT_EQ(dif_item(0, "TRUE"), DifItem::NoValue);
    // For a string the second line is the text itself, so V has no special meaning here.
    EXPECT_EQ(dif_item(1, "V"), DifItem::String);
    EXPECT_EQ(dif_item(2, "V"), DifItem::Ignored);
}

TEST(DifWriter, ItemsAsLinesWithCarriageReturns) {
    VectorSink out;
    DifWriter w(out);
    w.header(2, 3);
    w.begin_tuple();
    w.integer(-7);
    w.number(1.5);
    w.number(WorkingValue::err().to_double());
    w.number(WorkingValue::na().to_double());
    w.label("say \"hi\"");
    w.empty_cell();
    w.end();
    std::string text(out.bytes.begin(), out.bytes.end());
    // ERR and NA are written as 0 with a word in place of V. The 174 bytes of items are followed
    // by 127 zero bytes, 301 in all, so the tail does not round the file up to a multiple of 128.
    const std::string expect =
        "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,2\r\n\"\"\r\nTUPLES\r\n0,3\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n"
        "-1,0\r\nBOT\r\n0,-7\r\nV\r\n0,1.500000000000000e+00\r\nV\r\n0,0\r\nERROR\r\n0,0\r\nNA\r\n"
        "1,0\r\n\"say \"\"hi\"\"\"\r\n1,0\r\n\"\"\r\n-1,0\r\nEOD\r\n" +
        std::string(127, '\0');
    EXPECT_EQ(text, expect);
}

}  // namespace
}  // namespace zel::translators
