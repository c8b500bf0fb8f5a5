#pragma once
// /Data Sort's engine: the rows of a data range put in order by one or two
// key columns, in place.
//
// A key cell is blank (empty, or a blank with a format), a label or a value
// (an integer, a number or a formula's current value), and the classes
// order blank < label < value. Labels compare byte by byte after their
// prefix, as unsigned bytes, a text that is a prefix of the other first (so
// capitals come before small letters); values by the number comparison, ERR
// above and NA below every number.
//
// The rows are put in order by a quicksort whose every step is fixed, since
// the steps decide where rows with equal keys end up. Exchanging two rows
// exchanges the cell entries of the data range's columns through the cell
// store, so contents never move or get copied; a formula that changes rows
// gets its new address and keeps its code, so a relative reference then
// names the cell at the same distance from the formula's new row.
#include <cstdint>
#include <optional>
#include <vector>

#include "commands/sheet_edit.h"
#include "sheet/cell_store.h"

namespace zel {

enum class SortClass : std::uint8_t { Blank = 0, Label = 1, Value = 2 };

SortClass sort_class(const CellView& cell);

// -1, 0 or 1: how key cell a compares with key cell b.
int compare_key_cells(const CellView& a, const CellView& b);

struct SortKey {
    std::uint16_t column = 0;
    bool ascending = true;
};

// The quicksort of rows lo..hi, over any rows: `before(x, p)` says whether
// row x goes before row p, `exchange(a, b)` swaps two rows. Each round
// takes the row at lo as the pivot (after moving the middle row there when
// the part has five rows or more), partitions, puts the pivot at the
// partition's end j and goes on with lo..j and j+1..hi, the part with fewer
// rows first.
template <class Before, class Exchange>
void quicksort_rows(int lo, int hi, Before&& before, Exchange&& exchange) {
    struct Part {
        int lo, hi;
    };
    std::vector<Part> pending;
    for (;;) {
        if (lo < hi) {
            if (hi - lo >= 4) exchange((lo + hi + 1) / 2, lo);
            int i = lo, j = hi;
            for (;;) {
                ++i;
                if (i > j) break;
                if (before(i, lo)) continue;
                bool exchanged = false;
                while (j >= i) {
                    if (before(j, lo)) {
                        exchange(i, j);
                        exchanged = true;
                        break;
                    }
                    --j;
                }
                if (!exchanged) break;
            }
            if (j != lo) exchange(lo, j);
            const Part first{lo, j}, second{j + 1, hi};
            const bool first_smaller = first.hi - first.lo <= second.hi - second.lo;
            pending.push_back(first_smaller ? second : first);
            const Part next = first_smaller ? first : second;
            lo = next.lo;
            hi = next.hi;
            continue;
        }
        if (pending.empty()) return;
        lo = pending.back().lo;
        hi = pending.back().hi;
        pending.pop_back();
    }
}

// Sorts rows first..last of the columns c1..c2 by the keys (key columns
// anywhere; only the rows' cells in c1..c2 move). The cells must be
// addressable: the table reaches (c2, last).
void sort_rows(CellStore& cells, std::uint16_t c1, std::uint16_t c2, int first, int last, SortKey primary,
               std::optional<SortKey> secondary);

enum class SortOutcome : std::uint8_t { Sorted, Unset };

// /Data Sort Go over the worksheet's sort settings: Unset (nothing done)
// when the data range (or a corner of it, data/settings_range.h) or the
// primary key is unset; error 23 "Key column
// outside of sort range" when a set key's column lies outside the data
// range's columns, before anything changes. Otherwise WAIT, changed and
// order stale marked, the table grown to the range's bottom-right cell
// (error 0 "Memory full" possible) and the rows sorted.
SortOutcome sort_go(const SheetEdit& edit);

}  // namespace zel
