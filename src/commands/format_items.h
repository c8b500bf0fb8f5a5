#pragma once
// The items of the format menus as a table: the command of each item in
// /Worksheet Global Format and in /Range Format, the format byte it gives
// and whether decimal places are asked. The graph's scale-number format
// menu uses the global items too.
#include <cstdint>
#include <optional>
#include <span>

#include "ui/command_ids.h"
#include "ui/interaction.h"

namespace zel {

struct FormatItem {
    CommandId global;  // None: only in /Range Format (Reset)
    CommandId range;
    std::uint8_t value;
    bool decimals;     // decimal places are asked and added to the value
};

std::span<const FormatItem> format_items();

// The item whose global or range command is `id`; null when none.
const FormatItem* format_item_of(CommandId id);

// The format of an item, asking the decimal places where it takes them;
// nothing when the prompt was cancelled.
std::optional<std::uint8_t> chosen_format(Interaction& interaction, const FormatItem& item);

}  // namespace zel
