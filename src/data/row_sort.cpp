/*
 * Sorts the rows of a range in place by one or two key columns. sort_go checks the settings, then
 * marks the sheet changed and grows the cell table; sort_rows turns the keys and columns into a
 * comparison and an exchange, and quicksort_rows decides which rows to hand them.
 * compare_key_cells also decides for Unique in the query code whether two fields are equal, so a
 * change to it alters which records are dropped there.
 */
#include "data/row_sort.h"

#include <algorithm>
#include <string_view>

#include "base/restart.h"
#include "data/settings_range.h"
#include "formula/functions_cells.h"
#include "sheet/number.h"

namespace zel {

namespace {

CellAddr at(int col, int row) { return {static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)}; }

int compare_bytes(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Without the casts a byte from 0x80 up could be negative and sort before the letters.
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // AB against ABC: the two compared bytes agree, so the shorter text gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The order of two rows by one key: negative when x goes first.
int key_order(const CellStore& cells, const SortKey& key, int x, int p) {
    const int c = compare_key_cells(cells.lookup(at(key.column, x)), cells.lookup(at(key.column, p)));
    // The sign change turns the class order round too: descending puts values first, then labels,
    // then blanks.
    return key.ascending ? c : -c;
}

// Only a key's first column counts, so a key whose second corner was
// deleted still names its column.
bool key_set(const Range& r) { return r.is_set(); }

bool column_within(std::uint16_t col, const Range& data) { return col >= data.c1 && col <= data.c2; }

}  // namespace

SortClass sort_class(const CellView& cell) {
    switch (cell.kind()) {
    case CellKind::Label: return SortClass::Label;
    case CellKind::Integer:
    case CellKind::Number:
    case CellKind::Formula: return SortClass::Value;
    default: return SortClass::Blank;
    }
}

int compare_key_cells(const CellView& a, const CellView& b) {
    const SortClass ca = sort_class(a), cb = sort_class(b);
    // The enumerators' numbers are the sort order, so renumbering SortClass changes how rows sort.
    if (ca != cb) return ca < cb ? -1 : 1;
    switch (ca) {
    case SortClass::Label: return compare_bytes(functions::label_text(a), functions::label_text(b));
    case SortClass::Value: return wv_compare(functions::cell_number(a), functions::cell_number(b));
    default: return 0;
    }
}

void sort_rows(CellStore& cells, std::uint16_t c1, std::uint16_t c2, int first, int last, SortKey primary,
               std::optional<SortKey> secondary) {
    const auto before = [&](int x, int p) {
        const int o = key_order(cells, primary, x, p);
        if (o != 0) return o < 0;
        // Rows that tie on the primary key with no secondary one give false both ways, so neither
        // goes before the other.
        return secondary && key_order(cells, *secondary, x, p) < 0;
    };
    const auto exchange = [&](int a, int b) {
        for (int c = c1; c <= c2; ++c) cells.swap_entries(at(c, a), at(c, b));
    };
    quicksort_rows(first, last, before, exchange);
}

SortOutcome sort_go(const SheetEdit& edit) {
    const SortSettings& s = edit.settings().sort;
    if (!range_usable(s.data) || !key_set(s.primary_key)) return SortOutcome::Unset;
    const bool has_secondary = key_set(s.secondary_key);
    if (!column_within(s.primary_key.c1, s.data) || (has_secondary && !column_within(s.secondary_key.c1, s.data)))
        raise_error(Error::KeyColumnOutsideSort);

    edit.show_wait();
    edit.recalc.mark_changed();
    CellStore& cells = edit.cells();
    cells.recalc_flags().order_stale = true;
    // Exchanging rows needs an entry for blank cells too, so the table reaches the far corner
    // before the first exchange.
    cells.make_addressable(CellAddr{s.data.c2, s.data.r2});
    std::optional<SortKey> secondary;
    // Only an order byte of 0x00 means descending.
    if (has_secondary) secondary = SortKey{s.secondary_key.c1, s.secondary_order != 0x00};
    sort_rows(cells, s.data.c1, s.data.c2, s.data.r1, s.data.r2, SortKey{s.primary_key.c1, s.primary_order != 0x00},
              secondary);
    edit.mark_redraw();
    return SortOutcome::Sorted;
}

}  // namespace zel
