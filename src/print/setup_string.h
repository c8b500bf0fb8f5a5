#pragma once
// The printer setup string: its characters are sent as they are, except
// that two backslashes send one backslash and a backslash followed by
// three decimal digits sends the byte they give (taken modulo 256).
#include <cstdint>
#include <string_view>
#include <vector>

namespace zel {

// The bytes the string sends. A backslash not followed by another
// backslash or by three digits (the string ending early included) is error
// 36 'Illegal "\nnn" code in setup string', raised before anything is sent.
std::vector<std::uint8_t> setup_bytes(std::string_view text);

}  // namespace zel
