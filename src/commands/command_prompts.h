#pragma once
// Small helpers the worksheet command handlers share: asking a range on
// control-panel line 2, at its start or from its middle.
#include <optional>
#include <string_view>

#include "sheet/cell_types.h"
#include "ui/point_mode.h"
#include "ui/pointer.h"

namespace zel {

inline constexpr int kCommandPromptLine = 1;

// The current cell as a range.
inline Range pointer_range(const SheetContext& sc) { return Range::cell(sc.pointer()); }

// A range prompt with its help context, written at `column` of line 2
// (the start, or the middle of the line for a second prompt). False when
// cancelled, `range` unchanged.
inline bool ask_range(SheetContext& sc, int help_context, std::string_view prompt, Range& range, RangeStart start,
                      int column = 0) {
    sc.ia.help_context = help_context;
    sc.screen().set_attribute(kAttrNormal);
    sc.screen().set_write_position(column, kCommandPromptLine);
    return range_prompt(sc, prompt, range, start);
}

// The range a command works on, asked for with the pointer anchored at the
// current cell; nothing when cancelled.
inline std::optional<Range> ask_range_at_pointer(SheetContext& sc, int help_context, std::string_view prompt) {
    Range range = pointer_range(sc);
    if (!ask_range(sc, help_context, prompt, range, RangeStart::AtPointer)) return std::nullopt;
    return range;
}

// Where a second prompt on the line starts.
inline int middle_of_line(const SheetContext& sc) { return sc.ia.screen.width() / 2; }

}  // namespace zel
