/*
 * Checks how numbers, ERR, NA and labels become display text for a format byte and a column width.
 * Most tests run tables through format_number: one sweeps the widths 1 to 12, another holds single
 * edge cases, and a brute-force loop feeds extreme bit patterns to all 256 format bytes. The stack
 * overload is checked for what it removes as well as for its text. The remaining tests cover the
 * byte itself, that is its decoding, its fallback to a default and its short form, and the placing
 * of labels by their prefix character.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <string>

#include "sheet/display_format.h"

namespace zel {
namespace {

// Format bytes used below.
constexpr std::uint8_t F0 = 0x00, F1 = 0x01, F2 = 0x02, F15 = 0x0F, S0 = 0x10, S2 = 0x12, S15 = 0x1F;
// Bits 4 to 6 pick the group and the low four bits give the decimals: C2 is 0x22, group 2
// (Currency) with 2 decimals.
constexpr std::uint8_t C0 = 0x20, C2 = 0x22, P0 = 0x30, P1 = 0x31, P2 = 0x32, K0 = 0x40, K2 = 0x42, K3 = 0x43;
// In group 7 the low four bits pick a special format instead of a number of decimals.
constexpr std::uint8_t PM = 0x70, G = 0x71, D1 = 0x72, D2 = 0x73, D3 = 0x74, T = 0x75;

// Every width from 1 to 12 for one value and format.
struct Sweep {
    double value;
    std::uint8_t format;
    // Each row needs all twelve entries, since a missing one would be a null pointer that the
    // comparison with a string cannot take.
    std::array<const char*, 12> text;  // widths 1 .. 12
};

// A number keeps one blank column at its right, which only a percent sign or a closing parenthesis
// may fill. So 4567.5 with two decimals is 7 characters and first fits at width 8, while "45.7%"
// already fits at 5. The +/- signs take no blank column either. A value that does not fit turns
// the whole field into asterisks, except that General first gives up decimals or goes over to
// scientific form.
const Sweep kSweeps[] = {
    // General: the 16.16 estimate of decimals, cut (not rounded) to the width, scientific fallback.
    {1.0 / 3, G, {"*", "0 ", "0. ", "0.3 ", "0.33 ", "0.333 ", "0.3333 ", "0.33333 ", "0.333333 ", "0.3333333 ", "0.33333333 ", "0.333333333 "}},
    {2.0 / 3, G, {"*", "0 ", "0. ", "0.6 ", "0.66 ", "0.666 ", "0.6666 ", "0.66666 ", "0.666666 ", "0.6666666 ", "0.66666666 ", "0.666666666 "}},
    {-1.0 / 3, G, {"*", "**", "-0 ", "-0. ", "-0.3 ", "-0.33 ", "-0.333 ", "-0.3333 ", "-0.33333 ", "-0.333333 ", "-0.3333333 ", "-0.33333333 "}},
    {100000.0, G, {"*", "**", "***", "****", "*****", "******", "100000 ", " 100000 ", "  100000 ", "   100000 ", "    100000 ", "     100000 "}},
    {987654321098.0, G, {"*", "**", "***", "****", "*****", "******", " 1E+12 ", "  1E+12 ", " 9.9E+11 ", " 9.88E+11 ", " 9.877E+11 ", " 9.8765E+11 "}},
    {1e-20, G, {"*", "**", "***", "****", "*****", "******", " 1E-20 ", "  1E-20 ", " 1.0E-20 ", " 1.00E-20 ", " 1.000E-20 ", " 1.0000E-20 "}},
    {54321.0, G, {"*", "**", "***", "****", "*****", "54321 ", " 54321 ", "  54321 ", "   54321 ", "    54321 ", "     54321 ", "      54321 "}},
    {1234.5678, G, {"*", "**", "***", "****", "1234 ", "1234. ", "1234.5 ", "1234.56 ", "1234.567 ", "1234.5678 ", " 1234.5678 ", "  1234.5678 "}},
    {123456789.5, G, {"*", "**", "***", "****", "*****", "******", " 1E+08 ", "  1E+08 ", " 1.2E+08 ", "123456789 ", "123456789. ", "123456789.5 "}},
    {3.0, G, {"*", "3 ", " 3 ", "  3 ", "   3 ", "    3 ", "     3 ", "      3 ", "       3 ", "        3 ", "         3 ", "          3 "}},
    // Fixed, Scientific, Currency, comma, Percent.
    {4567.5, F2, {"*", "**", "***", "****", "*****", "******", "*******", "4567.50 ", " 4567.50 ", "  4567.50 ", "   4567.50 ", "    4567.50 "}},
    {-12.345, F1, {"*", "**", "***", "****", "*****", "-12.3 ", " -12.3 ", "  -12.3 ", "   -12.3 ", "    -12.3 ", "     -12.3 ", "      -12.3 "}},
    {-0.00567, S2, {"*", "**", "***", "****", "*****", "******", "*******", "********", "*********", "-5.67E-03 ", " -5.67E-03 ", "  -5.67E-03 "}},
    {-4567.5, C2, {"*", "**", "***", "****", "*****", "******", "*******", "********", "*********", "**********", "($4,567.50)", " ($4,567.50)"}},
    {1234.5, C0, {"*", "**", "***", "****", "*****", "******", "$1,235 ", " $1,235 ", "  $1,235 ", "   $1,235 ", "    $1,235 ", "     $1,235 "}},
    {-1234567.0, K0, {"*", "**", "***", "****", "*****", "******", "*******", "********", "*********", "**********", "(1,234,567)", " (1,234,567)"}},
    {0.4567, P1, {"*", "**", "***", "****", "45.7%", " 45.7%", "  45.7%", "   45.7%", "    45.7%", "     45.7%", "      45.7%", "       45.7%"}},
    // +/- is left-aligned.
    {5.0, PM, {"*", "**", "***", "****", "+++++", "+++++ ", "+++++  ", "+++++   ", "+++++    ", "+++++     ", "+++++      ", "+++++       "}},
    {-3.0, PM, {"*", "**", "---", "--- ", "---  ", "---   ", "---    ", "---     ", "---      ", "---       ", "---        ", "---         "}},
    // Dates.
    {31046.0, D1, {"*", "**", "***", "****", "*****", "******", "*******", "********", "*********", "30-Dec-84 ", " 30-Dec-84 ", "  30-Dec-84 "}},
    {36891.0, D1, {"*", "**", "***", "****", "*****", "******", "*******", "********", "*********", "**********", "***********", "01-Jan-2001 "}},
    {31046.0, D2, {"*", "**", "***", "****", "*****", "******", "30-Dec ", " 30-Dec ", "  30-Dec ", "   30-Dec ", "    30-Dec ", "     30-Dec "}},
    {31046.0, D3, {"*", "**", "***", "****", "*****", "******", "Dec-84 ", " Dec-84 ", "  Dec-84 ", "   Dec-84 ", "    Dec-84 ", "     Dec-84 "}},
    {73049.0, D3, {"*", "**", "***", "****", "*****", "******", "*******", "********", "Dec-2099 ", " Dec-2099 ", "  Dec-2099 ", "   Dec-2099 "}},
    // Text shows a number in General.
    {2.5, T, {"*", "2 ", "2. ", "2.5 ", " 2.5 ", "  2.5 ", "   2.5 ", "    2.5 ", "     2.5 ", "      2.5 ", "       2.5 ", "        2.5 "}},
};

TEST(DisplayFormat, EveryWidthFromOneToTwelve) {
    for (const Sweep& s : kSweeps) {
        for (int w = 1; w <= 12; ++w) {
            // The format is cast to int because a uint8_t would print as a character, and std::dec
            // is needed before the width because std::hex stays set on the stream.
            EXPECT_EQ(format_number(s.value, s.format, w), s.text[static_cast<std::size_t>(w - 1)])
                << s.value << " format 0x" << std::hex << int(s.format) << std::dec << " width " << w;
        }
    }
}

struct Case {
    double value;
    std::uint8_t format;
    // Width 0 means no field: the text comes without padding or the blank column, and a value that
    // cannot be shown gives eight asterisks.
    int width;
    const char* text;
};

const Case kCases[] = {
    // Fixed: small integers, rounding half away from zero, no sign on zero, 2^64 limit.
    {4567.5, F2, 9, " 4567.50 "},   {0.001, F2, 9, "    0.00 "},  {-0.001, F2, 9, "    0.00 "},
    {0.0, F2, 9, "    0.00 "},      {2.5, F0, 9, "       3 "},  {-2.5, F0, 9, "      -3 "},
    {0.125, F2, 0, "0.13"},         {1.005, F2, 0, "1.01"},       {-12.345, F2, 0, "-12.35"},
    {0.05, F1, 0, "0.1"},           {0.004, F2, 0, "0.00"},       {-32767.0, F2, 0, "-32767.00"},
    {32768.0, F0, 0, "32768"},      {0.1, F15, 0, "0.100000000000000"},
    {1.8e19, F0, 0, "18000000000000002048"}, {1.9e19, F0, 0, "********"}, {123456.7, F15, 12, "************"},
    // Scientific.
    {0.0, S2, 0, "0.00E+00"},       {9.999, S2, 0, "1.00E+01"},   {-9.999, S2, 0, "-1.00E+01"},
    {12345.0, S0, 0, "1E+04"},      {9.5, S0, 0, "1E+01"},        {123456.0, S2, 9, "1.23E+05 "},
    {1e99, S0, 0, "1E+99"},         {1e-99, S0, 0, "1E-99"},      {9.99e99, S0, 0, "********"},
    {1e100, S2, 10, "**********"},  {1e-100, S0, 7, "*******"},   {3.14159, S15, 0, "3.141590000000000E+00"},
    {1.5e-7, S2, 0, "1.50E-07"},
    // Currency and comma.
    {-4567.5, K2, 10, "(4,567.50)"}, {-4567.5, K2, 9, "*********"}, {-4567.5, C0, 9, " ($4,568)"},
    {1234567.891, K2, 0, "1,234,567.89"}, {999.0, K0, 5, " 999 "}, {1000.0, K0, 0, "1,000"},
    {0.5, K2, 0, "0.50"},           {-0.001, K2, 0, "(0.00)"},    {-1234.5, K3, 0, "(1,234.500)"},
    {0.0, C0, 3, "$0 "},            {-0.001, C0, 0, "($0)"},      {999.999, C2, 0, "$1,000.00"},
    // Percent.
    {0.4567, P1, 9, "    45.7%"},   {0.5, P0, 3, "50%"},          {-0.25, P0, 0, "-25%"},
    {1.0, P2, 0, "100.00%"},        {0.125, P2, 0, "12.50%"},     {1e17, P2, 0, "********"},
    // +/-: truncation toward zero, at most 80 signs.
    {3.0, PM, 9, "+++      "},      {-2.0, PM, 9, "--       "},   {0.0, PM, 9, ".        "},
    {0.9, PM, 1, "."},              {-0.9, PM, 0, "."},           {std::nextafter(3.0, 0.0), PM, 0, "+++"},
    {81.0, PM, 0, "********"},      {65536.0, PM, 4, "****"},     {-40000.0, PM, 4, "****"},
    // Magnitudes of 32768 to 65535 are too many signs, not a 16-bit word's
    // other sign: 65535 is no single "-", nor -65500 thirty-six "+".
    {65535.0, PM, 0, "********"},   {-65535.0, PM, 3, "***"},     {-65500.0, PM, 0, "********"},
    {-80.0, PM, 0, "--------------------------------------------------------------------------------"},
    // Dates.
    {1.0, D1, 10, "01-Jan-00 "},    {60.0, D1, 0, "29-Feb-00"},   {61.0, D1, 0, "01-Mar-00"},
    {36584.0, D1, 0, "28-Feb-2000"}, {36585.0, D1, 0, "01-Mar-2000"}, {73049.0, D1, 0, "31-Dec-2099"},
    {73050.0, D1, 12, "************"}, {-1.0, D1, 12, "************"}, {0.0, D1, 0, "00-Jan-00"},
    {0.5, D1, 0, "00-Jan-00"},      {31046.7, D1, 0, "30-Dec-84"}, {1.0, D2, 0, "01-Jan"}, {73049.0, D2, 0, "31-Dec"},
    {1.0, D3, 0, "Jan-00"},         {36891.0, D3, 0, "Jan-2001"}, {1e10, D3, 0, "********"},
    // General without a field: 15 characters before the fallback with 7 decimals.
    {1.0 / 3, G, 0, "0.3333333333"}, {2.0 / 3, G, 0, "0.6666666667"}, {1e-20, G, 0, "1.0000000E-20"},
    {987654321098.0, G, 0, "987654321098"}, {1e15 + 0.5, G, 0, "1.0000000E+15"}, {-0.000123456, G, 0, "-0.000123456"},
    {1e100, G, 0, "********"},      {-7.0, G, 0, "-7"},
    // Groups 5 and 6, unused special formats and the default byte show General.
    {1.0 / 3, 0x50, 9, "0.333333 "}, {1234.5678, 0x6F, 7, "1234.5 "}, {1.0 / 3, 0x76, 0, "0.3333333333"},
    {2.5, 0x7E, 5, " 2.5 "},       {1.0 / 3, 0x7F, 5, "0.33 "},
    // The protection bit is ignored.
    {0.5, 0xF1, 5, " 0.5 "},       {2.0, 0x82, 6, " 2.00 "},
};

TEST(DisplayFormat, Cases) {
    // The table mixes fields and bare texts, so a failure message needs the width as well as the
    // value and format.
    for (const Case& c : kCases) {
        EXPECT_EQ(format_number(c.value, c.format, c.width), c.text)
            << c.value << " format 0x" << std::hex << int(c.format) << std::dec << " width " << c.width;
    }
}

TEST(DisplayFormat, ErrAndNaInEveryFormat) {
    // ERR and NA look the same in each of these formats, with no dollar sign, percent sign or
    // decimals. They keep the blank column too, so ERR needs width 4 and NA width 3; one less
    // gives asterisks.
    for (std::uint8_t f : {F2, S2, C2, P2, K2, PM, G, D1, D2, D3, T}) {
        EXPECT_EQ(format_number(WorkingValue::err(), f, 0), "ERR");
        EXPECT_EQ(format_number(WorkingValue::err(), f, 4), "ERR ");
        EXPECT_EQ(format_number(WorkingValue::err(), f, 3), "***");
        EXPECT_EQ(format_number(WorkingValue::na(), f, 0), "NA");
        EXPECT_EQ(format_number(WorkingValue::na(), f, 9), "      NA ");
        EXPECT_EQ(format_number(WorkingValue::na(), f, 2), "**");
    }
    // Any all-ones exponent pattern, as a double from a file.
    EXPECT_EQ(format_number(std::bit_cast<double>(0x7FF8000000000001ULL), G, 5), " ERR ");
    // Two blanks, NA and the blank column make up the 5 characters.
    EXPECT_EQ(format_number(std::bit_cast<double>(0xFFFFFFFFFFFFFFFFULL), G, 5), "  NA ");
}

TEST(DisplayFormat, PopsTheStack) {
    NumberStack s;
    s.push_double(1.5);
    s.push_double(0.4567);
    // 0.4567 is 45.67 percent, shown as 45.7 with one decimal. The call takes just this value,
    // leaving 1.5 on the stack.
    EXPECT_EQ(format_number(s, P1, 0), "45.7%");
    EXPECT_EQ(s.depth(), 1);
    s.push_range(0, 0, 1, 1);
    // A range is no number, so it shows as ERR, but it is still popped. The next line proves this
    // by finding 1.5 on top.
    EXPECT_EQ(format_number(s, G, 0), "ERR");
    EXPECT_EQ(format_number(s, F2, 7), "  1.50 ");
    EXPECT_EQ(s.depth(), 0);
    // A working value with more bits than a double is shown as it stands.
    s.push_double(1);
    s.push_double(3);
    s.div();
    // The quotient goes straight from the stack to the formatter, without passing through a
    // double.
    EXPECT_EQ(format_number(s, F15, 0), "0.333333333333333");
}

TEST(DisplayFormat, AnyBitPatternInAnyFormatAndWidth) {
    // Subnormals, NaN patterns, extremes: no trap, and a field is always
    // exactly its width.
    const std::uint64_t patterns[] = {0, 1ULL << 63, 1, 0x800FFFFFFFFFFFFFULL, 0x7FF0000000000001ULL,
                                      0xFFF8000000000000ULL, 0x7FEFFFFFFFFFFFFFULL, 0xFFEFFFFFFFFFFFFFULL,
                                      0x0010000000000000ULL, 0x3FEFFFFFFFFFFFFFULL, 0xC0F0000000000000ULL,
                                      0x43F0000000000000ULL, 0xC3EFFFFFFFFFFFFFULL, 0x40F1D5A000000000ULL};
    for (std::uint64_t p : patterns) {
        // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not
        // end.
        for (int f = 0; f < 256; ++f) {
            for (int w = 0; w <= 13; ++w) {
                const std::string text = format_number(std::bit_cast<double>(p), static_cast<std::uint8_t>(f), w);
                // Without a field there is no length to compare, so the text must only be
                // non-empty. ASSERT ends the test at the first failure, which matters with 14 *
                // 256 * 14 = 50176 combinations.
                if (w > 0) { ASSERT_EQ(static_cast<int>(text.size()), w) << std::hex << p << " " << f << " " << w; }
                else ASSERT_FALSE(text.empty());
            }
        }
    }
    // A negative width is handled like 0, as no field.
    EXPECT_EQ(format_number(1.0, G, -5), "1");
    EXPECT_EQ(format_number(80.0, PM, 0), std::string(80, '+'));
    // Exactly 80 signs fill a field of 80, which confirms both the limit on signs and that no
    // column is kept blank.
    EXPECT_EQ(format_number(-80.0, PM, 80), std::string(80, '-'));
}

TEST(DisplayFormat, DecodeAndResolve) {
    EXPECT_EQ(decode_format(0x02), (FormatSpec{FormatKind::Fixed, 2}));
    // 0x9F is 0x1F with the top bit set. That bit is dropped, leaving group 1 with 15 decimals.
    EXPECT_EQ(decode_format(0x9F), (FormatSpec{FormatKind::Scientific, 15}));
    EXPECT_EQ(decode_format(0x27), (FormatSpec{FormatKind::Currency, 7}));
    EXPECT_EQ(decode_format(0x33), (FormatSpec{FormatKind::Percent, 3}));
    EXPECT_EQ(decode_format(0x40), (FormatSpec{FormatKind::Comma, 0}));
    // For groups 5 and 6 only the kind is compared, so these checks do not fix what the decimals
    // hold.
    EXPECT_EQ(decode_format(0x55).kind, FormatKind::General);
    EXPECT_EQ(decode_format(0x6A).kind, FormatKind::General);
    // Indexed by the low four bits of a group 7 byte. Codes 1 and 6 to 15 all decode to General,
    // so an unassigned code still has a usable display.
    const FormatKind specials[16] = {FormatKind::PlusMinus, FormatKind::General, FormatKind::Date1, FormatKind::Date2,
                                     FormatKind::Date3,     FormatKind::Text,    FormatKind::General, FormatKind::General,
                                     FormatKind::General,   FormatKind::General, FormatKind::General, FormatKind::General,
                                     FormatKind::General,   FormatKind::General, FormatKind::General, FormatKind::General};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(decode_format(static_cast<std::uint8_t>(0x70 | i)).kind, specials[i]) << i;

    // The first byte wins unless it is 0x7F, with or without the top bit; then the second byte is
    // used. If that one is 0xFF as well, the result is General, 0x71. A byte that wins comes back
    // unchanged, so 0x82 keeps its top bit.
    EXPECT_EQ(resolve_format(0x02, 0x71), 0x02);
    EXPECT_EQ(resolve_format(0x82, 0x71), 0x82);
    EXPECT_EQ(resolve_format(0xFF, 0x12), 0x12);
    EXPECT_EQ(resolve_format(0x7F, 0x12), 0x12);
    EXPECT_EQ(resolve_format(0xFF, 0xFF), 0x71);
}

TEST(FormatLabel, Prefixes) {
    struct LabelCase { const char* label; int width; const char* placed; };
    // The first character is taken off as the prefix, even when it is no known one: "xyz" gives
    // "yz". A backslash repeats the rest to fill the width exactly, cutting the last copy if
    // needed. A caret centres: two letters in 9 columns get (9 - 2) / 2 = 3 blanks. A double quote
    // aligns right with one column kept free: 9 - 1 - 2 = 6 blanks. No blanks are added after the
    // text, and apart from repeated ones, labels too long for the width are not cut.
    const LabelCase cases[] = {
        {"\\-=", 9, "-=-=-=-=-"}, {"\\*", 3, "***"},       {"\\", 9, ""},          {"\\abc", 2, "ab"},
        {"\\-", 0, ""},           {"^ab", 9, "   ab"},     {"^abc", 9, "   abc"},  {"^abcdefghi", 9, "abcdefghi"},
        {"^abcdefgh", 9, "abcdefgh"}, {"\"ab", 9, "      ab"}, {"\"abcdefgh", 9, "abcdefgh"},
        {"\"abcdefghi", 9, "abcdefghi"}, {"\"abcdefghijk", 9, "abcdefghijk"}, {"'left", 9, "left"},
        {"'a long label running on", 4, "a long label running on"}, {"xyz", 9, "yz"}, {"", 9, ""}, {"'", 9, ""},
    };
    for (const LabelCase& c : cases) EXPECT_EQ(format_label(c.label, c.width), c.placed) << c.label << " " << c.width;
}

TEST(FormatAbbrev, ShortForms) {
    struct AbbrevCase { std::uint8_t format; const char* text; };
    // The blank after the closing parenthesis belongs to the text. Groups 5 and 6 show a question
    // mark with their low four bits in decimal, so 0x5A gives 10, and unassigned group 7 codes
    // show the question mark alone. 0x7F and 0xFF give an empty text, and otherwise the top bit
    // makes no difference.
    const AbbrevCase cases[] = {
        {0x02, "(F2) "}, {0x10, "(S0) "}, {0x22, "(C2) "}, {0x31, "(P1) "}, {0x40, "(,0) "}, {0x0F, "(F15) "},
        {0x5A, "(?10) "}, {0x63, "(?3) "}, {0x70, "(+) "}, {0x71, "(G) "}, {0x72, "(D1) "}, {0x73, "(D2) "},
        {0x74, "(D3) "}, {0x75, "(T) "}, {0x76, "(?) "}, {0x7E, "(?) "}, {0x7F, ""}, {0xFF, ""}, {0x82, "(F2) "},
        {0xF1, "(G) "},
    };
    for (const AbbrevCase& c : cases) EXPECT_EQ(format_abbrev(c.format), c.text) << std::hex << int(c.format);
}

}  // namespace
}  // namespace zel
