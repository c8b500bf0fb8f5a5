/*
 * Lets the user pick a name from a list with the arrow keys, or type one. NameChooser copies the
 * names, draws one row of them at a time and runs the key loop until a key ends it, reporting how
 * it ended. prompt_name wraps it in a prompt and passes a typed character on to the line editor,
 * starting again when the edit yields nothing. name_menu runs the same loop without typing and
 * hands unknown keys back to its caller.
 */
#include "commands/name_prompt.h"

#include <algorithm>
#include <vector>

#include "ui/keys.h"
#include "ui/line_edit.h"

namespace zel {

namespace {

constexpr int kPromptLine = 1;
constexpr int kNamesLine = 2;
// Fits a name of 15 characters and a blank; a screen 80 wide shows five names per row.
constexpr int kNameColumn = 16;

class NameChooser {
public:
    NameChooser(Interaction& interaction, const NameList& list) : interaction_(interaction), s_(interaction.screen) {
        for (NameList::Node n = list.first(); n != NameList::kNone; n = list.next(n)) names_.push_back(list.name(n));
        // At least 1, because the row and column arithmetic divides by it.
        per_row_ = std::max(1, s_.width() / kNameColumn);
    }

    struct Outcome {
        enum class Kind { Chosen, Cancelled, Key } kind = Kind::Cancelled;
        std::uint8_t key = 0;
    };

    // Drives the menu until Enter on a name, Esc, or (with `typing`) a
    // printable key, or (without it) any key the menu does not take.
    Outcome run(bool typing) {
        for (;;) {
            // Drawn anew on each turn, so the cursor keys below need only change current_.
            show();
            s_.set_mode(Mode::Menu);
            s_.hide_cursor();
            const std::uint8_t k = interaction_.keys.get_key();
            switch (k) {
            case key::Left:
                // Left and Right wrap around the ends of the list. On an empty list the wrap would
                // give index -1, hence the test.
                if (!names_.empty()) current_ = current_ == 0 ? count() - 1 : current_ - 1;
                break;
            case key::Right:
                if (!names_.empty()) current_ = current_ + 1 == count() ? 0 : current_ + 1;
                break;
            case key::Up:
                // This also covers an empty list, where current_ stays 0 and so the row is 0.
                if (row() == 0) {
                    s_.beep();
                } else {
                    current_ -= per_row_;
                }
                break;
            case key::Down:
                if (!names_.empty()) {
                    // Keeps the column and goes from the last row back to the top. A short last
                    // row is clamped: with 7 names, 5 per row, Down from index 3 aims at 8 and
                    // lands on 6.
                    const int col = current_ % per_row_;
                    const int next_row = row() + 1 > last_row() ? 0 : row() + 1;
                    current_ = std::min(next_row * per_row_ + col, count() - 1);
                }
                break;
            case key::Home: current_ = 0; break;
            case key::End: current_ = std::max(0, count() - 1); break;
            case key::Enter:
                // chosen() indexes names_ directly, so Enter must not end the menu when there is
                // nothing to choose.
                if (names_.empty()) {
                    s_.beep();
                    break;
                }
                return {Outcome::Kind::Chosen, k};
            case key::Esc: return {Outcome::Kind::Cancelled, k};
            default:
                // A blank (32) is left out, so it beeps and cannot be the first character typed.
                if (typing && k > 32 && k < 127) return {Outcome::Kind::Key, k};
                if (!typing) return {Outcome::Kind::Key, k};
                s_.beep();
            }
        }
    }

    // Valid only when there are names, as after a Chosen outcome.
    const std::string& chosen() const { return names_[static_cast<std::size_t>(current_)]; }
    void clear_names() { s_.clear_lines(kNamesLine, 1); }

private:
    int count() const { return static_cast<int>(names_.size()); }
    int row() const { return current_ / per_row_; }
    int last_row() const { return names_.empty() ? 0 : (count() - 1) / per_row_; }

    void show() {
        s_.set_attribute(kAttrNormal);
        s_.clear_lines(kNamesLine, 1);
        const int w = s_.width();
        s_.display().remove_highlight(kNamesLine * w, w);
        if (names_.empty()) return;
        // Only the row holding the current name is shown, so moving to another row pages the line.
        const int first = row() * per_row_;
        for (int i = first; i < first + per_row_ && i < count(); ++i) {
            s_.set_write_position((i - first) * kNameColumn, kNamesLine);
            s_.put_text(names_[static_cast<std::size_t>(i)]);
        }
        const int x = (current_ - first) * kNameColumn;
        // Cut at the screen edge so that the highlight does not run on into the next line.
        const int n = std::min<int>(static_cast<int>(chosen().size()), w - x);
        if (n > 0) s_.display().add_highlight(kNamesLine * w + x, n);
    }

    Interaction& interaction_;
    ScreenWriter& s_;
    std::vector<std::string> names_;
    int per_row_ = 1;
    int current_ = 0;
};

void write_prompt(ScreenWriter& s, std::string_view prompt) {
    s.set_attribute(kAttrNormal);
    s.clear_lines(kPromptLine, 2);
    s.set_write_position(0, kPromptLine);
    s.put_text(prompt);
}

}  // namespace

std::optional<std::string> prompt_name(Interaction& interaction, const NameList& list, std::string_view prompt) {
    ScreenWriter& s = interaction.screen;
    for (;;) {
        write_prompt(s, prompt);
        // Taken right after the prompt is written, since drawing the names moves the write
        // position.
        const int answer_col = s.write_col();
        // Made afresh on each round, so after an abandoned edit the menu starts at the first name
        // again.
        NameChooser chooser(interaction, list);
        const auto outcome = chooser.run(true);
        chooser.clear_names();
        if (outcome.kind == NameChooser::Outcome::Kind::Cancelled) {
            s.clear_panel();
            return std::nullopt;
        }
        if (outcome.kind == NameChooser::Outcome::Kind::Chosen) {
            std::string name = chooser.chosen();
            s.set_write_position(answer_col, kPromptLine);
            s.put_text(name);
            return name;
        }
        // The key that ended the menu is already read, so it becomes the first character of the
        // text to edit.
        std::string typed(1, static_cast<char>(outcome.key));
        s.set_write_position(answer_col, kPromptLine);
        const LineEditResult r = line_edit(interaction, typed, typed.size(), kNameMax + 1, false, false);
        if (!r.accepted) continue;
        if (typed.empty()) {
            s.beep();
            continue;
        }
        // The editor was given a limit one above kNameMax, so the answer is cut back to it.
        return typed.substr(0, kNameMax);
    }
}

NameMenuAnswer name_menu(Interaction& interaction, const NameList& list) {
    NameMenuAnswer answer;
    // Returns before a chooser exists, leaving the mode and the names line untouched.
    if (list.empty()) {
        interaction.screen.beep();
        answer.kind = NameMenuAnswer::Kind::Cancelled;
        return answer;
    }
    // The menu loop sets the mode to Menu; the caller's mode is put back once it ends.
    const Mode before = interaction.screen.mode();
    NameChooser chooser(interaction, list);
    const auto outcome = chooser.run(false);
    chooser.clear_names();
    interaction.screen.set_mode(before);
    switch (outcome.kind) {
    case NameChooser::Outcome::Kind::Chosen:
        answer.kind = NameMenuAnswer::Kind::Chosen;
        answer.name = chooser.chosen();
        break;
    case NameChooser::Outcome::Kind::Cancelled: answer.kind = NameMenuAnswer::Kind::Cancelled; break;
    case NameChooser::Outcome::Kind::Key:
        // The key has been consumed by the menu, so it travels in the answer for the caller to act
        // on.
        answer.kind = NameMenuAnswer::Kind::Key;
        answer.key = outcome.key;
        break;
    }
    return answer;
}

}  // namespace zel
