/*
 * Checks the number reader, which takes as much of the front of a text as forms a number, pushes
 * the value on a NumberStack and returns how many characters it used. A refused text gives nullopt
 * and leaves the stack empty. The tables go through the parse helper, while the tests of stack
 * clearing and length limits call num_parse directly.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "sheet/number_parse.h"

namespace zel {
namespace {

struct Parsed {
    std::optional<std::size_t> used;
    double value = 0;
};

// Checks the stack on each call as well: exactly one value after success, none after a refusal.
Parsed parse(std::string_view text) {
    NumberStack s;
    Parsed p;
    p.used = num_parse(text, s);
    if (p.used) {
        EXPECT_EQ(s.depth(), 1);
        p.value = s.pop_double();
    } else {
        EXPECT_EQ(s.depth(), 0);
    }
    return p;
}

TEST(NumParse, AcceptedTexts) {
    struct Case { const char* text; std::size_t used; double value; };
    // Reading stops at the first character that does not fit, without failing: "1.2.3" uses 3
    // characters and gives 1.2. Leading blanks are counted but trailing ones are not. An exponent
    // without digits is used up and has no effect, so "1E+" counts 3 and gives 1. A percent sign
    // ends the number, so "5%E2" is 0.05.
    const Case cases[] = {
        {"1.5E+2", 6, 150.0},   {"$12", 3, 12.0},      {"-.5", 3, -0.5},       {"12%", 3, 0.12},
        {"1E", 2, 1.0},         {"1E+", 3, 1.0},       {"1.2.3", 3, 1.2},      {"  7", 3, 7.0},
        {"+5", 2, 5.0},         {"$-3", 3, -3.0},      {"5.", 2, 5.0},         {"0.1", 3, 0.1},
        {"1E99", 4, 1e99},      {"1e-99", 5, 1e-99},   {"1E0099", 6, 1e99},    {"2.5e-3", 6, 0.0025},
        {"12abc", 2, 12.0},     {"5%E2", 2, 0.05},     {".001%", 5, 0.00001},  {"3 ", 1, 3.0},
        {"-0", 2, 0.0},         {"007", 3, 7.0},       {"1E-5", 4, 1e-5},      {"12.5e1", 6, 125.0},
        {"3.14159265358979", 16, 3.14159265358979},
        {"12345678901234567890", 20, 12345678901234567890.0},
        {"123456789012345678901234567890", 30, 123456789012345678901234567890.0},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.text);
        ASSERT_TRUE(p.used.has_value()) << c.text;
        EXPECT_EQ(*p.used, c.used) << c.text;
        EXPECT_EQ(p.value, c.value) << c.text;
    }
    // A minus zero is zero.
    EXPECT_FALSE(std::signbit(parse("-0").value));
}

TEST(NumParse, RefusedTexts) {
    // Order matters: "$-3" is read, but "-$3" is not. An exponent beyond 99 refuses the whole text
    // instead of stopping before the E.
    for (const char* text : {"", " ", ".", "E5", "e5", "$", "-", "+", "-$3", "$ 12", "..5", "%", "1E100", "1E-100",
                             "1E99999999999", "-.E2", "abc"}) {
        EXPECT_FALSE(parse(text).used.has_value()) << text;
    }
}

TEST(NumParse, EmptiesTheStackFirst) {
    NumberStack s;
    s.push_double(1);
    s.push_double(2);
    ASSERT_TRUE(num_parse("42", s));
    EXPECT_EQ(s.depth(), 1);
    EXPECT_EQ(s.pop_double(), 42.0);
    s.push_double(1);
    // A refusal also clears the stack, so a caller's earlier values do not survive it.
    EXPECT_FALSE(num_parse("x", s));
    EXPECT_EQ(s.depth(), 0);
}

TEST(NumParse, LargeScalesGiveErrNotATrap) {
    // 400 digits overflow the working value, and so does 10^321 as a divisor.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(parse(std::string(400, '9')).value), kErrBits);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(parse("0." + std::string(320, '0') + "1").value), kErrBits);
    // All 5002 characters are used, the "0." and 5000 zeros; only the count is checked here.
    EXPECT_EQ(*parse("0." + std::string(5000, '0')).used, 5002U);
}

TEST(NumParse, NeverReadsPastTheLength) {
    // The text sits at the very end of its own allocation with no NUL after
    // it; AddressSanitizer reports any read beyond.
    for (const char* text : {"1", "12", "1.", "1E", "1E+", "1E-9", "$", "-", " ", "5%", "1.2.", "99e9"}) {
        const std::size_t n = std::strlen(text);
        // Exactly n bytes, because a string literal would have a NUL behind it that could hide a
        // read too far.
        auto buf = std::make_unique<char[]>(n);
        std::memcpy(buf.get(), text, n);
        NumberStack s;
        const auto used = num_parse(buf.get(), n, s);
        if (used) { EXPECT_LE(*used, n) << text; }
    }
    NumberStack s;
    const char text[] = "12345";
    // The length decides, not the NUL: three characters of "12345" give 123.
    ASSERT_EQ(num_parse(text, 3, s), 3U);
    EXPECT_EQ(s.pop_double(), 123.0);
    EXPECT_FALSE(num_parse(text, 0, s));
    // With length 0 a null pointer is allowed and is refused like any empty text.
    EXPECT_FALSE(num_parse(nullptr, 0, s));
}

}  // namespace
}  // namespace zel
