/*
 * Rewrites the format byte or label prefix of cells in a range, leaving their contents alone. The
 * three commands put the corners in order first and mark the redraw last. Format and protection
 * share one byte per cell, so each keeps the other's bits, and both go through a helper that grows
 * the table before touching entries.
 */
#include "commands/range_settings.h"

#include "sheet/range_ops.h"

namespace zel {

namespace {

// Grows the table to the range's end, then calls f(entry) for each cell.
template <class F>
void for_each_entry(CellStore& cells, const Range& range, F&& f) {
    cells.make_addressable(CellAddr{range.c2, range.r2});
    cells.range_for_each(range, WalkOrder::ByColumn, [&](CellAddr a, const CellView&) { f(cells.entry(a)); });
}

}  // namespace

void range_format(const SheetEdit& edit, Range range, std::uint8_t format) {
    range = ordered(range);
    CellStore& cells = edit.cells();
    edit.show_wait();
    const std::uint8_t low = format & fmt::kDefaultLow;
    // Resetting needs no new blanks beyond the used cells, so the range is cut before the helper
    // grows the table to its end. Other formats must reach empty cells too and keep the full
    // range.
    if (low == fmt::kDefaultLow) {
        const std::optional<Range> used = cells.range_trim_to_used(range);
        if (!used) return;
        range = *used;
    }
    for_each_entry(cells, range, [&](const CellEntryRef& e) {
        e.set_format(static_cast<std::uint8_t>((e.format() & fmt::kProtected) | low));
    });
    edit.mark_redraw();
}

void range_label_prefix(const SheetEdit& edit, Range range, char prefix) {
    range = ordered(range);
    CellStore& cells = edit.cells();
    cells.range_for_each(range, WalkOrder::ByColumn, [&](CellAddr a, const CellView& v) {
        // Entries are taken only for cells that already hold a label, so the table needs no
        // growing here.
        if (v.kind() == CellKind::Label) cells.entry(a).set_label_prefix(prefix);
    });
    edit.mark_redraw();
}

void range_protect(const SheetEdit& edit, Range range, bool protect) {
    range = ordered(range);
    edit.show_wait();
    for_each_entry(edit.cells(), range, [&](const CellEntryRef& e) {
        const std::uint8_t f = e.format();
        e.set_format(protect ? static_cast<std::uint8_t>(f | fmt::kProtected)
                             : static_cast<std::uint8_t>(f & ~fmt::kProtected));
    });
    edit.mark_redraw();
}

}  // namespace zel
