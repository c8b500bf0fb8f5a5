/*
 * Finds a key's code by a linear search of one constant table, which is also handed out whole as a
 * span that stays valid for the program's run.
 */
#include "drivers/key_names.h"

#include <array>

#include "base/ascii.h"
#include "drivers/raw_keys.h"

namespace zel {

namespace {

// The size is written out: a row removed without lowering it would leave an entry with an empty
// name and code 0.
constexpr std::array<KeyName, 20> kMacroKeyNames = {{
    {"UP", raw::Up},
    {"DOWN", raw::Down},
    {"LEFT", raw::Left},
    {"RIGHT", raw::Right},
    {"HOME", raw::Home},
    {"END", raw::End},
    {"PGUP", raw::PgUp},
    {"PGDN", raw::PgDn},
    {"ESC", raw::Esc},
    {"DEL", raw::Del},
    {"BS", raw::Backspace},
    {"EDIT", raw::Edit},
    {"NAME", raw::Name},
    {"ABS", raw::Abs},
    {"GOTO", raw::Goto},
    {"WINDOW", raw::Window},
    {"QUERY", raw::Query},
    {"TABLE", raw::Table},
    {"CALC", raw::Calc},
    {"GRAPH", raw::Graph},
}};

}  // namespace

std::span<const KeyName> macro_key_names() { return kMacroKeyNames; }

std::optional<std::uint16_t> macro_key_raw(std::string_view name) {
    for (const KeyName& k : kMacroKeyNames)
        if (ascii_equal_ignoring_case(name, k.name)) return k.raw;
    return std::nullopt;
}

}  // namespace zel
