#include "sheet/number_entry_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <random>
#include <string>

#include "sheet/display_format.h"
#include "sheet/number_parse.h"

namespace zel {
namespace {

// The bits the number reader gives for the whole of `text`, or nothing
// when it does not read all of it.
std::optional<std::uint64_t> read_back(const std::string& text) {
    NumberStack s;
    const auto used = num_parse(text, s);
    if (!used || *used != text.size()) return std::nullopt;
    return s.pop_bits();
}

std::uint64_t bits_of(double x) { return WorkingValue::from_double(x).to_bits(); }

// Significant digits of a text: the mantissa's digits without the
// leading and trailing zeros.
int significant_digits(const std::string& text) {
    std::string digits;
    for (char c : text.substr(0, text.find('E')))
        if (c >= '0' && c <= '9') digits += c;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    const std::size_t last = digits.find_last_not_of('0');
    return static_cast<int>(last - first + 1);
}

std::string zeros(int n) { return std::string(static_cast<std::size_t>(n), '0'); }

TEST(NumberEntryText, GeneralWhereItReadsBackMoreDigitsWhereNot) {
    const struct {
        double value;
        std::string text;
    } cases[] = {
        {0.5, "0.5"},
        {0.1, "0.1"},
        {-2.25, "-2.25"},
        {1e20, "1.0000000E+20"},  // General's own text reads back
        {123456789.123, "123456789.123"},
        {1.23456789012345, "1.23456789012345"},  // General: 1.2345678901
        {0.1234567890123, "0.1234567890123"},    // General: 0.123456789
        {123456789012345.0, "123456789012345"},  // General: 1.2345679E+14
        {9007199254740994.0, "9007199254740994"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.5e-7, "0.00000015"},
        {-1.23456789012345e-20, "-1.23456789012345E-20"},
        {1.2345678901234567e50, "1.2345678901234567E+50"},
        {1e-150, "0." + zeros(50) + "1E-99"},  // beyond the reader's exponents
        {1e-300, "0." + zeros(200) + "1E-99"},
        {1e300, "1" + zeros(201) + "E+99"},
        {-2.5e120, "-25" + zeros(20) + "E+99"},
        {0.0, "0"},
        {-0.0, "0"},    // works as zero everywhere
        {5e-324, "0"},  // below the smallest normal double: zero too
    };
    for (const auto& c : cases) {
        const std::optional<std::string> t = exact_number_text(c.value);
        ASSERT_TRUE(t.has_value()) << c.text;
        EXPECT_EQ(*t, c.text);
        EXPECT_EQ(read_back(*t), bits_of(c.value)) << c.text;
        EXPECT_EQ(number_entry_text(c.value), c.text);
    }
}

// Across the whole range the reader reaches: a text of at most 17
// significant digits that reads back, General's whenever General's does.
TEST(NumberEntryText, RandomNumbersReadBack) {
    std::mt19937_64 rng(1985);
    const std::uint64_t lowest = std::bit_cast<std::uint64_t>(1e-290);
    const std::uint64_t highest = std::bit_cast<std::uint64_t>(DBL_MAX);
    std::uniform_int_distribution<std::uint64_t> anywhere(lowest, highest);
    std::uniform_int_distribution<std::uint64_t> near_one(std::bit_cast<std::uint64_t>(1e-12),
                                                           std::bit_cast<std::uint64_t>(1e18));
    for (int i = 0; i < 6000; ++i) {
        double x = std::bit_cast<double>(i % 2 == 0 ? anywhere(rng) : near_one(rng));
        if (i % 3 == 0) x = -x;
        const std::optional<std::string> t = exact_number_text(x);
        ASSERT_TRUE(t.has_value()) << std::hexfloat << x;
        ASSERT_EQ(read_back(*t), bits_of(x)) << *t;
        ASSERT_LE(significant_digits(*t), 17) << *t;
        const std::string general = format_number(x, fmt::kGeneral, 0);
        if (read_back(general) == bits_of(x)) {
            ASSERT_EQ(*t, general);
        }
    }
}

TEST(NumberEntryText, WhatTheReaderCannotGiveBack) {
    EXPECT_FALSE(exact_number_text(WorkingValue::err()));
    EXPECT_FALSE(exact_number_text(WorkingValue::na()));
    EXPECT_EQ(number_entry_text(std::bit_cast<double>(kErrBits)), "ERR");
    EXPECT_EQ(number_entry_text(std::bit_cast<double>(kNaBits)), "NA");
    // 17 digits this near the smallest double need a power of ten the
    // reader overflows: no exact text, but the digits, never asterisks.
    const double tiny = 1.2345678901234567e-300;
    EXPECT_FALSE(exact_number_text(tiny));
    EXPECT_EQ(number_entry_text(tiny), "0." + zeros(200) + "12345678901234568E-99");
    // With fewer digits the same region is reached.
    EXPECT_EQ(exact_number_text(2.5e-305), "0." + zeros(205) + "25E-99");
}

}  // namespace
}  // namespace zel
