/*
 * Creates, deletes and resets range names, and names cells after the labels beside them. Giving an
 * existing name a new range also redirects the references that matched its old range exactly,
 * which rewrite does one site at a time. Deleting, resetting and labelling change only the name
 * list and leave references alone.
 */
#include "commands/range_name_ops.h"

#include "base/restart.h"
#include "commands/reference_walk.h"
#include "formula/reference_word.h"
#include "sheet/range_ops.h"

namespace zel {

namespace {

// The columns alone tell whether a range is set; the rows are not looked at.
bool range_set(const Range& r) { return r.c1 != kUnset && r.c2 != kUnset; }

bool single(const Range& r) { return r.c1 == r.c2 && r.r1 == r.r2; }

// A word of the same form naming `target`.
std::uint16_t word_for(std::uint16_t old_word, int target, int origin) {
    // An absolute word holds the coordinate itself, while a relative one is measured from the
    // origin, so the origin matters only below.
    if (!is_relative(old_word)) return static_cast<std::uint16_t>(target);
    return typed_word(target, origin, false);
}

void rewrite(ReferenceSite& s, const Range& old_range, const Range& new_range) {
    if (!s.is_range) {
        // A one-cell reference has words for just one corner, so it can follow the name only when
        // both the old and the new range are single cells.
        if (s.holder != ReferenceHolder::Formula || !single(old_range) || !single(new_range)) return;
        if (s.words[0] == kDeletedWord) return;
        const CellAddr a = resolve_cell(s.words[0], s.words[1], s.origin);
        if (a.col != old_range.c1 || a.row != old_range.r1) return;
        s.words[0] = word_for(s.words[0], new_range.c1, s.origin.col);
        s.words[1] = word_for(s.words[1], new_range.r1, s.origin.row);
        return;
    }
    // Deleted corners must be skipped before resolving, as their words do not hold a position.
    if (s.words[0] == kDeletedWord || s.words[2] == kDeletedWord) return;
    const CellAddr a = resolve_cell(s.words[0], s.words[1], s.origin);
    const CellAddr b = resolve_cell(s.words[2], s.words[3], s.origin);
    const Range r = ordered(Range{a.col, a.row, b.col, b.row});
    // Only an exact match follows the name; a reference that overlaps the old range or lies inside
    // it is left as it is.
    if (r != old_range) return;
    // The new corners in the orientation the reference was written in.
    const bool cols_swapped = a.col > b.col, rows_swapped = a.row > b.row;
    // If a reference was written from D to B and the new range spans F to H, its first column
    // becomes H and its second F.
    const int c_first = cols_swapped ? new_range.c2 : new_range.c1;
    const int c_second = cols_swapped ? new_range.c1 : new_range.c2;
    const int r_first = rows_swapped ? new_range.r2 : new_range.r1;
    const int r_second = rows_swapped ? new_range.r1 : new_range.r2;
    s.words[0] = word_for(s.words[0], c_first, s.origin.col);
    s.words[1] = word_for(s.words[1], r_first, s.origin.row);
    s.words[2] = word_for(s.words[2], c_second, s.origin.col);
    s.words[3] = word_for(s.words[3], r_second, s.origin.row);
}

}  // namespace

void name_create(const SheetEdit& edit, std::string_view name, Range range) {
    range = ordered(range);
    RangeNameList& names = edit.sheet.range_names;
    const NameList::Found found = names.lookup(name);
    if (found.node == NameList::kNone) {
        names.set_range(names.add(name), range);
        return;
    }
    // Taken as a copy before the walk, because the walk can rewrite the range stored under the
    // name while every site must still be compared with the old one.
    const Range old_range = names.range(found.node);
    // A name without a range has no old cells for references to match, so setting the range is
    // enough.
    if (!range_set(old_range)) {
        names.set_range(found.node, range);
        return;
    }
    if (old_range == range) return;
    edit.recalc.mark_changed();
    edit.mark_redraw();
    for_each_reference_site(edit.sheet, edit.running_macro_cell(),
                            [&](ReferenceSite& s) { rewrite(s, old_range, range); });
    // The name's own range was among those rewritten; set it all the same
    // in case the old one was stored with its corners out of order.
    names.set_range(found.node, range);
}

void name_delete(const SheetEdit& edit, std::string_view name) {
    RangeNameList& names = edit.sheet.range_names;
    const NameList::Found found = names.lookup(name);
    // Raised before anything is removed or marked for redraw.
    if (found.node == NameList::kNone) raise_error(Error::RangeNameDoesNotExist);
    names.remove(found.node);
    edit.mark_redraw();
}

void name_reset(const SheetEdit& edit) {
    edit.sheet.range_names.reset();
    edit.mark_redraw();
}

// The result counts the labels that could not be used; cells that are not labels are passed over
// and not counted.
int name_labels(const SheetEdit& edit, LabelSide side, Range range) {
    range = ordered(range);
    CellStore& cells = edit.cells();
    RangeNameList& names = edit.sheet.range_names;
    int refused = 0;
    cells.range_for_each(range, WalkOrder::ByColumn, [&](CellAddr a, const CellView& v) {
        if (v.kind() != CellKind::Label) return;
        std::string_view text = v.label();
        if (!text.empty() && is_label_prefix(text[0])) text.remove_prefix(1);
        // Held as int so that a step off the sheet shows as -1: Left of column A gives c = -1,
        // which is refused below.
        int c = a.col, r = a.row;
        switch (side) {
        case LabelSide::Right: ++c; break;
        case LabelSide::Left: --c; break;
        case LabelSide::Down: ++r; break;
        case LabelSide::Up: --r; break;
        }
        if (text.empty() || c < 0 || c >= kColumns || r < 0 || r >= kRows) {
            ++refused;
            return;
        }
        const NameList::Found found = names.lookup(text);
        // An existing name is replaced, so with duplicate labels the last one in column order
        // wins. Unlike name_create, this does not redirect references to the old range.
        if (found.node != NameList::kNone) names.remove(found.node);
        const CellAddr cell{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)};
        names.set_range(names.add(text), Range::cell(cell));
    });
    edit.mark_redraw();
    return refused;
}

}  // namespace zel
