// Reading a macro's keystroke text: characters, ~, key names in braces in
// any case, the {?} pause, and what is no key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/key_names.h"
#include "drivers/script_keyboard.h"
#include "ui/keys.h"
#include "ui/macro_text.h"

namespace zel::testing {
namespace {

using Kind = MacroStep::Kind;

// Every step of a label's text until its end or a step that is not a key.
std::vector<MacroStep> steps(std::string_view label) {
    std::vector<MacroStep> out;
    std::size_t pos = 1;
    for (;;) {
        const MacroStep s = read_macro_step(label, pos);
        if (s.kind == Kind::End) break;
        out.push_back(s);
        if (s.kind == Kind::BadName) break;
        pos = s.next;
    }
    return out;
}

std::vector<int> keys_of(std::string_view label) {
    std::vector<int> k;
    for (const MacroStep& s : steps(label)) k.push_back(s.kind == Kind::Key ? s.key : -static_cast<int>(s.kind));
    return k;
}

constexpr int kPause = -static_cast<int>(Kind::Pause);
constexpr int kBad = -static_cast<int>(Kind::BadName);
constexpr int kNotAKey = -static_cast<int>(Kind::NotAKey);

TEST(MacroText, KeysOfALabel) {
    const struct {
        const char* label;
        std::vector<int> keys;
    } cases[] = {
        {"'abc~", {'a', 'b', 'c', key::Enter}},
        {"'{up}{Up}{UP}", {key::Up, key::Up, key::Up}},
        {"\"{calc}{Goto}B2~", {key::Calc, key::Goto, 'B', '2', key::Enter}},
        {"'{?}~", {kPause, key::Enter}},
        {"'}x", {'}', 'x'}},
        {"'", {}},
        // What braces do not name: error 26, also when they do not close in the cell.
        {"'ab{DOW", {'a', 'b', kBad}},
        {"'{}", {kBad}},
        {"'{HELP}", {kBad}},   // a script's name, not a macro's
        {"'{ UP}", {kBad}},
        {"'{{UP}}", {kBad}},
        // Bytes that are no key are skipped.
        {"'a\x07" "b\xC8", {'a', kNotAKey, 'b', kNotAKey}},
    };
    for (const auto& c : cases) EXPECT_EQ(keys_of(c.label), c.keys) << c.label;
}

// One table of names serves macros and scripts: each name, in any case,
// types in a script the key it gives in a macro.
TEST(MacroText, MacroAndScriptNamesAgree) {
    for (const KeyName& n : macro_key_names()) {
        std::string mixed(n.name);
        for (std::size_t i = 0; i < mixed.size(); i += 2) mixed[i] = static_cast<char>(mixed[i] - 'A' + 'a');
        const MacroStep m = read_macro_step("'{" + mixed + "}", 1);
        ASSERT_EQ(m.kind, Kind::Key) << n.name;
        const std::vector<ScriptItem> s = parse_script("{" + std::string(n.name) + "}");
        ASSERT_EQ(s.size(), 1u) << n.name;
        EXPECT_EQ(translate_raw_key(s[0].code), m.key) << n.name;
    }
    EXPECT_EQ(macro_key_names().size(), 20u);
}

}  // namespace
}  // namespace zel::testing
