/*
 * Draws the worksheet's windows and moves the pointer's highlight, touching as little of the
 * screen as it can. A redisplay adopts a changed screen size, writes the cell line, draws the
 * windows if a redraw is marked, and then updates the highlight. Two records describe the picture:
 * base_ holds the attribute under each screen cell, and lit_ the highlighted span of each line.
 * Code that draws, clears or scrolls window lines has to keep both true, because the highlight is
 * moved by comparing lit_ with the wanted spans and restored from base_.
 */
#include "screen/redisplay.h"

#include <algorithm>
#include <string>

#include "formula/formula_decompile.h"
#include "screen/cell_description.h"
#include "sheet/display_format.h"

namespace zel {

namespace {

// Window lines may only be drawn between the control panel and the status line.
bool window_line(int line, int height) { return line >= kPanelLines && line < height - 1; }

}  // namespace

bool screen_is_split(const WorksheetSettings& s) {
    return s.split == WindowSplit::Horizontal || s.split == WindowSplit::Vertical;
}

// Members are initialised in declaration order, so lit_ and base_ need width_ and height_ declared
// before them. names_ points into the sheet, which must outlive this object.
Redisplay::Redisplay(ScreenWriter& screen, Worksheet& sheet, NumberStack& stack)
    : screen_(screen), cells_(sheet.cells), settings_(sheet.settings), stack_(stack), names_(&sheet.range_names),
      width_(screen.width()),
      height_(screen.height()), lit_(static_cast<std::size_t>(std::max(height_, 0))),
      base_(static_cast<std::size_t>(std::max(width_, 0)) * static_cast<std::size_t>(std::max(height_, 0)), 0) {}

// The first column past the window, never beyond the screen: screen_left 4 and window_width 90 on
// an 80-column screen give 80.
int Redisplay::right_edge(const WindowBlock& w) const {
    return std::min<int>(w.screen_left + w.window_width, width_);
}

// Changes the record only, not the screen. Both ends are clipped: x = -2 with n = 5 marks columns
// 0 to 2.
void Redisplay::set_base(int x, int line, int n, std::uint8_t attr) {
    if (line < 0 || line >= height_) return;
    const int a = std::max(x, 0), b = std::min(x + n, width_);
    if (a >= b) return;
    std::fill_n(base_.begin() + static_cast<std::ptrdiff_t>(line) * width_ + a, b - a, attr);
}

// `right` is exclusive, and text starting at or beyond it is dropped. The same cells are recorded
// in base_, so that unlight can bring the attribute back later.
void Redisplay::put_clipped(int x, int line, std::string_view text, int right, std::uint8_t attr) {
    int n = std::min(static_cast<int>(text.size()), right - x);
    if (n <= 0) return;
    screen_.set_attribute(attr);
    screen_.set_write_position(x, line);
    screen_.put_text(text.substr(0, static_cast<std::size_t>(n)));
    set_base(x, line, n, attr);
}

// --- the redisplay step ------------------------------------------------------

void Redisplay::redisplay() {
    // Done before the test below, so that both records fit the screen even when no window is
    // shown.
    adopt_screen_size();
    if (!(screen_.shown_mask() & shown::kWindow)) {
        screen_.clear_screen();
        screen_.hide_cursor();
        // The cleared screen holds neither highlight nor unprotected cells, so both records are
        // emptied with it.
        forget_highlight();
        std::fill(base_.begin(), base_.end(), 0);
        return;
    }
    stack_.reset();
    draw_screen();
    // Comes last, because a full redraw wipes the highlight and empties lit_.
    highlight_pointer();
}

void Redisplay::follow_screen_size() {
    // The size is adopted first, even when no windows are shown. After a change the redraw mark is
    // set, so draw_screen draws the windows in full.
    if (!adopt_screen_size() || !screen_.shows_windows()) return;
    draw_screen();
    move_highlight();
    // The cursor is the pointer's only while pointing; otherwise whoever
    // waits for the key (the line editor, a prompt) has placed it.
    if (point_range_) place_cursor();
}

bool Redisplay::adopt_screen_size() {
    if (width_ == screen_.width() && height_ == screen_.height()) return false;
    width_ = screen_.width();
    height_ = screen_.height();
    lit_.assign(static_cast<std::size_t>(std::max(height_, 0)), Span{});
    base_.assign(static_cast<std::size_t>(std::max(width_, 0)) * static_cast<std::size_t>(std::max(height_, 0)), 0);
    fit_windows_to_resized_screen(settings_, width_, height_);
    screen_.mark_for_redraw();
    return true;
}

void Redisplay::draw_screen() {
    // These two calls can change what the windows show, so they run before the redraw mark is
    // tested below.
    if (make_pointer_visible(settings_.window())) screen_.mark_for_redraw();
    if (screen_is_split(settings_) && synchronise_windows(settings_)) screen_.mark_for_redraw();
    show_cell_description();
    if (screen_.marked_for_redraw()) {
        // Clearing the lines removes the highlight from the screen; with old spans left in lit_,
        // move_highlight would take those cells for lit and skip them.
        forget_highlight();
        // Window lines not covered by a window (the spare columns at the
        // right, a split just cleared) must not keep old text.
        for (int line = kPanelLines; line < height_ - 1; ++line) {
            screen_.clear_lines(line, 1);
            set_base(0, line, width_, kAttrNormal);
        }
        draw_window(0);
        if (screen_is_split(settings_)) draw_window(1);
        screen_.clear_redraw_mark();
    }
}

void Redisplay::show_cell_description() {
    const WindowBlock& w = settings_.window();
    // The cursor is clamped to the sheet's last column and row before it is used as an address.
    const CellAddr at{std::min<std::uint16_t>(w.cursor_column, kColumns - 1),
                      std::min<std::uint16_t>(w.cursor_row, kRows - 1)};
    screen_.set_attribute(kAttrNormal);
    screen_.set_write_position(0, 0);
    screen_.clear_to_end_of_line();
    screen_.put_text(cell_description(cells_, at, names_));
}

// --- drawing -------------------------------------------------------------------

void Redisplay::draw_window(int index) {
    WindowBlock& w = settings_.windows[static_cast<std::size_t>(index & 1)];
    count_columns(w);
    // screen_top and screen_left are the place of the first cell; the column letters stand one
    // line above it and the row numbers to its left.
    const int line = w.screen_top - 1;
    const int x0 = w.screen_left - kRowNumberWidth;
    const int right = right_edge(w);
    if (window_line(line, height_)) {
        screen_.set_attribute(kAttrHighlight);
        screen_.set_write_position(x0, line);
        screen_.put_blanks(w.window_width + kRowNumberWidth);
        set_base(x0, line, w.window_width + kRowNumberWidth, kAttrHighlight);
        int x = w.screen_left;
        for (int i = 0; i < w.columns_shown && x < right; ++i) {
            const int col = visible_column(w, i);
            const int cw = column_width(w, col);
            // The first letter goes to the middle of the column: a width of 9 puts it at x + 4.
            if (col < kColumns) put_clipped(x + (cw - 1) / 2, line, column_letters(col), right, kAttrHighlight);
            x += cw;
        }
    }
    const int rows = std::min<int>(w.rows_shown, height_);
    for (int j = 0; j < rows; ++j) draw_row(index, j);
    screen_.set_attribute(kAttrNormal);
}

void Redisplay::draw_row(int index, int visible_row_index) {
    const WindowBlock& w = settings_.windows[static_cast<std::size_t>(index & 1)];
    const int line = w.screen_top + visible_row_index;
    // A window reaching past the usable lines must not write over the control panel or the status
    // line.
    if (!window_line(line, height_)) return;
    const int x0 = w.screen_left - kRowNumberWidth;
    const int right = right_edge(w);
    screen_.set_attribute(kAttrNormal);
    screen_.set_write_position(x0, line);
    screen_.put_blanks(w.window_width + kRowNumberWidth);
    // Resets the record along with the blanks, so that no unprotected mark of an earlier drawing
    // survives.
    set_base(x0, line, w.window_width + kRowNumberWidth, kAttrNormal);

    const int row = visible_row(w, visible_row_index);
    if (row < kRows) {
        std::string number = std::to_string(row + 1);
        // Padded to the full width, so that the highlighted strip of row numbers has a straight
        // edge.
        number.resize(kRowNumberWidth, ' ');
        put_clipped(x0, line, number, x0 + kRowNumberWidth, kAttrHighlight);
    }
    if (row < kRows && row < cells_.rows()) {
        // The filled cells of the row first: a label runs on over blank
        // cells only, up to the next filled cell or the window's edge.
        slots_.clear();
        int x = w.screen_left;
        for (int i = 0; i < w.columns_shown && x < right; ++i) {
            const int col = visible_column(w, i);
            const int cw = column_width(w, col);
            if (col < cells_.columns()) {
                const CellAddr a{static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)};
                const CellView v = cells_.lookup(a);
                if (v.kind() != CellKind::Blank) slots_.push_back(Slot{a, v, x, cw});
            }
            x += cw;
        }
        // The limit is the next filled cell's start, not this cell's own right edge: with filled
        // cells at 4 and 31, a label in the first can run through column 30.
        for (std::size_t k = 0; k < slots_.size(); ++k)
            draw_cell(w, slots_[k], k + 1 < slots_.size() ? slots_[k + 1].x : right, line);
    }
    screen_.set_attribute(kAttrNormal);
}

void Redisplay::draw_cell(const WindowBlock& w, const Slot& slot, int limit, int line) {
    const CellView& v = slot.view;
    const int width = slot.width;
    std::string text = cell_display_text(v, slot.addr, w.global_format, names_, width);
    // The whole column is written, so that nothing of an earlier drawing
    // stays under a short text.
    if (static_cast<int>(text.size()) < width) text.resize(static_cast<std::size_t>(width), ' ');
    // A label that runs on keeps its own cell's attribute over the blank cells it covers, whatever
    // their protection.
    put_clipped(slot.x, line, text, limit, fmt::is_protected(v.format()) ? kAttrNormal : kAttrUnprotected);
}

// Moves the window by one row, down the sheet for a positive direction and up otherwise, by
// shifting the picture and drawing only the row that comes in. At either end of the sheet nothing
// happens.
void Redisplay::scroll_one_row(int index, int direction) {
    WindowBlock& w = settings_.windows[static_cast<std::size_t>(index & 1)];
    const int top = w.top_row + (direction > 0 ? 1 : -1);
    if (top < 0 || top >= kRows) return;
    w.top_row = static_cast<std::uint16_t>(top);
    // Title rows stay in place: 20 rows shown with 2 title rows leave 18 to scroll.
    const int scroll_lines = static_cast<int>(w.rows_shown) - static_cast<int>(w.title_rows);
    // top_row has already moved, so the redraw that is due will show the new position without any
    // shifting.
    if (screen_.marked_for_redraw()) return;
    if (scroll_lines <= 0) {
        screen_.mark_for_redraw();
        return;
    }
    // The rectangle of the scrolling rows, row numbers included, on the screen.
    const int first = std::max(w.screen_top + w.title_rows, kPanelLines);
    const int last = std::min(w.screen_top + w.title_rows + scroll_lines, height_ - 1);  // exclusive
    const int x0 = std::max(w.screen_left - kRowNumberWidth, 0);
    const int x1 = std::min(w.screen_left + w.window_width, width_);
    if (first >= last || x0 >= x1) return;
    // The attribute shadow and the highlight move with the lines; a
    // highlight outside the rectangle (the other window's) stays.
    auto inside = [&](const Span& sp) { return !sp.empty() && sp.x0 >= x0 && sp.x1 <= x1; };
    auto shift = [&](int from, int to) {
        std::copy_n(base_.begin() + static_cast<std::ptrdiff_t>(from) * width_ + x0, x1 - x0,
                    base_.begin() + static_cast<std::ptrdiff_t>(to) * width_ + x0);
        Span& dst = lit_[static_cast<std::size_t>(to)];
        const Span src = lit_[static_cast<std::size_t>(from)];
        // A line takes over the highlight of the line moved onto it. If that had none, the old
        // span is dropped, since its cells were overwritten.
        if (inside(src)) dst = src;
        else if (inside(dst)) dst = Span{};
    };
    auto blank = [&](int l) {
        set_base(x0, l, x1 - x0, kAttrNormal);
        if (inside(lit_[static_cast<std::size_t>(l)])) lit_[static_cast<std::size_t>(l)] = Span{};
    };
    if (direction > 0) {
        screen_.display().scroll_up(first, last - first, x0, x1 - x0);
        for (int l = first; l + 1 < last; ++l) shift(l + 1, l);
        blank(last - 1);
        draw_row(index, last - 1 - w.screen_top);
    } else {
        screen_.display().scroll_down(first, last - first, x0, x1 - x0);
        // From the bottom up, for the same reason as above in the other direction.
        for (int l = last - 1; l > first; --l) shift(l - 1, l);
        blank(first);
        draw_row(index, first - w.screen_top);
    }
}

// --- the highlight ---------------------------------------------------------------

void Redisplay::forget_highlight() { std::fill(lit_.begin(), lit_.end(), Span{}); }

// Works out one span per screen line for the current window without changing anything; an empty
// span means the line is not to be lit. When not pointing, this is the cursor's cell, or nothing
// if that cell is not visible.
std::vector<Redisplay::Span> Redisplay::wanted_highlight() const {
    std::vector<Span> want(lit_.size());
    const WindowBlock& w = settings_.window();
    if (!point_range_) {
        if (auto at = cell_screen_position(w, CellAddr{w.cursor_column, w.cursor_row})) {
            if (at->line >= 0 && at->line < height_) {
                const int x0 = std::max(at->column, 0);
                const int x1 = std::min(at->column + at->width, width_);
                if (x0 < x1) want[static_cast<std::size_t>(at->line)] = Span{x0, x1};
            }
        }
        return want;
    }
    // The pointed range's cells as far as the window shows them.
    const Range& r = *point_range_;
    int x0 = -1, x1 = -1;
    int x = w.screen_left;
    for (int i = 0; i < w.columns_shown && x < width_; ++i) {
        const int col = visible_column(w, i);
        const int cw = column_width(w, col);
        // x0 keeps the left edge of the first shown column in the range and x1 follows the right
        // edge of the last. With columns 9 wide from x = 4, the second and third give 13 to 31.
        if (col >= r.c1 && col <= r.c2) {
            if (x0 < 0) x0 = x;
            x1 = x + cw;
        }
        x += cw;
    }
    if (x0 < 0) return want;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_);
    if (x0 >= x1) return want;
    const int rows = std::min<int>(w.rows_shown, height_);
    for (int j = 0; j < rows; ++j) {
        const int row = visible_row(w, j);
        const int line = w.screen_top + j;
        // Like the column test, this needs the range's corners in order; with r1 above r2 no row
        // would match.
        if (row >= r.r1 && row <= r.r2 && line >= 0 && line < height_) want[static_cast<std::size_t>(line)] = Span{x0, x1};
    }
    return want;
}

// x1 is exclusive. Empty and reversed spans are ignored, which move_highlight relies on when it
// passes differences.
void Redisplay::unlight(int line, int x0, int x1) {
    if (x0 >= x1) return;
    const int pos = line * width_;
    screen_.display().remove_highlight(pos + x0, x1 - x0);
    // Cells drawn as unprotected get their attribute back.
    for (int x = x0; x < x1;) {
        if (base_[static_cast<std::size_t>(pos + x)] != kAttrUnprotected) {
            ++x;
            continue;
        }
        // Neighbouring unprotected cells go to the display in one call: attributes 0 2 2 0 from
        // column 10 give one run of 2 at column 11.
        int end = x;
        while (end < x1 && base_[static_cast<std::size_t>(pos + end)] == kAttrUnprotected) ++end;
        screen_.display().set_unprotected(pos + x, end - x);
        x = end;
    }
}

// base_ is left alone, since it has to keep what lies under the highlight.
void Redisplay::light(int line, int x0, int x1) {
    if (x0 < x1) screen_.display().add_highlight(line * width_ + x0, x1 - x0);
}

void Redisplay::highlight_pointer() {
    move_highlight();
    place_cursor();
}

void Redisplay::move_highlight() {
    const std::vector<Span> want = wanted_highlight();
    for (int line = 0; line < height_; ++line) {
        const Span o = lit_[static_cast<std::size_t>(line)], n = want[static_cast<std::size_t>(line)];
        if (o.empty() && n.empty()) continue;
        if (o.empty()) {
            light(line, n.x0, n.x1);
        } else if (n.empty()) {
            unlight(line, o.x0, o.x1);
        } else {
            // Only the cells in one span and not the other change.
            unlight(line, o.x0, std::min(o.x1, n.x0));
            unlight(line, std::max(o.x0, n.x1), o.x1);
            light(line, n.x0, std::min(n.x1, o.x0));
            light(line, std::max(n.x0, o.x1), n.x1);
        }
    }
    // Stored only after the loop, which needs the old spans for comparison.
    lit_ = want;
}

void Redisplay::place_cursor() {
    if (!point_range_) {
        screen_.hide_cursor();
        return;
    }
    const WindowBlock& w = settings_.window();
    auto at = cell_screen_position(w, CellAddr{w.cursor_column, w.cursor_row});
    if (!at || at->line < 0 || at->line >= height_) {
        screen_.hide_cursor();
        return;
    }
    // The middle of the cell, 17 for a cell at 13 that is 9 wide, held on the screen when the cell
    // is partly cut off.
    const int x = std::clamp(at->column + (at->width - 1) / 2, 0, width_ - 1);
    screen_.display().set_cursor(x, at->line);
}

}  // namespace zel
