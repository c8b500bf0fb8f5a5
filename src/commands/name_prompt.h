#pragma once
// The name prompt: a menu of the names of a name list (range names or
// named graphs) on the third control-panel line, from which the user picks
// one with the arrow keys, or types a name of at most 15 characters. The
// same menu serves the NAME key of a range prompt, which cannot type.
#include <optional>
#include <string>
#include <string_view>

#include "sheet/name_list.h"
#include "ui/interaction.h"
#include "ui/pointer.h"

namespace zel {

// Writes `prompt` on control-panel line 2, shows the names and returns
// the name chosen or typed (at most 15 characters), or nothing when Esc
// cancels. A printable key starts typing in the line editor; Esc there
// starts the prompt again, and an empty answer beeps and does too.
std::optional<std::string> prompt_name(Interaction& interaction, const NameList& list, std::string_view prompt);

// The NAME key in a range prompt: the names on line 3, the prompt line
// left as it is. Enter chooses, Esc goes back to pointing, a key that is
// not the menu's ends it and is handled by pointing as its ending key.
NameMenuAnswer name_menu(Interaction& interaction, const NameList& list);

}  // namespace zel
