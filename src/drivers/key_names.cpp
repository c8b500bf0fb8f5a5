#include "drivers/key_names.h"

#include <array>

#include "drivers/raw_keys.h"

namespace zel {

namespace {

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

constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::span<const KeyName> macro_key_names() { return kMacroKeyNames; }

bool equals_upper_word(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (upper(text[i]) != word[i]) return false;
    return true;
}

std::optional<std::uint16_t> macro_key_raw(std::string_view name) {
    for (const KeyName& k : kMacroKeyNames)
        if (equals_upper_word(name, k.name)) return k.raw;
    return std::nullopt;
}

}  // namespace zel
