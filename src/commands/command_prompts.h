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
inline Range pointer_range(const SheetContext& context) { return Range::cell(context.pointer()); }

// A range prompt with its help context, written at `column` of line 2
// (the start, or the middle of the line for a second prompt). False when
// cancelled, `range` unchanged.
inline bool ask_range(SheetContext& context, int help_context, std::string_view prompt, Range& range, RangeStart start,
                      int column = 0) {
    context.interaction.help_context = help_context;
    context.screen().set_attribute(kAttrNormal);
    context.screen().set_write_position(column, kCommandPromptLine);
    return range_prompt(context, prompt, range, start);
}

// The range a command works on, asked for with the pointer anchored at the
// current cell; nothing when cancelled.
inline std::optional<Range> ask_range_at_pointer(SheetContext& context, int help_context, std::string_view prompt) {
    Range range = pointer_range(context);
    if (!ask_range(context, help_context, prompt, range, RangeStart::AtPointer)) return std::nullopt;
    return range;
}

// Where a second prompt on the line starts.
inline int middle_of_line(const SheetContext& context) { return context.interaction.screen.width() / 2; }

}  // namespace zel
