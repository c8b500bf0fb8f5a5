/*
 * Reads numbers by scanning characters by hand: leading_integer adds up the digits itself, while
 * leading_decimal only finds where the number ends and leaves the value to strtod. Neither passes
 * over blanks, so a text that may be indented goes through skip_blanks first.
 */
#include "translators/decimal_text.h"

#include <cstdlib>
#include <string>

#include "base/ascii.h"

namespace zel::translators {

std::string_view skip_blanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return text.substr(i);
}

std::optional<IntegerRead> leading_integer(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !is_ascii_digit(text[i])) return std::nullopt;
    constexpr std::int64_t kLimit = 2147483647;
    std::int64_t v = 0;
    for (; i < text.size() && is_ascii_digit(text[i]); ++i) {
        v = v * 10 + (text[i] - '0');
        // Holding at 2^31 prevents overflow while later digits still count in the length. The
        // extra one is needed for -2147483648; a positive value is lowered to 2147483647 after the
        // sign is applied.
        if (v > kLimit + 1) v = kLimit + 1;
    }
    if (negative) v = -v;
    if (v > kLimit) v = kLimit;
    return IntegerRead{v, i};
}

std::optional<double> leading_decimal(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && is_ascii_digit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_ascii_digit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Looks ahead without moving i, so "1.5e+" is read as 1.5 and the unfinished exponent is
        // left as trailing text.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && is_ascii_digit(text[j])) {
            while (j < text.size() && is_ascii_digit(text[j])) ++j;
            i = j;
        }
    }
    // The text is now plain decimal syntax, which strtod reads the same in
    // every locale the programs run in (they never change it from "C").
    const std::string number(text.substr(0, i));
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace zel::translators
