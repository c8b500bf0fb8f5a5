#pragma once
// What the control panel's first line says about a cell, and the text of a
// cell's contents as the EDIT key loads it into the entry line.
#include <string>

#include "sheet/range_names.h"
#include "sheet/cell_store.h"

namespace zel {

// The contents as text: a label with its prefix, an integer or number in
// General format without a field, a formula as its text (range names shown
// when `names` is not null); "" for a blank cell.
std::string cell_contents_text(const CellStore& cells, CellAddr a, const RangeNames* names);

// "A1: ", the format's short form when the format byte is not the default
// ("(F2) "), "U " when the protection bit is clear, then the contents with
// range names shown.
std::string cell_description(const CellStore& cells, CellAddr a, const RangeNames* names);

}  // namespace zel
