#pragma once
// Reading a macro's keystroke text: a cell's label, one step at a time.
// Every character is the key it names, ~ is Enter, a name in braces is one
// key of the macro key names (drivers/key_names.h, matched without regard
// to case) or {?}, the pause for the user's typing. The braces close within
// the cell's text.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zel {

struct MacroStep {
    enum class Kind : std::uint8_t {
        Key,      // `key`, an internal key code
        Pause,    // {?}
        BadName,  // braces naming no key, or not closed in the text: error 26
        NotAKey,  // a byte that is no key (below 32 or above 126): beep, skip
        End,      // no character at the position: the text is used up
    };
    Kind kind = Kind::End;
    std::uint8_t key = 0;
    std::size_t next = 0;  // the position after the step
};

// The step at `pos` of `text` (the label with its prefix; position 1 is the
// character after the prefix).
MacroStep read_macro_step(std::string_view text, std::size_t pos);

}  // namespace zel
