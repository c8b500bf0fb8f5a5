#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "base/ascii.h"

namespace zel {

namespace {

constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";

}  // namespace

// Every byte value, as a byte and as a (possibly negative) char: only the 52
// letters change case, and only they and the ten digits belong to a class.
// Bytes above 127 (accented letters in any code page) stay as they are.
TEST(Ascii, EveryByteFoldsOnlyTheAsciiLetters) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const auto byte = static_cast<std::uint8_t>(b);
        const auto ch = static_cast<char>(b);
        const std::size_t lower_at = kLower.find(ch), upper_at = kUpper.find(ch);
        const bool lower = b < 128 && lower_at != std::string_view::npos;
        const bool upper = b < 128 && upper_at != std::string_view::npos;
        const std::uint8_t want_upper = lower ? static_cast<std::uint8_t>(kUpper[lower_at]) : byte;
        const std::uint8_t want_lower = upper ? static_cast<std::uint8_t>(kLower[upper_at]) : byte;

        EXPECT_EQ(ascii_upper(byte), want_upper);
        EXPECT_EQ(ascii_lower(byte), want_lower);
        EXPECT_EQ(ascii_upper(ch), static_cast<char>(want_upper));
        EXPECT_EQ(ascii_lower(ch), static_cast<char>(want_lower));
        EXPECT_EQ(is_ascii_letter(ch), lower || upper);
        EXPECT_EQ(is_ascii_letter(byte), lower || upper);
        EXPECT_EQ(is_ascii_digit(ch), b < 128 && kDigits.find(ch) != std::string_view::npos);
        if (lower || upper) {
            EXPECT_EQ(ascii_letter_index(ch), static_cast<int>(lower ? lower_at : upper_at));
        }
    }
}

TEST(Ascii, KeyCodesBeyondABytePassUnchanged) {
    // Key codes above 255 whose low byte is a letter are no letters.
    for (const int k : {-1, 256, 256 + 'a', 0x161, 0xFF41, 1000}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ascii_upper(k), k);
        EXPECT_EQ(ascii_lower(k), k);
        EXPECT_FALSE(is_ascii_letter(k));
        EXPECT_FALSE(is_ascii_digit(k));
    }
    EXPECT_EQ(ascii_upper('x' + 0), 'X');
}

TEST(Ascii, EqualIgnoringCase) {
    struct Case {
        std::string_view a, b;
        bool equal;
    };
    const Case cases[] = {
        {"", "", true},
        {"SALES", "sales", true},
        {"Q1_total", "q1_TOTAL", true},
        {"abc", "abcd", false},
        {"a1", "a2", false},
        {"@", "`", false},           // 0x40 and 0x60 differ by the case bit, yet are no letters
        {"[", "{", false},
        {"\xC9t\xC9", "\xE9T\xE9", false},  // accented letters above 127 keep their case
        {"\xE9t\xE9", "\xE9T\xE9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.a << "\" \"" << c.b << '"');
        EXPECT_EQ(ascii_equal_ignoring_case(c.a, c.b), c.equal);
        EXPECT_EQ(ascii_equal_ignoring_case(c.b, c.a), c.equal);
    }
}

}  // namespace zel
