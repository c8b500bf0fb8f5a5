/*
 * Decodes the text in one pass from left to right into a byte vector; a malformed escape raises an
 * error, so no partial result reaches the caller.
 */
#include "print/setup_string.h"

#include "base/restart.h"

namespace zel {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<std::uint8_t> setup_bytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes.push_back(static_cast<std::uint8_t>(text[i]));
            continue;
        }
        // Tested before the digits, so \\065 sends a backslash and then the characters 065.
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            bytes.push_back('\\');
            ++i;
            continue;
        }
        if (i + 3 >= text.size() || !is_digit(text[i + 1]) || !is_digit(text[i + 2]) || !is_digit(text[i + 3]))
            raise_error(Error::IllegalSetupCode);
        const int value = (text[i + 1] - '0') * 100 + (text[i + 2] - '0') * 10 + (text[i + 3] - '0');
        // \300 gives 300 % 256 = 44.
        bytes.push_back(static_cast<std::uint8_t>(value % 256));
        i += 3;
    }
    return bytes;
}

}  // namespace zel
