/*
 * Lets the user choose a range by pointing, typing or naming it, and runs data input over the
 * unprotected cells of a range. A Pointing session moves the window's real cursor as keys arrive,
 * and on the ending key it records the corners before putting the old place back. range_prompt
 * repeats such sessions until it has a range or Esc, and point_in_formula turns one session into
 * text for a formula. range_input first asks range_prompt for its range, then alternates between
 * ready_entry and a search for the next cell.
 */
#include "ui/point_mode.h"

#include <algorithm>

#include "base/restart.h"
#include "formula/ref_parse.h"
#include "formula/reference_word.h"
#include "sheet/window_view.h"
#include "ui/help_contexts.h"
#include "ui/keys.h"
#include "ui/ready_entry.h"

namespace zel {

namespace {

std::string corner_text(CellAddr a, bool col_abs, bool row_abs) {
    std::string s;
    if (col_abs) s += '$';
    s += column_letters(a.col);
    if (row_abs) s += '$';
    // Rows count from 0 inside and from 1 in text, so row 4 is written as 5.
    s += std::to_string(a.row + 1);
    return s;
}

class Pointing {
public:
    // The place, write position and mode are taken before the pointer moves, so that finish can
    // put them back. The origin is also the cell the pointer stood on at first, even when the
    // session starts from another range.
    Pointing(SheetContext& context, const Range& start, bool anchored, bool from_range)
        : context_(context), screen_(context.screen()), place_(PointerPlace::of(context.settings())), text_col_(screen_.write_col()),
          text_line_(screen_.write_line()), old_mode_(screen_.mode()) {
        result_.origin = context.pointer();
        if (from_range && start.is_set()) {
            // The pointer takes the lower right corner and the anchor the upper left: a start of
            // B2..D5 leaves the pointer on D5 and the anchor on B2.
            set_pointer(CellAddr{start.c2, start.r2});
            result_.anchored = anchored;
            result_.anchor = anchored ? CellAddr{start.c1, start.r1} : context.pointer();
        } else {
            result_.anchored = anchored;
            result_.anchor = context.pointer();
        }
        // The place to go back to is where the pointer stood before.
    }

    PointResult run(std::optional<std::uint8_t> first_key) {
        std::optional<std::uint8_t> ending;
        // The key that opened the session is handled before the first display, so an arrow has
        // already moved the pointer when the range is shown. If that key ends the session, show is
        // not called.
        if (first_key) ending = handle(*first_key);
        while (!ending) {
            show();
            ending = handle(context_.interaction.keys.get_key());
        }
        result_.key = *ending;
        result_.free = context_.pointer();
        // Without an anchor the answer is a single cell, so both corners become the pointer's
        // cell.
        if (!result_.anchored) result_.anchor = result_.free;
        finish();
        return result_;
    }

private:
    void set_pointer(CellAddr a) {
        WindowBlock& w = context_.window();
        // Clamped so that a corner beyond the sheet's edge cannot put the cursor outside it.
        w.cursor_column = std::min<std::uint16_t>(a.col, kColumns - 1);
        w.cursor_row = std::min<std::uint16_t>(a.row, kRows - 1);
    }

    PointResult current() const {
        // Works on a copy, because the corners in result_ are not final while keys still arrive.
        PointResult r = result_;
        r.free = context_.pointer();
        if (!r.anchored) r.anchor = r.free;
        return r;
    }

    // The range text after the prompt, the highlight and the screen.
    void show() {
        screen_.set_mode(Mode::Point);
        const PointResult r = current();
        screen_.set_attribute(kAttrNormal);
        screen_.set_write_position(text_col_, text_line_);
        // The new text may be shorter than the last one, as when A1..B10 shrinks to A1, and the
        // old tail must go.
        screen_.clear_to_end_of_line();
        screen_.put_text(r.text());
        context_.view.set_point_range(r.range());
        context_.view.redisplay();
    }

    void finish() {
        if (place_.restore(context_.settings())) screen_.mark_for_redraw();
        // The range is dropped before the display is refreshed, otherwise its highlight would be
        // drawn once more.
        context_.view.set_point_range(std::nullopt);
        context_.view.redisplay();
        screen_.set_mode(old_mode_);
        screen_.set_write_position(text_col_, text_line_);
    }

    void period() {
        if (!result_.anchored) {
            result_.anchored = true;
            result_.anchor = context_.pointer();
            return;
        }
        // The free corner goes to the next corner clockwise: the columns of
        // the two corners are exchanged, the next time the rows.
        CellAddr free = context_.pointer();
        CellAddr& anchor = result_.anchor;
        // With anchor A1 and pointer C5, successive periods take the pointer to A5, A1, C1 and
        // back to C5, while the anchor moves to the opposite corner. The range covered stays the
        // same throughout.
        if (!cycle_rows_)
            std::swap(anchor.col, free.col);
        else
            std::swap(anchor.row, free.row);
        cycle_rows_ = !cycle_rows_;
        set_pointer(free);
    }

    void absolute() {
        // A1 -> $A$1 -> A$1 -> $A1 -> A1
        bool& c = result_.column_absolute;
        bool& r = result_.row_absolute;
        // The two flags apply to both corners, so one press turns B2..D5 into $B$2..$D$5.
        if (!c && !r) {
            c = r = true;
        } else if (c && r) {
            c = false;
        } else if (!c && r) {
            c = true;
            r = false;
        } else {
            c = false;
        }
    }

    // Returns the key when it ends the session and nothing when it was used up here. Movement is
    // tried first, so a key taken by move_pointer never reaches the switch.
    std::optional<std::uint8_t> handle(std::uint8_t k) {
        if (move_pointer(context_, k, true)) return std::nullopt;
        switch (k) {
        // Needs its own case: a period is printable and would otherwise end the session in the
        // default branch.
        case '.': period(); return std::nullopt;
        case key::Backspace:
            if (place_.restore(context_.settings())) screen_.mark_for_redraw();
            result_.anchored = false;
            return std::nullopt;
        case key::Esc:
            // With an anchor set, Esc frees it and returns the pointer to that corner; it takes
            // another Esc to leave.
            if (!result_.anchored) return k;
            result_.anchored = false;
            set_pointer(result_.anchor);
            return std::nullopt;
        case key::Abs: absolute(); return std::nullopt;
        case key::Enter:
        case key::Name: return k;
        default:
            // A printable key ends pointing and is passed to the caller, which uses it as the
            // first typed character or as the key that follows the reference.
            if (key::is_printable(k)) return k;
            screen_.beep();
            return std::nullopt;
        }
    }

    SheetContext& context_;
    // Must stay declared before text_col_, text_line_ and old_mode_, whose initializers read from
    // it.
    ScreenWriter& screen_;
    PointerPlace place_;
    int text_col_, text_line_;
    Mode old_mode_;
    PointResult result_;
    bool cycle_rows_ = false;
};

// A typed or chosen range text, read relative to the pointer's cell.
Range parse_range_text(SheetContext& context, std::string_view text) {
    auto ref = ref_parse(text, context.pointer(), false, context.names());
    // The reference must cover the whole text; characters left over behind a good address are an
    // error too.
    if (!ref || ref->length != text.size()) raise_error(Error::IllegalAddress);
    return resolve_reference(*ref, context.pointer());
}

}  // namespace

Range PointResult::range() const {
    // The pointer may stand on any side of the anchor: anchor D5 with pointer B2 still gives
    // B2..D5.
    return Range{std::min(anchor.col, free.col), std::min(anchor.row, free.row), std::max(anchor.col, free.col),
                 std::max(anchor.row, free.row)};
}

std::array<std::uint16_t, 4> PointResult::words() const {
    auto col = [&](CellAddr a) { return typed_word(a.col, origin.col, column_absolute); };
    auto row = [&](CellAddr a) { return typed_word(a.row, origin.row, row_absolute); };
    // The anchor comes first and the corners are not sorted, unlike in range(). A single cell
    // fills both pairs with the same corner.
    const CellAddr second = anchored ? free : anchor;
    return {col(anchor), row(anchor), col(second), row(second)};
}

std::string PointResult::text() const {
    std::string s = corner_text(anchor, column_absolute, row_absolute);
    if (anchored) {
        s += "..";
        s += corner_text(free, column_absolute, row_absolute);
    }
    return s;
}

PointResult point_mode(SheetContext& context, std::optional<std::uint8_t> first_key, const Range& start, bool anchored,
                       bool from_range) {
    return Pointing(context, start, anchored, from_range).run(first_key);
}

// The range is both the starting point and the answer. It is assigned right before a return of
// true, so Esc or an address that fails to parse leaves the caller's value as it was.
bool range_prompt(SheetContext& context, std::string_view prompt, Range& range, RangeStart start) {
    ScreenWriter& screen = context.screen();
    screen.set_attribute(kAttrNormal);
    screen.put_text(prompt);
    const int col = screen.write_col(), line = screen.write_line();
    screen.clear_to_end_of_line();

    bool anchored = start != RangeStart::Free;
    bool from_range = start == RangeStart::FromRange;
    // An unset range offers no corner to start from, so pointing begins free at the pointer.
    if (!range.is_set() || range.c2 == kUnset) anchored = from_range = false;
    // A one-cell range starts free, so the user can move to another cell without first pressing
    // Esc to drop an anchor.
    if (from_range && range.c1 == range.c2 && range.r1 == range.r2) anchored = false;

    auto write_answer = [&](std::string_view text) {
        screen.set_write_position(col, line);
        screen.clear_to_end_of_line();
        screen.put_text(text);
    };
    for (;;) {
        screen.set_write_position(col, line);
        const PointResult p = point_mode(context, std::nullopt, range, anchored, from_range);
        std::uint8_t k = p.key;
        if (k == key::Name) {
            if (!context.hooks.name_menu) {
                screen.beep();
                continue;
            }
            const NameMenuAnswer answer = context.hooks.name_menu();
            if (answer.kind == NameMenuAnswer::Kind::Cancelled) continue;
            if (answer.kind == NameMenuAnswer::Kind::Chosen) {
                write_answer(answer.name);
                range = parse_range_text(context, answer.name);
                return true;
            }
            // The name menu was left with some other key, which is now treated as if it had ended
            // the pointing; Enter accepts the range pointed at before the menu opened.
            k = answer.key;
        }
        if (k == key::Esc) return false;
        if (k == key::Enter) {
            range = p.range();
            return true;
        }
        if (key::is_printable(k)) {
            std::string text(1, static_cast<char>(k));
            screen.set_write_position(col, line);
            screen.clear_to_end_of_line();
            // The typed character is already in the text with the edit position behind it. If the
            // edit is not accepted, pointing starts over from the original range.
            const LineEditResult edit = line_edit(context.interaction, text, text.size(), kRangeAnswerSize, false, false);
            if (!edit.accepted) continue;
            range = parse_range_text(context, text);
            return true;
        }
        screen.beep();
    }
}

std::optional<PointAnswer> point_in_formula(SheetContext& context, std::uint8_t first_key) {
    // Starts free at the pointer with no earlier range. The ending key goes back with the text, so
    // the formula can continue with it.
    const PointResult p = point_mode(context, first_key, Range::unset(), false, false);
    if (p.key == key::Esc) return std::nullopt;
    return PointAnswer{p.text(), p.key};
}

// --- /Range Input ------------------------------------------------------------------

namespace {

bool unprotected(const CellStore& cells, int c, int r) {
    return !fmt::is_protected(
        cells.format_at(CellAddr{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)}));
}

// The cells of a range in row order (across, then down) or column order,
// numbered 0 .. count - 1.
class InputRange {
public:
    // Expects ordered corners, since the width and height serve as divisors.
    InputRange(const CellStore& cells, Range r, bool by_row) : cells_(cells), r_(r), by_row_(by_row) {}
    long count() const { return static_cast<long>(r_.c2 - r_.c1 + 1) * (r_.r2 - r_.r1 + 1); }
    CellAddr at(long i) const {
        const long w = r_.c2 - r_.c1 + 1, h = r_.r2 - r_.r1 + 1;
        // In B2..D3, three wide and two high, index 4 is C3 by row (column 1, row 1) but D2 by
        // column (column 2, row 0).
        const long c = by_row_ ? i % w : i / h, r = by_row_ ? i / w : i % h;
        return CellAddr{static_cast<std::uint16_t>(r_.c1 + c), static_cast<std::uint16_t>(r_.r1 + r)};
    }
    long index(CellAddr a) const {
        const long w = r_.c2 - r_.c1 + 1, h = r_.r2 - r_.r1 + 1;
        const long c = a.col - r_.c1, r = a.row - r_.r1;
        // The inverse of at(): in B2..D3 the cell C3 is index 4 by row and 3 by column.
        return by_row_ ? r * w + c : c * h + r;
    }
    // The next unprotected cell from index `from` stepping by `step` (+1 or
    // -1), `from` itself included when `include`, wrapping; nothing when
    // the range holds none.
    std::optional<CellAddr> search(long from, int step, bool include) const {
        const long n = count();
        long i = include ? from : from + step;
        // At most n cells are tried, so the search ends even if all are protected. Without
        // `include` the last one tried is the starting cell itself, so a lone unprotected cell
        // finds itself again.
        for (long k = 0; k < n; ++k, i += step) {
            // The remainder of a negative number is negative in C++, hence the added n: with six
            // cells, -1 becomes 5.
            i = ((i % n) + n) % n;
            const CellAddr a = at(i);
            if (unprotected(cells_, a.col, a.row)) return a;
        }
        return std::nullopt;
    }

private:
    const CellStore& cells_;
    Range r_;
    bool by_row_;
};

// Puts the pointer and the scroll position back and gives a suspended macro
// back, however /Range Input ends.
class RangeInputScope {
public:
    explicit RangeInputScope(SheetContext& context) : context_(context), window_(context.settings().current_window) {
        const WindowBlock& w = context.window();
        col_ = w.cursor_column;
        row_ = w.cursor_row;
        left_ = w.left_column;
        top_ = w.top_row;
        if (context.hooks.suspend_macro) context.hooks.suspend_macro();
    }
    ~RangeInputScope() {
        // Uses the window that was current at the start, which is where the saved place belongs
        // even if another is current by now. The mask keeps the index at 0 or 1.
        WindowBlock& w = context_.settings().windows[static_cast<std::size_t>(window_ & 1)];
        w.cursor_column = col_;
        w.cursor_row = row_;
        w.left_column = left_;
        w.top_row = top_;
        // The column count depends on left_column and must be renewed after it changes.
        count_columns(w);
        context_.screen().mark_for_redraw();
        // With a Ctrl-Break pending the macro stays suspended instead of running on.
        if (context_.hooks.resume_macro && !context_.interaction.keys.break_pending()) context_.hooks.resume_macro();
    }
    // A copy would restore the window and resume the macro a second time.
    RangeInputScope(const RangeInputScope&) = delete;
    RangeInputScope& operator=(const RangeInputScope&) = delete;

private:
    SheetContext& context_;
    int window_;
    std::uint16_t col_, row_, left_, top_;
};

}  // namespace

void range_input(SheetContext& context) {
    context.interaction.help_context = kHelpRangeInput;
    ScreenWriter& screen = context.screen();
    screen.set_attribute(kAttrNormal);
    screen.set_write_position(0, 1);
    Range r = Range::cell(context.pointer());
    if (!range_prompt(context, "Enter data input range: ", r, RangeStart::AtPointer)) return;
    screen.clear_lines(1, 2);

    // Created after the prompt, so a running macro can still supply the range; from here on the
    // answers come from the keyboard. Esc at the prompt returns earlier, with nothing to restore.
    RangeInputScope scope(context);
    WindowBlock& w = context.window();
    w.left_column = r.c1;
    w.top_row = r.r1;
    count_columns(w);
    screen.mark_for_redraw();

    const InputRange by_row(context.cells(), r, true), by_column(context.cells(), r, false);
    // Starts at the upper left cell and includes it, so the first input cell is the first
    // unprotected one in reading order.
    std::optional<CellAddr> cell = by_row.search(0, 1, true);
    if (!cell) raise_error(Error::NoUnprotectedCells);

    for (;;) {
        w.cursor_column = cell->col;
        w.cursor_row = cell->row;
        if (make_pointer_visible(w)) screen.mark_for_redraw();
        // Show one more column or row before the input cell, inside the range.
        if (w.cursor_column == w.left_column && w.left_column != r.c1) {
            // Cannot go below 0: the input cell lies inside the range and this column is not its
            // first, so it is greater than r.c1.
            w.left_column = static_cast<std::uint16_t>(w.left_column - 1);
            count_columns(w);
            screen.mark_for_redraw();
        }
        if (w.cursor_row == w.top_row && w.top_row != r.r1) {
            w.top_row = static_cast<std::uint16_t>(w.top_row - 1);
            screen.mark_for_redraw();
        }
        context.view.redisplay();

        const EntryResult e = ready_entry(context, false);
        if (e.cancelled) return;
        if (!e.nothing_entered) {
            if (context.settings().recalc_automatic) context.recalc.run();
            screen.mark_for_redraw();
            // Enter after an entry stays on the same cell; Enter or Esc with nothing entered ends
            // the input. An entry ended by another key goes on to the switch, so an arrow both
            // stores and moves.
            if (e.last_key == key::Enter) continue;
        } else if (e.last_key == key::Enter || e.last_key == key::Esc) {
            return;
        }
        std::optional<CellAddr> next;
        switch (e.last_key) {
        // Left and Right follow the row order, Up and Down the column order. Right from the end of
        // a row goes on in the next row, and from the last cell it wraps to the first.
        case key::Right: next = by_row.search(by_row.index(*cell), 1, false); break;
        case key::Left: next = by_row.search(by_row.index(*cell), -1, false); break;
        case key::Down: next = by_column.search(by_column.index(*cell), 1, false); break;
        case key::Up: next = by_column.search(by_column.index(*cell), -1, false); break;
        case key::Home: next = by_row.search(0, 1, true); break;
        // Searches backwards from the last index, itself included, to find the last unprotected
        // cell.
        case key::End: next = by_row.search(by_row.count() - 1, -1, true); break;
        default: screen.beep(); break;
        }
        // A key without a meaning here leaves `next` empty, and the pointer stays on the current
        // cell.
        if (next) cell = next;
    }
}

}  // namespace zel
