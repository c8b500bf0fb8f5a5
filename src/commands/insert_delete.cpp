/*
 * Inserts and deletes whole columns or rows and erases ranges. An insert moves the cells first and
 * then adjusts the references, while a delete clears the doomed lines, adjusts the references and
 * moves the remaining cells last. The two corner rules depend on that order, because they read a
 * formula's own position as it stands at that moment. Column widths are shifted at the end, and
 * only when columns are affected.
 */
#include "commands/insert_delete.h"

#include <algorithm>
#include <optional>

#include "base/restart.h"
#include "commands/copy_move.h"
#include "formula/reference_word.h"
#include "sheet/range_ops.h"
#include "sheet/window_view.h"

namespace zel {

namespace {

// Offsets are kept in 14 bits, so a negative one wraps: -1 becomes 0x3FFF. Taken modulo 256
// columns or 2048 rows it still works, since both divide 16384: from column 5, (16383 + 5) % 256
// is 4.
constexpr std::uint16_t relative_word(int offset) {
    return static_cast<std::uint16_t>(kRelativeBit | (offset & 0x3FFF));
}

// Both words are marked even when only one axis was hit, so the corner is lost as a whole.
void delete_corner(ReferenceCorner& c) { c.col = c.row = kDeletedWord; }

int modulus_of(Axis axis) { return axis == Axis::Columns ? kColumns : kRows; }

// The word of the axis and the formula's coordinate on it.
std::uint16_t& word_of(ReferenceCorner& c, Axis axis) { return axis == Axis::Columns ? c.col : c.row; }
int origin_of(const ReferenceCorner& c, Axis axis) { return axis == Axis::Columns ? c.origin.col : c.origin.row; }

// Both windows: widths from `first` move right by `count` (lost past IV)
// and the inserted columns take the global width; or, deleting, the widths
// after the deleted columns move left and the last `count` become 0.
void shift_widths(WorksheetSettings& s, int first, int count, bool inserting) {
    for (WindowBlock& w : s.windows) {
        auto& widths = w.widths;
        if (inserting) {
            // Runs from the right so that each width is read before it is overwritten; the delete
            // branch runs from the left for the same reason.
            for (int c = kColumns - 1; c >= first + count; --c) widths[c] = widths[c - count];
            for (int c = first; c < first + count && c < kColumns; ++c) widths[c] = 0;
        } else {
            for (int c = first; c + count < kColumns; ++c) widths[c] = widths[c + count];
            for (int c = std::max(first, kColumns - count); c < kColumns; ++c) widths[c] = 0;
        }
        count_columns(w);
    }
}

// Ensures 0 <= first <= last < the axis size, so the line count is at least 1 and the 16-bit casts
// in the callers lose nothing.
void check_span(int first, int last, Axis axis) {
    if (first < 0 || last < first || last >= modulus_of(axis)) raise_error(Error::IllegalAddress);
}

}  // namespace

// An absolute word is the coordinate itself and shifts when it is at or after `first`. With 2
// columns inserted at 3, column 5 becomes 7, while 254 would reach 256 and is deleted. A relative
// word changes only when just one of formula and target moved.
void insert_reference(ReferenceCorner& c, Axis axis, int first, int count) {
    const int modulus = modulus_of(axis);
    std::uint16_t& w = word_of(c, axis);
    if (!is_relative(w)) {
        if (w < first) return;
        if (w + count >= modulus) return delete_corner(c);
        w = static_cast<std::uint16_t>(w + count);
        return;
    }
    // The formula's coordinate after the cells moved, and before.
    const int after = origin_of(c, axis);
    // The cells have already moved, so the shift is undone to find the old target: with 2 lines
    // inserted at 3, a formula now at 7 stood at 5.
    const int before = after < first ? after : after - count;
    const int target = ((w & 0x3FFF) + before) % modulus;
    if (target >= first && target + count >= modulus) return delete_corner(c);
    const bool target_moves = target >= first, origin_moved = before >= first;
    // With 2 lines inserted at 3, a formula at 1 with offset 4 names 5; the target goes to 7, so
    // the offset becomes 6. When both moved, the distance is unchanged.
    if (target_moves && !origin_moved)
        w = relative_word((w & 0x3FFF) + count);
    else if (!target_moves && origin_moved)
        w = relative_word((w & 0x3FFF) - count);
}

void delete_reference(ReferenceCorner& c, Axis axis, int first, int count) {
    const int modulus = modulus_of(axis);
    const int last = first + count - 1;
    std::uint16_t& w = word_of(c, axis);
    if (!is_relative(w)) {
        if (w < first) return;
        if (w <= last) return delete_corner(c);
        w = static_cast<std::uint16_t>(w - count);
        return;
    }
    // Here the origin is the position before the cells close up, as delete_lines adjusts
    // references ahead of its move.
    const int origin = origin_of(c, axis);
    const int target = ((w & 0x3FFF) + origin) % modulus;
    if (target >= first && target <= last) return delete_corner(c);
    // Deleting 3..4, a formula at 6 naming 1 has offset -5; it will end up at 4, so the offset
    // becomes -3.
    if (origin > last && target < first)
        w = relative_word((w & 0x3FFF) + count);
    else if (origin < first && target > last)
        w = relative_word((w & 0x3FFF) - count);
}

void insert_lines(const SheetEdit& edit, Axis axis, int first, int last) {
    check_span(first, last, axis);
    const int n = last - first + 1;
    CellStore& cells = edit.cells();
    edit.show_wait();
    // Only cells that hold something are pushed: the table never shrinks,
    // so its allocated size would otherwise keep growing with every insert
    // until nothing could be inserted at all.
    const std::optional<Range> used =
        cells.range_trim_to_used(Range{0, 0, static_cast<std::uint16_t>(cells.columns() - 1),
                                       static_cast<std::uint16_t>(cells.rows() - 1)});
    // On a sheet with nothing in use no cells move, but references and widths are still adjusted.
    if (used) {
        const int extent = axis == Axis::Columns ? used->c2 : used->r2;
        if (first <= extent) {
            // Tested before the move so that a refusal leaves the sheet unchanged. With row 2045
            // the last in use, 2 new rows fit (2047) and 3 do not (2048).
            if (extent + n >= modulus_of(axis)) raise_error(Error::WorksheetFull);
            const auto f = static_cast<std::uint16_t>(first);
            const auto to = static_cast<std::uint16_t>(last + 1);
            if (axis == Axis::Columns)
                move_block(edit, Range{f, 0, used->c2, used->r2}, CellAddr{to, 0}, false);
            else
                move_block(edit, Range{0, f, used->c2, used->r2}, CellAddr{0, to}, false);
        }
    }
    edit.recalc.mark_changed();
    // Must follow the move, because insert_reference takes the origin to be the formula's new
    // position.
    for_each_reference(edit.sheet, edit.running_macro_cell(),
                       [&](ReferenceCorner& c) { insert_reference(c, axis, first, n); });
    if (axis == Axis::Columns) shift_widths(edit.settings(), first, n, true);
    edit.mark_redraw();
}

void delete_lines(const SheetEdit& edit, Axis axis, int first, int last) {
    check_span(first, last, axis);
    const int n = last - first + 1;
    CellStore& cells = edit.cells();
    edit.show_wait();
    // Marked before the clearing starts, since a protected cell can end the command with some
    // cells already cleared.
    edit.recalc.mark_changed();
    edit.mark_redraw();
    const auto f = static_cast<std::uint16_t>(first), l = static_cast<std::uint16_t>(last);
    const auto end_col = static_cast<std::uint16_t>(cells.columns() - 1);
    const auto end_row = static_cast<std::uint16_t>(cells.rows() - 1);
    const Range doomed = axis == Axis::Columns ? Range{f, 0, l, end_row} : Range{0, f, end_col, l};
    cells.range_for_each(doomed, WalkOrder::ByColumn, [&](CellAddr a, const CellView&) { cells.clear(a); });

    // Runs while the surviving formulas are still in their old places, which delete_reference
    // relies on.
    for_each_reference(edit.sheet, edit.running_macro_cell(),
                       [&](ReferenceCorner& c) { delete_reference(c, axis, first, n); });

    const int allocated = axis == Axis::Columns ? cells.columns() : cells.rows();
    if (first < allocated) {
        // The block after the deleted lines, reaching n lines past the
        // table so that the last n lines come out empty.
        const auto from_first = static_cast<std::uint16_t>(last + 1);
        // With 10 rows allocated and 3..4 deleted, rows 5..11 go to 3..9; rows 10 and 11 lie past
        // the table and leave 8 and 9 empty.
        const auto from_last = static_cast<std::uint16_t>(allocated - 1 + n);
        if (axis == Axis::Columns)
            move_block(edit, Range{from_first, 0, from_last, end_row}, CellAddr{f, 0}, false);
        else
            move_block(edit, Range{0, from_first, end_col, from_last}, CellAddr{0, f}, false);
    }
    if (axis == Axis::Columns) shift_widths(edit.settings(), first, n, false);
}

void range_erase(const SheetEdit& edit, Range range) {
    range = ordered(range);
    CellStore& cells = edit.cells();
    // Set ahead of the loop, so that cells cleared before an error are still recalculated and
    // redrawn.
    edit.recalc.mark_changed();
    edit.show_wait();
    edit.mark_redraw();
    cells.range_for_each(range, WalkOrder::ByColumn, [&](CellAddr a, const CellView&) { cells.clear(a); });
}

}  // namespace zel
