/*
 * Turns one movement key into a new pointer cell and, where needed, a new left column or top row
 * in the current window's block. move_pointer filters the key and gives it to a Mover that lives
 * for that key only, so the state kept between keys is in the shared window block, the settings
 * and the END and Scroll Lock indicators. Moves that shift a window by columns or pages mark the
 * screen for redraw, while single-row scrolls go through the view. The GOTO and WINDOW keys change
 * the same block directly.
 */
#include "ui/pointer.h"

#include <algorithm>

#include "ui/help_contexts.h"
#include "ui/keys.h"
#include "ui/point_mode.h"

namespace zel {

namespace {

constexpr int kLastColumn = kColumns - 1;
constexpr int kLastRow = kRows - 1;

// Holds a reference to the window that was current at construction. After switch_window it still
// names the old window, so nothing here may use it once that call has been made.
class Mover {
public:
    Mover(SheetContext& context, bool pointing)
        : context_(context), screen_(context.screen()), w_(context.window()), pointing_(pointing) {}

    bool run(std::uint8_t k) {
        Indicators& ind = screen_.indicators();
        const bool arrow = k == key::Up || k == key::Down || k == key::Left || k == key::Right;
        // END waits for an arrow or HOME and is used up by it. Another key, such as PGDN, does its
        // usual work and leaves END on.
        if (ind.end && (arrow || k == key::Home)) {
            ind.end = false;
            // END HOME goes to the last column and row of the cell table; an empty table gives
            // column 0, row 0.
            if (arrow)
                end_move(k);
            else
                set_pointer(std::max<int>(context_.cells().columns(), 1) - 1, std::max<int>(context_.cells().rows(), 1) - 1);
            return true;
        }
        const bool scroll_lock = ind.locks.scroll;
        switch (k) {
        case key::Right:
            // With Scroll Lock the window is tried first; when it has no room to scroll, the arrow
            // moves the pointer as usual.
            if (!(scroll_lock && scroll_right())) right();
            return true;
        case key::Left:
            if (!(scroll_lock && scroll_left())) left();
            return true;
        case key::Down:
            if (!(scroll_lock && scroll_down())) down();
            return true;
        case key::Up:
            if (!(scroll_lock && scroll_up())) up();
            return true;
        case key::PgDn: page_down(); return true;
        case key::PgUp: page_up(); return true;
        case key::BigRight: big_right(); return true;
        case key::BigLeft: big_left(); return true;
        case key::Home: set_pointer(fmc(), fmr()); return true;
        case key::End: ind.end = !ind.end; return true;
        case key::Window: switch_window(context_.settings(), screen_); return true;
        default: return false;
        }
    }

private:
    int col() const { return w_.cursor_column; }
    int row() const { return w_.cursor_row; }
    int fmc() const { return first_movable_column(w_, pointing_); }
    int fmr() const { return first_movable_row(w_, pointing_); }
    void beep() { screen_.beep(); }
    void mark() { screen_.mark_for_redraw(); }
    // Callers may pass sums that run off the sheet. Clamping comes before the narrowing, as -1
    // would otherwise wrap to 65535.
    void set_pointer(int c, int r) {
        w_.cursor_column = static_cast<std::uint16_t>(std::clamp(c, 0, kLastColumn));
        w_.cursor_row = static_cast<std::uint16_t>(std::clamp(r, 0, kLastRow));
    }
    // The number of columns shown depends on where the window starts, so it is counted again with
    // each change of the left column.
    void set_left(int c) {
        w_.left_column = static_cast<std::uint16_t>(std::clamp(c, 0, kLastColumn));
        count_columns(w_);
    }

    // Scrolls the current window by one row through the driver, and the
    // other one with it when side-by-side windows scroll together.
    void scroll_row(int direction) {
        // scroll_down and scroll_up read top_row again after this call and rely on it having
        // moved.
        context_.view.scroll_one_row(context_.settings().current_window, direction);
        if (context_.settings().split == WindowSplit::Vertical && context_.settings().scroll_sync)
            context_.view.scroll_one_row(context_.settings().current_window ^ 1, direction);
    }

    void right() {
        if (col() >= kLastColumn) return beep();
        set_pointer(col() + 1, row());
    }
    void left() {
        if (col() <= fmc()) return beep();
        set_pointer(col() - 1, row());
    }
    void down() {
        if (row() >= kLastRow) return beep();
        // Must be taken before the pointer moves. With top row 0 and 20 scrolling rows, a pointer
        // on row 19 goes to row 20 and the window follows by one.
        const bool at_bottom = row() == w_.top_row + scrolling_rows(w_) - 1;
        set_pointer(col(), row() + 1);
        if (at_bottom) scroll_row(+1);
    }
    void up() {
        if (row() <= fmr()) return beep();
        const bool at_top = row() == w_.top_row;
        set_pointer(col(), row() - 1);
        if (at_top && w_.top_row > 0) scroll_row(-1);
    }

    // Scroll Lock: the window moves and the pointer stays, unless its cell
    // would leave the window. False when there is no room to scroll.
    bool scroll_down() {
        if (w_.top_row + scrolling_rows(w_) - 1 >= kLastRow) return false;
        scroll_row(+1);
        // A pointer on the old top row has just scrolled out of view, so it is carried along to
        // the new top row.
        if (row() < w_.top_row) set_pointer(col(), w_.top_row);
        return true;
    }
    bool scroll_up() {
        // The subtraction is done in int, so a top row of 0 gives -1 and is refused instead of
        // wrapping.
        if (w_.top_row - 1 < fmr()) return false;
        scroll_row(-1);
        const int last = w_.top_row + scrolling_rows(w_) - 1;
        if (row() > last) set_pointer(col(), last);
        return true;
    }
    bool scroll_right() {
        count_columns(w_);
        if (visible_column(w_, w_.columns_shown - 1) >= kLastColumn) return false;
        set_left(w_.left_column + 1);
        mark();
        if (col() < w_.left_column) set_pointer(w_.left_column, row());
        return true;
    }
    bool scroll_left() {
        if (w_.left_column - 1 < fmc()) return false;
        set_left(w_.left_column - 1);
        mark();
        // Worked out after set_left, because the new left column can change how many columns fit.
        // If 4 to 9 now show, a pointer on column 10 goes to 9.
        const int last = w_.left_column + scrolling_columns(w_) - 1;
        if (col() > last) set_pointer(last, row());
        return true;
    }

    void page_down() {
        if (row() >= kLastRow) return beep();
        const int page = scrolling_rows(w_);
        // The window moves only if a row remains below the new page; otherwise just the pointer
        // goes to the last row. In the full move both shift by the same amount, so the pointer
        // keeps its place on the screen.
        if (w_.top_row + 2 * page > kLastRow) {
            set_pointer(col(), kLastRow);
            return;
        }
        w_.top_row = static_cast<std::uint16_t>(w_.top_row + page);
        set_pointer(col(), row() + page);
        mark();
    }
    void page_up() {
        const int first = fmr();
        if (row() <= first) return beep();
        const int page = scrolling_rows(w_);
        // Without a full page above, the pointer goes to the first movable row and the window
        // stays.
        if (w_.top_row - page < first) {
            set_pointer(col(), first);
            return;
        }
        w_.top_row = static_cast<std::uint16_t>(w_.top_row - page);
        set_pointer(col(), row() - page);
        mark();
    }

    void big_right() {
        count_columns(w_);
        const int next = w_.left_column + scrolling_columns(w_);
        if (next >= kLastColumn) return beep();
        set_left(next);
        set_pointer(next, row());
        mark();
    }
    void big_left() {
        const int first = fmc();
        if (w_.left_column <= first) return beep();
        // The column just left of the old left column becomes the last one
        // fully shown: the smallest left column that still shows it.
        const int target = w_.left_column - 1;
        int l = target;
        set_left(l);
        // Each try sets the window for real, since the test depends on the column count at that
        // position. With left column 20 and eight equal columns, 18 down to 12 still show column
        // 19; 11 does not, so the loop stops with l at 12 and the later set_left undoes the failed
        // try.
        while (l - 1 >= first) {
            set_left(l - 1);
            if (!column_in_scrolling_part(w_, target)) break;
            --l;
        }
        if (l == target && l > first) --l;
        set_left(l);
        set_pointer(l, row());
        mark();
    }

    bool filled(int c, int r) const {
        return context_.cells().lookup(CellAddr{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)}).kind() !=
               CellKind::Blank;
    }

    // END and an arrow: to the end of a run of filled cells, or to the next
    // filled cell, stopping at the sheet's edge.
    void end_move(std::uint8_t k) {
        const int dc = k == key::Right ? 1 : k == key::Left ? -1 : 0;
        const int dr = k == key::Down ? 1 : k == key::Up ? -1 : 0;
        const int limit = dc > 0 ? kLastColumn : dc < 0 ? fmc() : dr > 0 ? kLastRow : fmr();
        int c = col(), r = row();
        // The pointer may already be left of or above the first movable cell, as in frozen titles,
        // so equality alone would miss the limit in those directions.
        auto at_limit = [&] { return (dc != 0 ? c : r) == limit || (dc < 0 && c < limit) || (dr < 0 && r < limit); };
        if (at_limit()) return beep();
        // Cells beyond the table are blank: a search into them ends at the edge.
        auto beyond_table = [&] {
            return (dc > 0 && c >= context_.cells().columns()) || (dr > 0 && r >= context_.cells().rows());
        };
        // With columns 0 to 2 and 5 filled, END Right goes from 0 to 2, the end of the run, then
        // from 2 to 5, the next filled cell, and from 5 to the last column.
        if (filled(c, r) && filled(c + dc, r + dr)) {
            while (!at_limit() && filled(c + dc, r + dr)) {
                c += dc;
                r += dr;
            }
        } else {
            // The first step is taken untested, so a filled starting cell is not found as its own
            // answer.
            c += dc;
            r += dr;
            while (!at_limit() && !filled(c, r)) {
                if (beyond_table()) {
                    (dc != 0 ? c : r) = limit;
                    break;
                }
                c += dc;
                r += dr;
            }
        }
        set_pointer(c, r);
    }

    SheetContext& context_;
    ScreenWriter& screen_;
    WindowBlock& w_;
    bool pointing_;
};

}  // namespace

// Has to list the same keys as the switch in Mover::run, because a key left out here never gets
// there.
bool is_movement_key(std::uint8_t k) {
    switch (k) {
    case key::Up: case key::Down: case key::Left: case key::Right: case key::Home: case key::End:
    case key::PgUp: case key::PgDn: case key::BigLeft: case key::BigRight: case key::Window:
        return true;
    default:
        return false;
    }
}

bool move_pointer(SheetContext& context, std::uint8_t k, bool pointing) {
    if (!is_movement_key(k)) return false;
    return Mover(context, pointing).run(k);
}

void switch_window(WorksheetSettings& s, ScreenWriter& screen) {
    if (!screen_is_split(s)) {
        screen.beep();
        return;
    }
    s.current_window ^= 1;
    WindowBlock& w = s.window();
    // The titles are skipped even if the switch happens while pointing. With two title columns
    // from column 0, a pointer on column 1 goes to column 2.
    if (w.title_columns > 0 && w.cursor_column < w.first_title_column + w.title_columns)
        w.cursor_column = static_cast<std::uint16_t>(std::min(w.first_title_column + w.title_columns, kLastColumn));
    if (w.title_rows > 0 && w.cursor_row < w.first_title_row + w.title_rows)
        w.cursor_row = static_cast<std::uint16_t>(std::min(w.first_title_row + w.title_rows, kLastRow));
    screen.mark_for_redraw();
}

void goto_prompt(SheetContext& context) {
    ScreenWriter& screen = context.screen();
    context.interaction.help_context = kHelpGoto;
    screen.set_attribute(kAttrNormal);
    screen.set_write_position(0, 1);
    // Starts as the pointer's cell so that the prompt receives a set range.
    Range r = Range::cell(context.pointer());
    const bool chosen = range_prompt(context, "Enter address to go to: ", r, RangeStart::Free);
    screen.clear_lines(1, 2);
    if (!chosen) return;
    WindowBlock& w = context.window();
    w.cursor_column = r.c1;
    w.cursor_row = r.r1;
    // A target already in the scrolling part leaves the window where it is. If either its column
    // or its row is outside, both are reset and the target becomes the top-left scrolling cell.
    if (!column_in_scrolling_part(w, r.c1) || !row_in_scrolling_part(w, r.r1)) {
        w.left_column = r.c1;
        w.top_row = r.r1;
        count_columns(w);
    }
    screen.mark_for_redraw();
}

}  // namespace zel
