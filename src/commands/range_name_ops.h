#pragma once
// What the /Range Name commands do to the worksheet: creating a name or
// giving it a new range (every reference equal to the old range follows),
// deleting one, naming cells after the labels beside them, and removing all.
#include <cstdint>
#include <string_view>

#include "commands/sheet_edit.h"

namespace zel {

// A new name gets `range`. An existing name whose range is set gets it
// too, and so does every reference in the worksheet that equals the old
// range: range references whose corners resolve to the old corners (each
// word keeps its form, absolute or relative), the ranges of range names
// (this one included), graph ranges and settings ranges; and, when both
// the old and the new range are single cells, formula cell references to
// the old cell. "Memory full" when a new name finds no room.
void name_create(const SheetEdit& edit, std::string_view name, Range range);

// "Range name does not exist" (18) when there is no such name. Formulas
// that used it keep their addresses.
void name_delete(const SheetEdit& edit, std::string_view name);

// All range names go; their memory is given back.
void name_reset(const SheetEdit& edit);

enum class LabelSide : std::uint8_t { Right, Down, Left, Up };

// For every label of the range, column by column, the label's text (after
// its prefix) names the single cell beside it on `side`, replacing a name
// of that text. A label whose neighbour would lie outside the worksheet
// (Left in column A, Up in row 1) or whose text is empty names nothing
// and leaves an older name of that text alone; the count of such labels is
// returned, for the command to beep.
int name_labels(const SheetEdit& edit, LabelSide side, Range range);

}  // namespace zel
