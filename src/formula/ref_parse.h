#pragma once
// Cell addresses, ranges and range names as typed, turned into reference
// words relative to a current cell. Used by the formula compiler and, with
// in_formula false, by the range prompts.
//
// Grammar: an address is an optional "$", one or two letters (a column up
// to IV), an optional "$" and a row number from 1 to 2048. A range is an
// address, one or more points and a second address (A1.B5, A1..B5 and
// A1...B5 are the same). Anything else is a range name, written with a "$"
// in front to make all its words absolute. Inside a formula the reference
// ends at the end of the text or at one of , ) + - * / ^ # < > = ; outside
// one it must take the whole text. An address followed by anything else is
// taken, whole, as a range name.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "sheet/range_names.h"
#include "sheet/cell_types.h"

namespace zel {

struct Reference {
    bool is_range = false;                 // false: one cell, words[0] and words[1]
    std::array<std::uint16_t, 4> words{};  // column, row, column, row (corners as typed)
    std::size_t length = 0;                // characters of the text it took
};

// Whether c ends a reference (or a range name) inside a formula.
bool ends_reference(char c);

// Reads the reference at the start of `text`. A range whose corners are the
// same cell comes back as one cell (its first corner's words). Nothing when
// the text is neither an address, a range nor a known name with a defined
// range. `names` may be null (no names).
std::optional<Reference> ref_parse(std::string_view text, CellAddr current, bool in_formula,
                                   const RangeNames* names);

// The cells a reference stands for, seen from `origin`, corners put in
// order (a cell gives a range with equal corners).
Range resolve_reference(const Reference& ref, CellAddr origin);

}  // namespace zel
