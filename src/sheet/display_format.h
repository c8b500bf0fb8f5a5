#pragma once
// Display formats: the text a number shows under a cell's format byte and
// column width, the placement of labels in their column, and the short
// form of a format for the control panel.
//
// A format byte is bit 7 protection (ignored here), bits 6..4 the group and
// bits 3..0 the decimals or, in group 7, the special format. Which byte
// means which format is the table in display_format.cpp.
//
// Placement of a number's text in a field of `width` columns:
//   - width 0 (no field: control panel, entry line, formula text): one
//     trailing space is dropped and the text is returned as it is; a number
//     that cannot be shown at all gives eight asterisks.
//   - otherwise the result is always exactly `width` characters: the text
//     right-aligned, or asterisks filling the field when it does not fit
//     or the format cannot show the number. The +/- format is left-aligned
//     (padded with spaces on the right).
#include <cstdint>
#include <string>
#include <string_view>

#include "sheet/number.h"
#include "sheet/number_stack.h"

namespace zel {

enum class FormatKind : std::uint8_t {
    Fixed,
    Scientific,
    Currency,
    Percent,
    Comma,
    General,
    PlusMinus,
    Date1,   // 05-Jan-85
    Date2,   // 05-Jan
    Date3,   // Jan-85
    Text,    // numbers in General; a formula cell shows its text (the caller's part)
};

struct FormatSpec {
    FormatKind kind;
    std::uint8_t decimals;  // Fixed .. Comma: 0 to 15
    friend bool operator==(const FormatSpec&, const FormatSpec&) = default;
};

// The format a byte names; a default byte (low seven bits 127) reads as
// General, but callers resolve it first.
FormatSpec decode_format(std::uint8_t format);

// The cell's format, or the window's global format when the cell's is the
// default (low seven bits 127). A default global format means General.
std::uint8_t resolve_format(std::uint8_t cell_format, std::uint8_t global_format);

// Pops the top of the stack and formats it (a range entry shows as ERR).
std::string format_number(NumberStack& stack, std::uint8_t resolved_format, int width);
std::string format_number(const WorkingValue& value, std::uint8_t resolved_format, int width);
std::string format_number(double value, std::uint8_t resolved_format, int width);

// Places a label (prefix first) in a column of `width`: repeated to fill
// the width exactly (\), centred (^) or right-aligned one short of the
// right edge (") when shorter than the width; otherwise, and for ' and any
// other first character, the text alone, to be drawn from the column's left
// edge and clipped by the caller.
std::string format_label(std::string_view text_with_prefix, int width);

// The control panel's short form of a format byte with its trailing space:
// "(F2) ", "(,0) ", "(G) ", "(D1) "; "" for a default format.
std::string format_abbrev(std::uint8_t format);

}  // namespace zel
