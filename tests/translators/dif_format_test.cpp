#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/number.h"
#include "translators/dif_format.h"

namespace zel::translators {
namespace {

std::vector<std::string> lines_of(std::string_view text, std::vector<std::size_t> sizes) {
    SpanInput in(text);
    ByteReader r(in);
    DifLineReader lines(r);
    std::vector<std::string> out;
    std::string l;
    for (std::size_t i = 0;; ++i) {
        const std::size_t max = i < sizes.size() ? sizes[i] : DifLineReader::kLongLine;
        if (!lines.next(l, max)) break;
        out.push_back(l);
    }
    EXPECT_EQ(lines.lines_read(), out.size());
    return out;
}

using Lines = std::vector<std::string>;

TEST(DifLines, LineEndsCarriageReturnsAndCtrlZ) {
    EXPECT_EQ(lines_of("a\nb\r\nc", {}), (Lines{"a", "b", "c"}));
    EXPECT_EQ(lines_of("a\rb\n", {}), (Lines{"a\rb"}));              // a lone CR is a character
    EXPECT_EQ(lines_of("a\n\nb\n", {}), (Lines{"a", "", "b"}));
    EXPECT_EQ(lines_of("a\nb\x1A" "c\nd\n", {}), (Lines{"a", "b"}));  // Ctrl-Z ends the file
    EXPECT_EQ(lines_of("", {}), Lines{});
}

TEST(DifLines, ALongerLineIsSplitAndItsRemainderIsTheNextLine) {
    const std::string l39(39, 'x'), l40(40, 'y');
    // Exactly 39 characters fit: no empty line follows, with LF or CR LF.
    EXPECT_EQ(lines_of(l39 + "\n" + "next\n", {39, 39}), (Lines{l39, "next"}));
    EXPECT_EQ(lines_of(l39 + "\r\n" + "next\r\n", {39, 39}), (Lines{l39, "next"}));
    // 40 characters: the 40th comes back as a line of its own.
    EXPECT_EQ(lines_of(l40 + "\nz\n", {39, 255, 255}), (Lines{std::string(39, 'y'), "y", "z"}));
    // A split just before a lone CR keeps the CR as the next line's first character.
    EXPECT_EQ(lines_of(l39 + "\rq\n", {39}), (Lines{l39, "\rq"}));
    const std::string l300(300, 'w');
    EXPECT_EQ(lines_of(l300 + "\n", {255}), (Lines{std::string(255, 'w'), std::string(45, 'w')}));
}

TEST(DifText, UnquoteTopicsAndPairs) {
    EXPECT_EQ(dif_unquote("\"abc\"def"), "abc");
    EXPECT_EQ(dif_unquote("\"\""), "");
    EXPECT_EQ(dif_unquote("\"open"), "\"open");
    EXPECT_EQ(dif_unquote("plain \"q\""), "plain \"q\"");

    EXPECT_EQ(dif_topic("\"VECTORS\""), DifTopic::Vectors);
    EXPECT_EQ(dif_topic("TUPLES"), DifTopic::Tuples);
    EXPECT_EQ(dif_topic("data"), DifTopic::Unknown);   // exact case

    DifPair p = dif_pair("  -1 , 12");
    EXPECT_EQ(p.status, DifPair::Ok);
    EXPECT_EQ(p.first, -1);
    EXPECT_EQ(p.second, "12");
    EXPECT_EQ(dif_pair("x,1").status, DifPair::NotNumeric);
    EXPECT_EQ(dif_pair("0 1").status, DifPair::NoComma);
    EXPECT_EQ(dif_pair("99999999999999999999,0").first, 2147483647);
}

TEST(DifText, NumbersAndItems) {
    EXPECT_EQ(dif_number("1.5E+3"), 1500);
    EXPECT_EQ(dif_number("1.5e+3"), 1500);
    EXPECT_EQ(dif_number("-2.25"), -2.25);
    EXPECT_EQ(dif_number(".5"), 0.5);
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
    const std::string expect =
        "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,2\r\n\"\"\r\nTUPLES\r\n0,3\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n"
        "-1,0\r\nBOT\r\n0,-7\r\nV\r\n0,1.500000000000000e+00\r\nV\r\n0,0\r\nERROR\r\n0,0\r\nNA\r\n"
        "1,0\r\n\"say \"hi\"\"\r\n1,0\r\n\"\"\r\n-1,0\r\nEOD\r\n" +
        std::string(127, '\0');
    EXPECT_EQ(text, expect);
}

}  // namespace
}  // namespace zel::translators
