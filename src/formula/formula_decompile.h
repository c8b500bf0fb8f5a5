#pragma once
// The formula decompiler: formula code back to formula text.
//
// The text, typed again in the same cell, compiles to a formula with the
// same value: parentheses stay as written (op::Parens), a number constant
// shows as a text that reads back as the same number (number_entry_text.h:
// General's where it does), references are resolved against the formula's
// cell, and a formula that begins with a reference gets a "+" in front. No
// spaces.
//
// The code may come from a damaged file: the walk stops at the end opcode,
// at an invalid opcode or where an instruction's bytes run past the end,
// and never reads outside the code.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "sheet/range_names.h"
#include "sheet/cell_types.h"
#include "sheet/formula_record.h"

namespace zel {

// The text of `code` (len bytes) for a formula held in `cell`. With `names`
// (not null) a reference whose cells a range name covers exactly is shown
// as that name ("$" in front when all its words are absolute).
std::string formula_decompile(const std::uint8_t* code, std::size_t len, CellAddr cell,
                              const RangeNames* names = nullptr);

// The text of a formula record, resolved against `cell` (its own cell, or
// another one to see how the formula would read there).
inline std::string formula_decompile(FormulaRecord f, CellAddr cell, const RangeNames* names = nullptr) {
    return formula_decompile(f.code(), f.code_length(), cell, names);
}

// The text that EDIT loads (addresses, no range names); nothing when a
// number constant has no text that reads back as it, so that the text
// typed again would change the formula.
std::optional<std::string> formula_edit_text(FormulaRecord f, CellAddr cell);

// A formula cell shown in the Text format: its text with range names,
// left-aligned in a field of `width` characters and cut to width - 1, so
// the last position stays blank. Width 0: the whole text.
std::string formula_text_field(const std::uint8_t* code, std::size_t len, CellAddr cell,
                               const RangeNames* names, int width);

}  // namespace zel
