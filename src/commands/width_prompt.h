#pragma once
// The column-width prompt: the width is shown, and applied to the window,
// while the user changes it.
#include <cstdint>
#include <string_view>

#include "ui/pointer.h"

namespace zel {

inline constexpr int kMinColumnWidth = 1;
inline constexpr int kMaxColumnWidth = 72;

// Writes `prompt` and the width on control-panel line 2 in POINT mode and
// applies every change to the current window at once (its columns
// recounted, the worksheet redrawn). LEFT and RIGHT make the width one
// narrower or wider (a beep at 1 and at 72); a digit starts typing a
// number, which must be a whole number from 1 to 72 ("Illegal column
// width" and the prompt again otherwise). Enter, or a typed width, keeps
// it: true. Esc puts back the width the prompt started with: false.
bool prompt_width(SheetContext& context, std::string_view prompt, std::uint8_t& width);

}  // namespace zel
