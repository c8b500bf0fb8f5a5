#pragma once
// The READY turn of the main loop: one line typed into the current cell
// (a number, a formula or a label) or one READY key (/, GOTO, CALC, GRAPH,
// TABLE, QUERY, a movement key). Also the parts of the line editor that
// need the worksheet: EDIT's copy of the current cell, CALC's value, and
// pointing inside a formula.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/pointer.h"

namespace zel {

struct EntryResult {
    bool cancelled = false;        // Esc on an empty line
    bool nothing_entered = false;  // the line was empty when it ended
    std::uint8_t last_key = 0;     // the key that ended the line
};

// One READY turn. `full` (the main loop): the READY keys work and the
// ending key moves the pointer; without it (/Range Input) "/" is typed
// like any character and the caller handles the ending key.
// A formula that does not compile, or a label longer than a cell holds,
// beeps and goes back to editing in EDIT mode with the cursor where
// compilation stopped (at the label's first character that does not fit).
// Storing into a protected cell with protection enabled is error 30; no
// room is error 0 or 5.
EntryResult ready_entry(SheetContext& context, bool full);

// EDIT on an empty line: the current cell as text (no range names), whole;
// nothing when the cell has no text that Enter would store back as it is.
std::optional<std::string> edit_cell_text(SheetContext& context);

// CALC on a value: the text compiled at the current cell and evaluated,
// as a number in General format; nothing when it does not compile.
std::optional<std::string> calc_value_text(SheetContext& context, std::string_view value_text);

// Binds the line editor's EDIT, CALC and POINT hooks to the worksheet.
void bind_edit_hooks(SheetContext& context);

}  // namespace zel
