#pragma once
// Code page 437: the character set of every text the program holds. Bytes
// 1..31 and 127 are graphic symbols too, so every byte has a visible glyph;
// byte 0 shows as a blank.
#include <cstdint>
#include <optional>
#include <string>

namespace zel::cp437 {

// The Unicode character shown for byte b (byte 0 gives U+0020).
char32_t to_unicode(std::uint8_t b);

// The byte whose glyph is c, if there is one (U+0020 gives 32, not 0).
std::optional<std::uint8_t> from_unicode(char32_t c);

// Appends the UTF-8 form of byte b's glyph.
void append_utf8(std::string& out, std::uint8_t b);

// Appends the UTF-8 form of a Unicode character (c <= U+10FFFF).
void append_utf8_char(std::string& out, char32_t c);

// Decodes one UTF-8 character from s[i..n); advances i past it. A malformed
// or truncated sequence gives nullopt and advances i by one byte.
std::optional<char32_t> decode_utf8(const char* s, std::size_t n, std::size_t& i);

}  // namespace zel::cp437
