/*
 * Finds a row or column by its key and fetches the value at an offset from it. table_lookup serves
 * both directions: it settles special arguments, checks the shapes, pops all three, then gives
 * search a callback that reads the keys. The index that search returns is joined with the offset
 * to address the result cell. The search is linear and stops at the first key not below the value,
 * so a match behind a greater key is not found.
 */
#include "formula/functions_lookup.h"

#include <algorithm>
#include <optional>

#include "formula/functions_cells.h"
#include "formula/functions_handlers.h"
#include "sheet/cell_store.h"

namespace zel::functions {

namespace {

enum class Along : std::uint8_t { Column, Row };

// Where the search of the keys (cells 0 .. n-1 of the first column or row)
// for `value` ends; nothing when the first key is already greater. Keys
// from `inside` on lie outside the cell table and read as 0, so they are
// decided at once instead of one by one.
template <class Key>
std::optional<int> search(const WorkingValue& value, int n, int inside, Key&& key) {
    // With keys 10, 20, 30 and the value 25, key 2 is the first greater one, so the result is
    // index 1.
    for (int i = 0; i < inside; ++i) {
        const int c = wv_compare(key(i), value);
        if (c == 0) return i;
        if (c > 0) return i == 0 ? std::nullopt : std::optional<int>(i - 1);
    }
    // One comparison stands for all the outside keys. With inside = 4 and n = 10, the value 0
    // gives 4, -3 gives 3 at most, and 5 gives 9.
    if (inside < n) {
        const int c = wv_compare(WorkingValue::zero(), value);
        if (c == 0) return inside;
        if (c > 0) return inside == 0 ? std::nullopt : std::optional<int>(inside - 1);
    }
    return n - 1;
}

CellAddr at(int col, int row) { return {static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)}; }

void table_lookup(Evaluator& ev, Along along) {
    NumberStack& s = ev.stack();
    for (int k = 2; k >= 0; --k) {
        // Slot 2 holds the first argument, so counting down goes from left to right. An NA offset
        // therefore wins over a second argument that is not a range.
        if (!s.is_range(k) && s.value(k).is_special()) {
            replace_top(s, 3, s.value(k));
            return;
        }
    }
    if (s.is_range(2) || !s.is_range(1) || s.is_range(0)) {
        replace_top(s, 3, WorkingValue::err());
        return;
    }
    const WorkingValue value = s.value(2);
    const std::optional<std::int16_t> offset = wv_to_int16(s.value(0));
    s.drop();
    const NumberStack::PoppedRange popped = s.pop_range();
    s.drop();
    const Range r = popped.range;
    const int span = along == Along::Column ? r.c2 - r.c1 : r.r2 - r.r1;
    // All three arguments are off the stack by now, so one push completes every path. Columns B to
    // D have a span of 2, so offsets 0 to 2 pass.
    if (popped.kind != NumberStack::PoppedRange::Kind::Resolved || !offset || *offset < 0 || *offset > span) {
        s.push_err();
        return;
    }
    const CellStore& cells = ev.cells();
    std::optional<int> chosen;
    if (along == Along::Column) {
        const int n = r.r2 - r.r1 + 1;
        // A range can start below the last table row, which makes the difference negative, hence
        // the clamp. With 100 rows, a range over row indexes 90 to 119 has 10 keys inside.
        const int inside = r.c1 < cells.columns() ? std::clamp(cells.rows() - r.r1, 0, n) : 0;
        chosen = search(value, n, inside, [&](int i) { return cell_number(cells.lookup(at(r.c1, r.r1 + i))); });
        if (chosen) {
            s.push(cell_number(cells.lookup(at(r.c1 + *offset, r.r1 + *chosen))));
            return;
        }
    } else {
        const int n = r.c2 - r.c1 + 1;
        const int inside = r.r1 < cells.rows() ? std::clamp(cells.columns() - r.c1, 0, n) : 0;
        chosen = search(value, n, inside, [&](int i) { return cell_number(cells.lookup(at(r.c1 + i, r.r1))); });
        if (chosen) {
            s.push(cell_number(cells.lookup(at(r.c1 + *chosen, r.r1 + *offset))));
            return;
        }
    }
    // Reached only when the first key is already greater than the value.
    s.push_err();
}

}  // namespace

void run_vlookup(Evaluator& ev, std::uint8_t) { table_lookup(ev, Along::Column); }
void run_hlookup(Evaluator& ev, std::uint8_t) { table_lookup(ev, Along::Row); }

}  // namespace zel::functions
