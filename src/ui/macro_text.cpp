/*
 * Decodes one macro step at a given position and keeps no state of its own, so the caller passes
 * the returned `next` back in to walk through the label.
 */
#include "ui/macro_text.h"

#include "drivers/key_names.h"
#include "ui/keys.h"

namespace zel {

MacroStep read_macro_step(std::string_view text, std::size_t pos) {
    using Kind = MacroStep::Kind;
    if (pos >= text.size()) return MacroStep{Kind::End, 0, pos};
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c == '~') return MacroStep{Kind::Key, key::Enter, pos + 1};
    if (c == '{') {
        const std::size_t close = text.find('}', pos + 1);
        // An unclosed brace uses up the whole text.
        if (close == std::string_view::npos) return MacroStep{Kind::BadName, 0, text.size()};
        // In '{?} read at position 1 the closing brace is at 3, the name is the one character at
        // 2, and the next step starts at 4.
        const std::string_view name = text.substr(pos + 1, close - pos - 1);
        if (name == "?") return MacroStep{Kind::Pause, 0, close + 1};
        if (const auto raw = macro_key_raw(name))
            if (const auto k = translate_raw_key(*raw)) return MacroStep{Kind::Key, *k, close + 1};
        return MacroStep{Kind::BadName, 0, close + 1};
    }
    if (!key::is_printable(c)) return MacroStep{Kind::NotAKey, 0, pos + 1};
    return MacroStep{Kind::Key, c, pos + 1};
}

}  // namespace zel
