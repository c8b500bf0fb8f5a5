#pragma once
// The number text parser: typed numbers, number operands of formulas, and
// the values of /Data Fill.
//
// Accepted: leading spaces, one "$" (no effect), one "+" or "-", digits with
// at most one "." among them (a second "." ends the number), then either
// "%" (the value is divided by a further 100; the number ends there) or an
// exponent: "E" or "e", an optional sign and decimal digits (none means 0).
// At least one digit must come before any "%" or exponent. The value is
// built as value * 10 + digit in the working precision and then scaled by
// the integer power of ten, so the same text always gives the same bits.
#include <cstddef>
#include <optional>
#include <string_view>

#include "sheet/number_stack.h"

namespace zel {

// Empties the stack, parses the number that starts at text[0] and leaves
// its value as the one entry. Result: the count of characters used
// (leading spaces included), or nothing when there is no number there or
// its exponent is outside -99 to 99 (the stack is then empty). Never reads
// text[len] or beyond; the text need not end with a NUL.
std::optional<std::size_t> num_parse(const char* text, std::size_t len, NumberStack& stack);

inline std::optional<std::size_t> num_parse(std::string_view text, NumberStack& stack) {
    return num_parse(text.data(), text.size(), stack);
}

}  // namespace zel
