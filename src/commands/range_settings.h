#pragma once
// The range commands that change how cells show rather than what they
// hold: cell formats, label alignment and cell protection.
#include <cstdint>

#include "commands/sheet_edit.h"

namespace zel {

// Every cell of the range gets `format` (its low seven bits) with its own
// protection bit kept; empty cells become formatted blanks. The reset
// format 0x7F first cuts the range back to its last used row and column
// and does nothing when no cell there is used.
void range_format(const SheetEdit& edit, Range range, std::uint8_t format);

// Every label of the range gets `prefix` as its first character.
void range_label_prefix(const SheetEdit& edit, Range range, char prefix);

// Sets (protect) or clears the protection bit of every cell of the range.
void range_protect(const SheetEdit& edit, Range range, bool protect);

}  // namespace zel
