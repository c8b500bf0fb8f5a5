/*
 * Turns a format command into the format byte it stands for, by way of one constant table.
 * format_item_of finds the row of a command id, and chosen_format makes the final byte from that
 * row, asking the user for decimal places where the row says so. The span and the pointers handed
 * out refer to the static table itself, so callers neither own nor free them.
 */
#include "commands/format_items.h"

#include "ui/help_contexts.h"
#include "ui/prompts.h"

namespace zel {

namespace {

// Rows that ask decimals have a low hex digit of 0, so adding 0 to 15 stays within the format:
// 0x20 with 2 places gives 0x22.
constexpr FormatItem kFormatItems[] = {
    {CommandId::WorksheetGlobalFormatFixed, CommandId::RangeFormatFixed, 0x00, true},
    {CommandId::WorksheetGlobalFormatScientific, CommandId::RangeFormatScientific, 0x10, true},
    {CommandId::WorksheetGlobalFormatCurrency, CommandId::RangeFormatCurrency, 0x20, true},
    {CommandId::WorksheetGlobalFormatComma, CommandId::RangeFormatComma, 0x40, true},
    {CommandId::WorksheetGlobalFormatGeneral, CommandId::RangeFormatGeneral, 0x71, false},
    {CommandId::WorksheetGlobalFormatPlusMinus, CommandId::RangeFormatPlusMinus, 0x70, false},
    {CommandId::WorksheetGlobalFormatPercent, CommandId::RangeFormatPercent, 0x30, true},
    {CommandId::WorksheetGlobalFormatDate1, CommandId::RangeFormatDate1, 0x72, false},
    {CommandId::WorksheetGlobalFormatDate2, CommandId::RangeFormatDate2, 0x73, false},
    {CommandId::WorksheetGlobalFormatDate3, CommandId::RangeFormatDate3, 0x74, false},
    {CommandId::WorksheetGlobalFormatText, CommandId::RangeFormatText, 0x75, false},
    {CommandId::None, CommandId::RangeFormatReset, 0x7F, false},
};

constexpr int kDefaultDecimals = 2;

}  // namespace

std::span<const FormatItem> format_items() { return kFormatItems; }

const FormatItem* format_item_of(CommandId id) {
    // The Reset row has None as its global command, so without this test None would find Reset.
    if (id == CommandId::None) return nullptr;
    for (const FormatItem& item : kFormatItems)
        if (item.global == id || item.range == id) return &item;
    return nullptr;
}

std::optional<std::uint8_t> chosen_format(Interaction& interaction, const FormatItem& item) {
    if (!item.decimals) return item.value;
    interaction.help_context = kHelpDecimalPlaces;
    const std::optional<int> d = prompt_number(interaction, "Enter number of decimal places (0..15): ", kDefaultDecimals, 0,
                                               15, "Illegal number of decimal places");
    // A cancel must stay distinct from a byte of 0, which is Fixed with no decimals.
    if (!d) return std::nullopt;
    return static_cast<std::uint8_t>(item.value + *d);
}

}  // namespace zel
