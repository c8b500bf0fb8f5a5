#pragma once
// ASCII character classes and case folding: names, cell addresses, file
// names, menu keys and key names are all matched without regard to case,
// and only the 26 letters a..z and A..Z have a case. Every other value (a
// byte above 127, a negative char, a key code above 255) is left as it is
// and is no letter and no digit; nothing here depends on the C locale.
#include <concepts>
#include <cstddef>
#include <string_view>

namespace zel {

// Each works on the type it is given (a char, a byte or a key code): the
// compiler then keeps the narrow comparisons a hand-written test would have.
template <std::integral T>
constexpr bool is_ascii_upper(T c) {
    return c >= 'A' && c <= 'Z';
}
template <std::integral T>
constexpr bool is_ascii_lower(T c) {
    return c >= 'a' && c <= 'z';
}
template <std::integral T>
constexpr bool is_ascii_letter(T c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
template <std::integral T>
constexpr bool is_ascii_digit(T c) {
    return c >= '0' && c <= '9';
}

// The character in upper or lower case, of the same type.
template <std::integral T>
constexpr T ascii_upper(T c) {
    return (c >= 'a' && c <= 'z') ? static_cast<T>(c - 'a' + 'A') : c;
}
template <std::integral T>
constexpr T ascii_lower(T c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<T>(c - 'A' + 'a') : c;
}

// A letter's place in the alphabet, 0 for A or a up to 25 for Z or z
// (for letters only: column letters, Alt+letter keys).
template <std::integral T>
constexpr int ascii_letter_index(T letter) {
    return static_cast<int>(ascii_upper(letter)) - 'A';
}

// Whether a and b are the same text once both are folded to upper case.
constexpr bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    return true;
}

}  // namespace zel
