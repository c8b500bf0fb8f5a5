/*
 * Lets the user change a width with the arrow keys or by typing a number, showing the result in
 * the worksheet at once. The caller's variable is edited in place and must be one the window
 * reads, or the redisplay would show no change. A loop draws the prompt, takes one key and either
 * adjusts the width, ends, or hands a first digit to the line editor.
 */
#include "commands/width_prompt.h"

#include <optional>
#include <string>

#include "base/ascii.h"
#include "sheet/window_view.h"
#include "ui/keys.h"
#include "ui/line_edit.h"
#include "ui/prompts.h"

namespace zel {

namespace {

constexpr int kPromptLine = 1;
constexpr std::size_t kWidthAnswerSize = 10;  // at most 9 characters

std::optional<int> whole_number(std::string_view s) {
    if (s.empty()) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (!is_ascii_digit(c)) return std::nullopt;
        v = v * 10 + (c - '0');
        // Stopping above 1000 keeps the multiplication from overflowing however long the text is.
        // Leading zeros are harmless: "007" gives 7.
        if (v > 1000) return std::nullopt;
    }
    return v;
}

// The columns are counted before the redisplay, since how many fit depends on the widths just
// changed.
void apply(SheetContext& context) {
    count_columns(context.window());
    context.screen().mark_for_redraw();
    context.view.redisplay();
}

}  // namespace

bool prompt_width(SheetContext& context, std::string_view prompt, std::uint8_t& width) {
    ScreenWriter& s = context.screen();
    const std::uint8_t start = width;
    // The caller may have just replaced a stored 0 by the global width, so the window is brought
    // up to date before the first key.
    apply(context);
    for (;;) {
        const int value_col = show_prompt_and_value(s, prompt, width);
        s.set_mode(Mode::Point);
        const std::uint8_t k = context.interaction.keys.get_key();
        switch (k) {
        case key::Left:
            if (width <= kMinColumnWidth) {
                s.beep();
            } else {
                --width;
                apply(context);
            }
            continue;
        case key::Right:
            if (width >= kMaxColumnWidth) {
                s.beep();
            } else {
                ++width;
                apply(context);
            }
            continue;
        // Nothing to store: each arrow step has already been written to the width and applied.
        case key::Enter:
            s.clear_panel();
            return true;
        case key::Esc:
            width = start;
            apply(context);
            s.clear_panel();
            return false;
        default: break;
        }
        if (!is_ascii_digit(k)) {
            s.beep();
            continue;
        }
        s.set_write_position(value_col, kPromptLine);
        s.clear_to_end_of_line();
        // The digit that started the typing is already part of the answer handed to the editor, so
        // the user does not type it twice.
        std::string answer(1, static_cast<char>(k));
        // Giving up the typing returns to the prompt, not to the caller, and the width reached by
        // the arrows so far stays.
        if (!line_edit(context.interaction, answer, answer.size(), kWidthAnswerSize, false, false).accepted) continue;
        const std::optional<int> v = whole_number(answer);
        // The width is written only after the range check, so a refused 0 or 73 leaves it
        // unchanged and the loop asks again.
        if (v && *v >= kMinColumnWidth && *v <= kMaxColumnWidth) {
            width = static_cast<std::uint8_t>(*v);
            apply(context);
            s.clear_panel();
            return true;
        }
        refuse_answer(context.interaction, "Illegal column width");
    }
}

}  // namespace zel
