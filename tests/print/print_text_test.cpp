// The texts the print engine writes: header and footer lines, the date @
// stands for, and the bytes a setup string sends.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "print/header_line.h"
#include "print/setup_string.h"
#include "support/raised.h"

namespace zel {
namespace {

using testing::error_number;
using testing::error_of;
using testing::kReturned;

std::string at(int x, const std::string& s) { return std::string(static_cast<std::size_t>(x), ' ') + s; }

// Texts at their columns on one line.
std::string placed(std::initializer_list<std::pair<int, std::string>> texts) {
    std::string s;
    for (const auto& [x, text] : texts) {
        s.resize(static_cast<std::size_t>(x), ' ');
        s += text;
    }
    return s;
}

TEST(HeaderLine, PartsArePlacedAtTheLeftMarginTheCentreAndTheRightMargin) {
    const HeaderFields page2{2, "05-Jan-85 ", 4, 76};
    struct Case {
        const char* text;
        std::string line;
    };
    const Case cases[] = {
        {"", ""},
        {"Sales report", at(4, "Sales report")},                    // no bars: the left part only
        {"|Budget|", at(37, "Budget")},                                  // (4 + 76) / 2 - 6 / 2
        {"|centre|right", placed({{37, "centre"}, {71, "right"}})},      // nothing at the left margin
        {"left|#|@", placed({{4, "left"}, {39, "2"}, {66, "05-Jan-85"}})},  // # as 2 places, @ as 10
        {"Page #", at(4, "Page 2")},
        {"a|b|c|d", placed({{4, "a"}, {40, "b"}, {75, "c"}})},            // a fourth part is dropped
        {"||##", at(72, "22")},
    };
    for (const Case& c : cases) EXPECT_EQ(header_line(c.text, page2), c.line) << c.text;
}

TEST(HeaderLine, PartsNeverStartLeftOfTheLineAndStopAtItsEnd) {
    const std::string long_part(300, 'x');
    const HeaderFields narrow{1, "05-Jan-85 ", 0, 10};
    EXPECT_EQ(header_line("||" + std::string(20, 'r'), narrow), std::string(20, 'r'));
    EXPECT_EQ(header_line("|" + std::string(30, 'c'), narrow), std::string(30, 'c'));
    EXPECT_EQ(header_line(long_part, HeaderFields{1, "", 230, 240}).size(), 240u);
    // Page numbers from 100 on take their own length when placed.
    EXPECT_EQ(header_line("||#", HeaderFields{123, "", 4, 76}), at(73, "123"));
}

TEST(HeaderLine, TheDateIsDayMonthAndYearFollowedByABlank) {
    EXPECT_EQ(header_date({1985, 1, 5}), "05-Jan-85 ");
    EXPECT_EQ(header_date({1999, 12, 31}), "31-Dec-99 ");
    // Outside the 1900s the year keeps its four digits, and @ is placed by
    // the date's own length.
    EXPECT_EQ(header_date({2024, 2, 29}), "29-Feb-2024 ");
    EXPECT_EQ(header_line("||@", HeaderFields{1, header_date({2024, 2, 29}), 4, 76}), at(64, "29-Feb-2024"));
}

TEST(SetupString, BackslashCodesSendTheirBytes) {
    struct Case {
        const char* text;
        std::string bytes;
    };
    const Case cases[] = {
        {"", ""},
        {"\\\\027E", "\\027E"},                 // two backslashes: one backslash
        {"\\027E", "\x1b" "E"},                 // one backslash and three digits: the byte
        {"\\300", ","},                         // taken modulo 256
        {"\\000x", std::string("\0x", 2)},
        {"\\027\\038\\\\", "\x1b&\\"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> b = setup_bytes(c.text);
        EXPECT_EQ(std::string(b.begin(), b.end()), c.bytes) << c.text;
    }
}

TEST(SetupString, ABackslashWithoutThreeDigitsIsError36) {
    for (const char* text : {"\\02X", "\\", "\\1", "\\12", "ab\\x27", "\\ 27"})
        EXPECT_EQ(error_of([&] { setup_bytes(text); }), error_number(Error::IllegalSetupCode)) << text;
    EXPECT_EQ(error_of([] { setup_bytes("\\\\"); }), kReturned);
}

}  // namespace
}  // namespace zel
