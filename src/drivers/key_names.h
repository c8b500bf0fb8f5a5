#pragma once
// The key names written in braces in a keystroke text: {UP}, {ESC}, {CALC}
// and the others a macro may use. Each names the raw code the keyboard
// driver delivers for its key, so the macro runner (which turns the code
// into an internal key as a typed key is turned) and the script keyboard
// (which types the code) read the same table. Names match without regard
// to case.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zel {

struct KeyName {
    std::string_view name;  // upper case, without the braces
    std::uint16_t raw;      // the keyboard driver's code for the key
};

// Every key a macro can name, in the order the README lists them.
std::span<const KeyName> macro_key_names();

// The raw code of a macro key name (the text between the braces), matched
// without regard to case; nothing when the text names no macro key.
std::optional<std::uint16_t> macro_key_raw(std::string_view name);

}  // namespace zel
