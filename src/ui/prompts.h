#pragma once
// The three generic prompts commands use: a text, a bounded integer and a
// value (any formula, evaluated once). Each answers in EDIT mode on the
// control panel; Esc cancels. The caller sets the help context first.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/interaction.h"

namespace zel {

// At the write position (callers put it at column 0 of screen line 1) the
// rest of the line is cleared and the prompt written; the answer is edited
// after it, at most size - 1 characters. With `show_current` the text
// starts as `text` with the cursor at its end, otherwise empty. Enter
// stores the answer into `text` and returns true; Esc on an empty line
// returns false and leaves `text` as it was.
bool prompt_text(Interaction& interaction, std::string_view prompt, std::string& text, std::size_t size, bool show_current);

// The same on a fixed field of bytes holding a NUL-terminated text (a text
// of a settings block): its size is the field's size, and Enter stores the
// answer with its NUL, the rest of the field zero.
bool prompt_text(Interaction& interaction, std::string_view prompt, std::span<char> field, bool show_current);

// The integer prompt on screen line 1: the prompt and the current value;
// Enter keeps the value, a digit starts a new answer (at most 9 characters).
// An answer that is not an integer from `least` to `greatest` shows
// `error_text` on the status line, beeps, waits for Enter or Esc and asks
// again. nullopt when cancelled.
std::optional<int> prompt_number(Interaction& interaction, std::string_view prompt, int current, int least, int greatest,
                                 std::string_view error_text);

// Clears control-panel line 2 and writes `prompt` and `value` on it, the
// cursor on the value; returns the value's column.
int show_prompt_and_value(ScreenWriter& s, std::string_view prompt, int value);

// After a refused answer: `error_text` on the status line, a beep, a wait
// in EDIT mode for Enter or Esc (every other key beeps), then the control
// panel cleared, for the prompt to ask again.
void refuse_answer(Interaction& interaction, std::string_view error_text);

// The value prompt at (column, line): the answer (at most 79 characters) is
// compiled as a formula with A1 as the formula cell and evaluated into
// `number`. With `show_current` the current number is shown and Enter keeps
// it. An answer that does not compile is error 24 "Illegal number input":
// with `warn` a warning after which the prompt asks again, without it the
// command is abandoned. Returns false when cancelled (`number` unchanged).
bool prompt_value(Interaction& interaction, std::string_view prompt, double& number, int column, int line,
                  bool show_current, bool warn);

}  // namespace zel
