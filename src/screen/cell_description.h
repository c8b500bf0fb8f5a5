#pragma once
// What the control panel's first line says about a cell, the text of a
// cell's contents as the EDIT key loads it into the entry line, and the
// text a cell shows in its column (on the screen and in print).
#include <optional>
#include <string>

#include "sheet/range_names.h"
#include "sheet/cell_store.h"

namespace zel {

// The contents as text: a label with its prefix, an integer, a number as a
// text that reads back as it (number_entry_text.h), a formula as its text
// (range names shown when `names` is not null); "" for a blank cell.
std::string cell_contents_text(const CellStore& cells, CellAddr a, const RangeNames* names);

// The contents as EDIT loads them: the text above without range names, so
// that Enter stores the cell again as it is. Nothing when no text does: a
// number, or a number constant of a formula, that the number reader cannot
// give back (ERR or NA, or a number so near the smallest double that the
// reader cannot reach it).
std::optional<std::string> cell_edit_text(const CellStore& cells, CellAddr a);

// "A1: ", the format's short form when the format byte is not the default
// ("(F2) "), "U " when the protection bit is clear, then the contents with
// range names shown.
std::string cell_description(const CellStore& cells, CellAddr a, const RangeNames* names);

// What a non-blank cell shows in a column of `width` under the window's
// global format: a label placed by its prefix (format_label), a number or a
// formula's value in the cell's format, a formula's text in the Text
// format. "" for a blank cell.
std::string cell_display_text(const CellView& v, CellAddr a, std::uint8_t global_format, const RangeNames* names,
                              int width);

}  // namespace zel
