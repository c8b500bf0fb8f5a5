/*
 * Copies or moves a block of cells. copy_block reads each source cell and stores its contents anew
 * at every anchor, formula code unchanged. move_block works in a fixed order: it checks the
 * target's bounds, clears the cells to be overwritten, rewrites references through move_reference
 * while the entries are still in their old places, and only then shifts the entries.
 */
#include "commands/copy_move.h"

#include <string>
#include <vector>

#include "base/restart.h"
#include "formula/reference_word.h"
#include "sheet/range_ops.h"

namespace zel {

namespace {

// A negative offset is kept as 14-bit two's complement: -1 becomes 0x3FFF under the relative bit.
constexpr std::uint16_t relative_word(int offset) {
    return static_cast<std::uint16_t>(kRelativeBit | (offset & 0x3FFF));
}

// Gives one column or row word its value after the move. An absolute word changes only if its
// target moves. A relative word holds target minus origin, so it stays as it is when both or
// neither move: with origin 5 and target 2, a target moving alone by 3 turns -3 into 0, while an
// origin moving alone by 3 makes it -6.
std::uint16_t move_word(std::uint16_t w, int target, int origin, bool target_moves, bool origin_moves, int shift,
                        int modulus) {
    if (!is_relative(w)) {
        if (!target_moves) return w;
        // C++ % keeps the dividend's sign, so the modulus is added and the remainder taken again:
        // -1 with modulus 256 gives 255.
        return static_cast<std::uint16_t>(((target + shift) % modulus + modulus) % modulus);
    }
    if (target_moves == origin_moves) return w;
    return relative_word(target_moves ? target + shift - origin : target - shift - origin);
}

// Copies one cell. The source's contents are taken out before the
// destination is cleared, since the two may be the same cell.
class CellCopier {
public:
    CellCopier(const SheetEdit& edit, bool values_only) : edit_(edit), values_only_(values_only) {}

    void copy(CellAddr src, int dst_col, int dst_row) {
        if (dst_col >= kColumns || dst_row >= kRows) raise_error(Error::WorksheetFull);
        const CellAddr dst{static_cast<std::uint16_t>(dst_col), static_cast<std::uint16_t>(dst_row)};
        CellStore& cells = edit_.cells();
        const CellView v = cells.lookup(src);
        const std::uint8_t format = v.format();
        switch (v.kind()) {
        case CellKind::Label:
            label_ = v.label();
            cells.store_label(dst, label_);
            break;
        case CellKind::Integer:
            cells.store_integer(dst, v.integer());
            break;
        case CellKind::Number:
            cells.store_double(dst, v.number());
            break;
        case CellKind::Formula: {
            const FormulaRecord f = v.formula();
            const double value = f.value();
            if (values_only_) {
                cells.store_double(dst, value);
                break;
            }
            code_.assign(f.code(), f.code() + f.code_length());
            const FormulaRecord r =
                cells.store_formula(dst, code_.data(), static_cast<std::uint16_t>(code_.size()));
            // The copy starts with the source's value, even though its relative references may now
            // name other cells; the record goes to recalc once value and format are set.
            r.set_value(value);
            cells.entry(dst).set_format(format);
            edit_.recalc.formula_stored(r);
            return;
        }
        default:
            // Blank (also a cell outside the table) and any kind without
            // contents: the same kind, nothing else.
            cells.store(dst, v.kind(), 0);
            break;
        }
        cells.entry(dst).set_format(format);
    }

private:
    const SheetEdit& edit_;
    bool values_only_;
    std::string label_;
    std::vector<std::uint8_t> code_;
};

}  // namespace

void copy_block(const SheetEdit& edit, Range from, Range to, bool values_only) {
    from = ordered(from);
    to = ordered(to);
    edit.recalc.mark_changed();
    edit.show_wait();
    edit.mark_redraw();
    // Copying A1..B1 to C1..D5 leaves the anchors C1..C5, so five copies fill C1..D5.
    if (from.c2 > from.c1) to.c2 = to.c1;
    if (from.r2 > from.r1) to.r2 = to.r1;
    CellCopier copier(edit, values_only);
    for (int ac = to.c1; ac <= to.c2; ++ac)
        for (int ar = to.r1; ar <= to.r2; ++ar)
            for (int sc = from.c1; sc <= from.c2; ++sc)
                for (int sr = from.r1; sr <= from.r2; ++sr)
                    copier.copy(CellAddr{static_cast<std::uint16_t>(sc), static_cast<std::uint16_t>(sr)},
                                ac + sc - from.c1, ar + sr - from.r1);
}

void move_reference(ReferenceCorner& c, const Range& from, const Range& to) {
    const CellAddr target = resolve_cell(c.col, c.row, c.origin);
    const bool target_moves = range_holds(from, target);
    // FROM is tested first, because a cell in both blocks moves on and is not lost. Moving A1..A3
    // to A2 deletes references to A4, while one to A2 follows it to A3.
    if (!target_moves && range_holds(to, target)) {
        c.col = c.row = kDeletedWord;
        return;
    }
    const bool origin_moves = range_holds(from, c.origin);
    const int dc = to.c1 - from.c1, dr = to.r1 - from.r1;
    c.col = move_word(c.col, target.col, c.origin.col, target_moves, origin_moves, dc, kColumns);
    c.row = move_word(c.row, target.row, c.origin.row, target_moves, origin_moves, dr, kRows);
}

void move_block(const SheetEdit& edit, Range from, CellAddr corner, bool adjust) {
    from = ordered(from);
    const int dc = corner.col - from.c1, dr = corner.row - from.r1;
    if (dc == 0 && dr == 0) return;
    const int end_col = corner.col + (from.c2 - from.c1), end_row = corner.row + (from.r2 - from.r1);
    if (end_col >= kColumns || end_row >= kRows) raise_error(Error::WorksheetFull);
    const Range to{corner.col, corner.row, static_cast<std::uint16_t>(end_col), static_cast<std::uint16_t>(end_row)};

    CellStore& cells = edit.cells();
    cells.make_addressable(CellAddr{to.c2, to.r2});
    edit.show_wait();
    edit.recalc.mark_changed();
    edit.mark_redraw();

    // A protected cell stops the move here, before any reference has been rewritten.
    for (int c = to.c1; c <= to.c2; ++c)
        for (int r = to.r1; r <= to.r2; ++r) {
            const CellAddr a{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)};
            if (!range_holds(from, a)) cells.clear(a);
        }

    // move_reference judges targets and origins by their old places, so this walk has to come
    // before the first move_entry.
    if (adjust)
        for_each_reference(edit.sheet, edit.running_macro_cell(),
                           [&](ReferenceCorner& ref) { move_reference(ref, from, to); });

    // Taken from the edge the block moves away from, so that no source
    // entry is overwritten before it has moved.
    const int col_step = dc <= 0 ? 1 : -1, row_step = dr <= 0 ? 1 : -1;
    const int width = from.c2 - from.c1 + 1, height = from.r2 - from.r1 + 1;
    for (int i = 0; i < width; ++i) {
        const int c = col_step > 0 ? from.c1 + i : from.c2 - i;
        for (int j = 0; j < height; ++j) {
            // Moving A1..A3 down one row takes A3 first, then A2 and A1; the other order would
            // overwrite A2 before it had moved.
            const int r = row_step > 0 ? from.r1 + j : from.r2 - j;
            cells.move_entry(CellAddr{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)},
                             CellAddr{static_cast<std::uint16_t>(c + dc), static_cast<std::uint16_t>(r + dr)});
        }
    }
}

}  // namespace zel
