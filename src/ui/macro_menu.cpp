/*
 * Turns a row of worksheet cells, with the row beneath it, into the items of a macro's menu.
 * macro_menu_items walks right from the first cell and asks macro_menu_text for each name and
 * description. A menu that breaks a limit is refused as a whole through raise_error, so a returned
 * list has at least one item and fits the limits.
 */
#include "ui/macro_menu.h"

#include "base/ascii.h"
#include "base/restart.h"
#include "sheet/display_format.h"

namespace zel {

namespace {

void upper_first(std::string& s) {
    if (!s.empty()) s[0] = ascii_upper(s[0]);
}

}  // namespace

std::string macro_menu_text(const CellStore& cells, CellAddr a, std::uint8_t global_format) {
    const CellView v = cells.lookup(a);
    const std::uint8_t format = resolve_format(v.format(), global_format);
    switch (v.kind()) {
    case CellKind::Label: {
        const std::string_view t = v.label();
        // An empty label is tested first, because substr(1) on an empty view throws
        // std::out_of_range.
        return std::string(t.empty() ? t : t.substr(1));
    }
    case CellKind::Integer: return format_number(static_cast<double>(v.integer()), format, 0);
    case CellKind::Number: return format_number(v.number(), format, 0);
    case CellKind::Formula: return format_number(v.formula().value(), format, 0);
    default: return {};
    }
}

std::vector<MacroMenuItem> macro_menu_items(const CellStore& cells, CellAddr first, std::uint8_t global_format,
                                            int screen_width) {
    std::vector<MacroMenuItem> items;
    std::size_t bytes = 0, names_width = 0;
    for (int col = first.col; col < kColumns; ++col) {
        const CellAddr name_cell{static_cast<std::uint16_t>(col), first.row};
        if (cells.lookup(name_cell).kind() == CellKind::Blank) break;
        // Tested after the blank check, so eight names followed by a blank cell pass and a ninth
        // filled cell is the error.
        if (items.size() == kMacroMenuMaxItems) raise_error(Error::IllegalMenu);
        MacroMenuItem item;
        item.name = macro_menu_text(cells, name_cell, global_format);
        if (first.row + 1 < kRows)
            item.description =
                macro_menu_text(cells, CellAddr{name_cell.col, static_cast<std::uint16_t>(first.row + 1)}, global_format);
        upper_first(item.name);
        upper_first(item.description);
        bytes += item.name.size() + 1 + item.description.size() + 1;
        names_width += item.name.size() + 2;
        items.push_back(std::move(item));
    }
    // A sum equal to the screen width is already too wide: at 80 columns, names and their blanks
    // may take 79.
    if (items.empty() || bytes > kMacroMenuMaxBytes || names_width >= static_cast<std::size_t>(screen_width))
        raise_error(Error::IllegalMenu);
    return items;
}

}  // namespace zel
