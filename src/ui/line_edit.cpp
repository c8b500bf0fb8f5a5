/*
 * Edits one line of text in a loop of showing the mode, drawing, getting a key and handling it,
 * until a key ends the edit. Handlers change the text, the cursor and the mode, and the next pass
 * draws the result, so none of them draws the text itself. The mode decides what a cursor key
 * does: in EDIT it moves within the text, otherwise it can end the edit or start pointing at a
 * cell. Pointing gives back text and a key, which the loop handles before it asks for another.
 */
#include "ui/line_edit.h"

#include <algorithm>
#include <cstring>

#include "base/ascii.h"
#include "ui/interaction.h"
#include "ui/help_contexts.h"

namespace zel {

// The test for the null character is needed because strchr also finds the terminator of its
// string.
bool expects_operand(char c) { return c != '\0' && std::strchr("(+-*/^=><#,", c) != nullptr; }

namespace {

constexpr int kBigStep = 5;
// Outside the range of a key code, which is one unsigned byte, so no key can be mistaken for it.
constexpr int kNoKey = -1;

bool is_arrow_or_page(std::uint8_t k) {
    return k == key::Up || k == key::Down || k == key::PgUp || k == key::PgDn || k == key::Window;
}

bool is_cursor_key(std::uint8_t k) {
    return k == key::Left || k == key::Right || k == key::Home || k == key::End || k == key::BigLeft ||
           k == key::BigRight;
}

bool is_command_key(std::uint8_t k) {
    return k == '/' || k == key::Goto || k == key::Graph || k == key::Table || k == key::Query;
}

// One edit from start to end, made in place on the caller's string: after a cancel that string is
// empty, not restored. cur_ stays within 0..text_.size(), and each draw fits the window that
// begins at offset_ around it.
class LineEditor {
public:
    // The line begins at the write position of this moment, so the caller sets that first. The
    // limit is one less than the size, 240 characters for 241; a size of 0 is tested apart because
    // the unsigned subtraction would wrap.
    LineEditor(Interaction& interaction, std::string& text, std::size_t cursor, std::size_t size, bool ready_flag,
               bool command_keys)
        : interaction_(interaction), screen_(interaction.screen), text_(text), max_len_(size > 0 ? size - 1 : 0), size_(size),
          ready_(ready_flag), command_keys_(command_keys), col0_(interaction.screen.write_col()),
          line_(interaction.screen.write_line()) {
        if (text_.size() > max_len_) text_.resize(max_len_);
        cur_ = std::min(cursor, text_.size());
        mode_ = (ready_ && text_.empty()) ? Mode::Ready : Mode::Edit;
    }

    LineEditResult run() {
        int pending = kNoKey;  // the key that ended pointing, handled as if typed
        for (;;) {
            show_mode();
            draw();
            std::uint8_t k;
            if (pending != kNoKey) {
                k = static_cast<std::uint8_t>(pending);
                pending = kNoKey;
            } else {
                k = interaction_.keys.get_key();
                // A Ctrl-Break comes as Esc with the mode set to EDIT: the
                // Esc clears the line and the next one cancels it.
                if (interaction_.keys.break_pending()) mode_ = Mode::Edit;
            }
            if (auto end = handle(k, pending)) {
                show_mode();
                end->size = size_;
                return *end;
            }
        }
    }

private:
    Mode implied_mode() const {
        if (text_.empty()) return Mode::Ready;
        return is_value_start(text_[0]) ? Mode::Value : Mode::Label;
    }

    // With the READY flag the mode follows the text, unless it is EDIT.
    void recompute() {
        if (ready_ && mode_ != Mode::Edit) mode_ = implied_mode();
    }

    void show_mode() {
        screen_.set_mode(mode_);
        // Without the READY flag the help context stays the one the caller set.
        if (!ready_) return;
        switch (mode_) {
        case Mode::Ready: interaction_.help_context = kHelpReady; break;
        case Mode::Value: interaction_.help_context = kHelpValue; break;
        case Mode::Label: interaction_.help_context = kHelpLabel; break;
        default: interaction_.help_context = kHelpEdit; break;
        }
    }

    // The visible part: the rest of the line, or the size if smaller.
    std::size_t visible() const {
        // With a width of 80 and a start in column 10, 70 columns are left: a size of 241 shows 70
        // characters at a time, a size of 60 takes 60 columns. At least one column is used even at
        // the right edge.
        const int rest = screen_.width() - col0_;
        std::size_t v = rest > 0 ? static_cast<std::size_t>(rest) : 1;
        return std::max<std::size_t>(1, std::min(v, size_));
    }

    void draw() {
        const std::size_t vis = visible();
        if (text_.size() < vis) offset_ = 0;
        if (cur_ < offset_) offset_ = cur_;
        // Scrolls just far enough to put the cursor in the last visible column: with 70 columns
        // and the cursor at 70, the offset becomes 1.
        if (cur_ >= offset_ + vis) offset_ = cur_ - vis + 1;
        const std::size_t shown = std::min(vis, text_.size() - std::min(offset_, text_.size()));
        screen_.set_attribute(kAttrNormal);
        screen_.set_write_position(col0_, line_);
        screen_.put_text(std::string_view(text_).substr(offset_, shown));
        // Wipes what a longer text left on the screen at the previous draw.
        screen_.put_blanks(static_cast<int>(vis - shown));
        // The empty READY line shows no cursor, as the worksheet in READY does.
        if (mode_ != Mode::Ready)
            screen_.display().set_cursor(cursor_column(), line_);
        else if (ready_)
            screen_.hide_cursor();
        screen_.set_write_position(cursor_column(), line_);
    }

    int cursor_column() const { return col0_ + static_cast<int>(cur_ - offset_); }

    void beep() { screen_.beep(); }

    void insert(std::uint8_t ch) {
        if (text_.size() >= max_len_) {
            beep();
            return;
        }
        text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(cur_), static_cast<char>(ch));
        ++cur_;
        recompute();
    }

    // Beeps when the cursor cannot move at all. A big step is cut at the ends instead: from 9 in a
    // text of 12 it goes to 12 without a beep, and the next one beeps.
    void move_cursor(std::uint8_t k) {
        const std::size_t len = text_.size();
        std::size_t to = cur_;
        switch (k) {
        case key::Left: to = cur_ > 0 ? cur_ - 1 : cur_; break;
        case key::Right: to = cur_ < len ? cur_ + 1 : cur_; break;
        case key::Home: to = 0; break;
        case key::End: to = len; break;
        case key::BigLeft: to = cur_ > kBigStep ? cur_ - kBigStep : 0; break;
        case key::BigRight: to = std::min(len, cur_ + kBigStep); break;
        default: break;
        }
        if (to == cur_)
            beep();
        else
            cur_ = to;
    }

    // A movement key not used for the cursor. Without the READY flag it
    // beeps; with it it ends the edit, unless an operand is expected at the
    // end of a value, when it starts pointing.
    std::optional<LineEditResult> movement(std::uint8_t k, int& pending) {
        if (!ready_) {
            beep();
            return std::nullopt;
        }
        // With the cursor at the end of "+A1*" an arrow starts pointing; after "+A1" it ends the
        // edit. The test for an empty text comes first, so cur_ - 1 is a valid index.
        const bool operand_expected = !text_.empty() && is_value_start(text_[0]) && cur_ == text_.size() &&
                                      expects_operand(text_[cur_ - 1]);
        if (!operand_expected) return LineEditResult{true, k};
        if (!interaction_.edit_hooks.point) {
            beep();
            return std::nullopt;
        }
        screen_.set_write_position(cursor_column(), line_);
        std::optional<PointAnswer> answer = interaction_.edit_hooks.point(k);
        if (!answer) return std::nullopt;
        // The address goes in whole or not at all, since a cut one could name another cell.
        if (text_.size() + answer->text.size() <= max_len_) {
            text_.insert(cur_, answer->text);
            cur_ += answer->text.size();
            recompute();
        } else {
            beep();
        }
        // Passed on even when the text did not fit. After "+A1*", pointing that gives "B5" and the
        // key + leaves "+A1*B5+".
        pending = answer->key;
        return std::nullopt;
    }

    // Replaces the whole text with its value and goes to EDIT with the cursor at the end. A text
    // that is not a value or does not compile stays as it was, with a beep.
    void calc() {
        if (ready_ && !text_.empty() && is_value_start(text_[0]) && interaction_.edit_hooks.calc) {
            std::string_view body(text_);
            if (body.front() == '+') body.remove_prefix(1);
            if (std::optional<std::string> value = interaction_.edit_hooks.calc(body)) {
                text_ = std::move(*value);
                if (text_.size() > max_len_) text_.resize(max_len_);
                cur_ = text_.size();
                mode_ = Mode::Edit;
                return;
            }
        }
        beep();
    }

    void edit_key() {
        // On an empty line with the READY flag the key fetches the cell's contents; in the other
        // cases it switches EDIT on or off.
        if (ready_ && text_.empty()) {
            if (!interaction_.edit_hooks.cell_contents) {
                beep();
                return;
            }
            std::optional<std::string> contents = interaction_.edit_hooks.cell_contents();
            if (!contents) {
                beep();
                return;
            }
            text_ = std::move(*contents);
            // The limit can grow but never shrinks: contents of 300 characters raise 240 to 300
            // and the size to 301, which run() reports to the caller.
            max_len_ = std::max(max_len_, text_.size());
            size_ = max_len_ + 1;
            cur_ = text_.size();
            mode_ = Mode::Edit;
            return;
        }
        if (mode_ == Mode::Edit)
            mode_ = ready_ ? implied_mode() : Mode::Ready;
        else
            mode_ = Mode::Edit;
    }

    // An empty result means that editing goes on; a filled one ends it. The order of the tests
    // below matters, because some keys belong to several groups.
    std::optional<LineEditResult> handle(std::uint8_t k, int& pending) {
        switch (k) {
        case key::Esc:
            if (text_.empty()) return LineEditResult{false, k};
            text_.clear();
            cur_ = 0;
            offset_ = 0;
            // EDIT survives the clearing; VALUE and LABEL fall back to READY.
            recompute();
            return std::nullopt;
        case key::Enter:
            return LineEditResult{true, k};
        case key::Backspace:
            if (cur_ == 0) {
                beep();
            } else {
                text_.erase(--cur_, 1);
                recompute();
            }
            return std::nullopt;
        case key::Del:
            if (cur_ >= text_.size()) {
                beep();
            } else {
                text_.erase(cur_, 1);
                recompute();
            }
            return std::nullopt;
        case key::Calc:
            if (ready_ && text_.empty()) return LineEditResult{true, k};
            calc();
            return std::nullopt;
        case key::Edit:
            edit_key();
            return std::nullopt;
        default:
            break;
        }
        // Comes before the movement test, which would otherwise take Left, Right, HOME and END as
        // keys that end the edit.
        if (is_cursor_key(k) && mode_ == Mode::Edit) {
            move_cursor(k);
            return std::nullopt;
        }
        if (is_cursor_key(k) || is_arrow_or_page(k)) return movement(k, pending);
        // Tested before the printable characters because of the slash: it ends the edit on an
        // empty line that allows commands, but is typed into "+A1/".
        if (is_command_key(k)) {
            if (command_keys_ && ready_ && text_.empty()) return LineEditResult{true, k};
            if (key::is_printable(k))
                insert(k);
            else
                beep();
            return std::nullopt;
        }
        if (key::is_printable(k))
            insert(k);
        else
            beep();
        return std::nullopt;
    }

    Interaction& interaction_;
    ScreenWriter& screen_;
    std::string& text_;
    std::size_t max_len_;
    std::size_t size_;
    const bool ready_;
    const bool command_keys_;
    const int col0_;
    const int line_;
    std::size_t cur_ = 0;
    std::size_t offset_ = 0;
    Mode mode_ = Mode::Edit;
};

}  // namespace

LineEditResult line_edit(Interaction& interaction, std::string& text, std::size_t cursor, std::size_t size,
                         bool ready_flag, bool command_keys) {
    return LineEditor(interaction, text, cursor, size, ready_flag, command_keys).run();
}

}  // namespace zel
