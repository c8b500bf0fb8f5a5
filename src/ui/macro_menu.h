#pragma once
// The menu a macro's /XM command builds from worksheet cells: item names in
// one row, from the location rightwards up to the first blank cell, each
// item's description in the cell below its name.
#include <cstdint>
#include <string>
#include <vector>

#include "sheet/cell_store.h"

namespace zel {

struct MacroMenuItem {
    std::string name, description;
};

inline constexpr std::size_t kMacroMenuMaxItems = 8;
inline constexpr std::size_t kMacroMenuMaxBytes = 2039;  // names and descriptions, a NUL after each

// A cell as menu text: a label without its prefix, a number's or a
// formula's value in the cell's format (the window's global format for a
// default one), "" for a blank cell.
std::string macro_menu_text(const CellStore& cells, CellAddr a, std::uint8_t global_format);

// The items starting at `first`, the first character of every name and
// description upper-cased. Error 21 "Illegal menu" for no item, a ninth
// item, texts needing more than 2039 bytes, or names that with two blanks
// each do not fit within `screen_width` (they must end before the last
// column).
std::vector<MacroMenuItem> macro_menu_items(const CellStore& cells, CellAddr first, std::uint8_t global_format,
                                            int screen_width);

}  // namespace zel
