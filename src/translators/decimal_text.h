#pragma once
// Reading numbers out of text fields (DIF lines, dBASE fields): the integer or
// decimal number at the start of a text, with no dependence on the locale.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zel::translators {

// The text without its leading blanks (spaces and tabs).
std::string_view skip_blanks(std::string_view text);

struct IntegerRead {
    std::int64_t value;     // held to -2^31 .. 2^31-1 when the digits say more
    std::size_t length;     // characters taken
};
// An optional sign and decimal digits at the very start of `text`.
std::optional<IntegerRead> leading_integer(std::string_view text);

// The decimal number at the very start of `text`: optional sign, digits with
// an optional point (at least one digit), optional exponent (E or e, optional
// sign, digits). Characters after it are ignored; no digits gives nothing.
// A magnitude too large for a double gives infinity, too small gives 0.
std::optional<double> leading_decimal(std::string_view text);

}  // namespace zel::translators
