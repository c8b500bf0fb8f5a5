/*
 * Asks for a text, an integer or a formula's value, with line_edit doing the actual editing. The
 * number and value prompts can show a current value and read the first key themselves: Enter keeps
 * the value, and a key that may start an answer is passed to line_edit as its first character.
 * Answers are built in a local string, so a cancelled prompt leaves the caller's variable
 * unchanged. A refused integer always leads to another round, a refused value only when warnings
 * are wanted.
 */
#include "ui/prompts.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "base/ascii.h"
#include "base/restart.h"

namespace zel {

namespace {

constexpr int kPromptLine = 1;               // control panel line 2
constexpr std::size_t kNumberAnswerSize = 10;  // at most 9 characters

// An optional sign and at least one digit, nothing after them, and a value
// that fits in 16 bits.
std::optional<int> parse_int16(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return std::nullopt;
    long value = 0;
    for (; i < s.size(); ++i) {
        if (!is_ascii_digit(s[i])) return std::nullopt;
        value = value * 10 + (s[i] - '0');
        // Checked at each digit, so a long answer cannot overflow. 32768 is let through here
        // because -32768 is valid; the check after the sign is applied refuses it when positive.
        if (value > 32768) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 32767) return std::nullopt;
    return static_cast<int>(value);
}

std::string general_text(Interaction& interaction, double number) {
    if (interaction.hooks.format_general) return interaction.hooks.format_general(number);
    // Without the hook the number is written in the shortest form that reads back as the same
    // double, which fits in 32 characters.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace

int show_prompt_and_value(ScreenWriter& s, std::string_view prompt, int value) {
    s.set_attribute(kAttrNormal);
    s.clear_lines(kPromptLine, 1);
    s.set_write_position(0, kPromptLine);
    s.put_text(prompt);
    // Taken between prompt and value, so that a new answer can later be written over the value.
    // The write position itself ends up after the value.
    const int value_col = s.write_col();
    s.put_text(std::to_string(value));
    s.display().set_cursor(value_col, kPromptLine);
    return value_col;
}

void refuse_answer(Interaction& interaction, std::string_view error_text) {
    ScreenWriter& s = interaction.screen;
    s.set_attribute(kAttrNormal);
    s.set_write_position(0, s.height() - 1);
    s.put_text(error_text);
    s.beep();
    s.set_mode(Mode::Edit);
    for (;;) {
        const std::uint8_t k = interaction.keys.get_key();
        if (k == key::Enter || k == key::Esc) break;
        s.beep();
    }
    s.clear_panel();
}

bool prompt_text(Interaction& interaction, std::string_view prompt, std::string& text, std::size_t size, bool show_current) {
    ScreenWriter& s = interaction.screen;
    s.set_attribute(kAttrNormal);
    s.clear_to_end_of_line();
    s.put_text(prompt);
    s.set_mode(Mode::Edit);
    // Editing works on a copy, which replaces the caller's text only after Enter.
    std::string answer = show_current ? text : std::string();
    const LineEditResult r = line_edit(interaction, answer, answer.size(), size, false, false);
    if (!r.accepted) return false;
    text = std::move(answer);
    return true;
}

bool prompt_text(Interaction& interaction, std::string_view prompt, std::span<char> field, bool show_current) {
    // A field of no bytes has no room even for the NUL, and size() - 1 below would wrap around.
    if (field.empty()) {
        interaction.screen.beep();
        return false;
    }
    // A field without a NUL is taken whole.
    const auto nul = std::find(field.begin(), field.end(), '\0');
    std::string text(field.begin(), nul);
    if (!prompt_text(interaction, prompt, text, field.size(), show_current)) return false;
    // One byte is kept for the NUL. In a field of 8, "ABC" gives n = 3 and bytes 3 to 7 are
    // zeroed, which also removes the rest of a longer old text.
    const std::size_t n = std::min(text.size(), field.size() - 1);
    std::memcpy(field.data(), text.data(), n);
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), '\0');
    return true;
}

std::optional<int> prompt_number(Interaction& interaction, std::string_view prompt, int current, int least, int greatest,
                                 std::string_view error_text) {
    ScreenWriter& s = interaction.screen;
    for (;;) {
        const int value_col = show_prompt_and_value(s, prompt, current);

        std::uint8_t k;
        for (;;) {
            s.set_mode(Mode::Edit);
            k = interaction.keys.get_key();
            if (k == key::Esc) {
                s.clear_panel();
                return std::nullopt;
            }
            // The current value is returned as it is, without a check against the limits.
            if (k == key::Enter) {
                s.clear_panel();
                return current;
            }
            // Only a digit starts an answer; a sign as the first key beeps.
            if (is_ascii_digit(k)) break;
            s.beep();
        }

        // The write position is still after the old value, so it goes back to the value's column
        // before the line is cleared.
        s.set_write_position(value_col, kPromptLine);
        s.clear_to_end_of_line();
        std::string answer(1, static_cast<char>(k));
        // Leaving the editor with Esc only drops the new answer: the current value is shown again,
        // and a second Esc there leaves the prompt.
        if (!line_edit(interaction, answer, answer.size(), kNumberAnswerSize, false, false).accepted) continue;

        const std::optional<int> value = parse_int16(answer);
        if (value && *value >= least && *value <= greatest) {
            s.clear_panel();
            return *value;
        }
        // The next round shows the current value again, not the refused answer.
        refuse_answer(interaction, error_text);
    }
}

bool prompt_value(Interaction& interaction, std::string_view prompt, double& number, int column, int line,
                  bool show_current, bool warn) {
    ScreenWriter& s = interaction.screen;
    for (;;) {
        s.set_attribute(kAttrNormal);
        s.set_write_position(column, line);
        s.put_text(prompt);
        const int answer_col = s.write_col();
        s.clear_to_end_of_line();
        s.set_mode(Mode::Edit);

        std::string answer;
        if (show_current) {
            s.put_text(general_text(interaction, number));
            s.display().set_cursor(answer_col, line);
            std::uint8_t k;
            for (;;) {
                s.set_mode(Mode::Edit);
                k = interaction.keys.get_key();
                if (k == key::Esc) return false;
                if (k == key::Enter) return true;
                // The answer is a formula, so any printable character may start it, not just a
                // digit.
                if (key::is_printable(k)) break;
                s.beep();
            }
            answer.assign(1, static_cast<char>(k));
            s.set_write_position(answer_col, line);
            s.clear_to_end_of_line();
        }

        s.set_write_position(answer_col, line);
        if (!line_edit(interaction, answer, answer.size(), kValueAnswerSize, false, false).accepted) {
            // Esc on an empty answer: back to the shown value, or, when there
            // is none to go back to, out of the prompt.
            if (show_current) continue;
            return false;
        }

        // With no evaluate hook set, every answer is handled as one that does not compile.
        const std::optional<double> value = interaction.hooks.evaluate ? interaction.hooks.evaluate(answer) : std::nullopt;
        if (value) {
            number = *value;
            return true;
        }
        // raise_error abandons the command, so the warning and the next round are reached only
        // with `warn`.
        if (!warn) raise_error(Error::IllegalNumberInput);
        // The help context is put back after the warning, so that help in the next round is still
        // the prompt's own.
        const int saved_context = interaction.help_context;
        interaction.errors.warning(Error::IllegalNumberInput);
        interaction.help_context = saved_context;
    }
}

}  // namespace zel
