/*
 * Writes an arithmetic sequence down each column in turn, ending at the stop value or the end of
 * the range.
 */
#include "data/fill.h"

#include <cstdint>

#include "commands/copy_move.h"
#include "commands/insert_delete.h"
#include "sheet/cell_store_number.h"
#include "sheet/number.h"
#include "sheet/range_ops.h"

namespace zel {

void fill_range(const SheetEdit& edit, NumberStack& stack, Range range, const FillSequence& sequence) {
    // Erasing the whole range first leaves the cells after an early stop empty.
    range_erase(edit, range);
    range = ordered(range);
    CellStore& cells = edit.cells();

    const WorkingValue start = WorkingValue::from_double(sequence.start);
    const WorkingValue step = WorkingValue::from_double(sequence.step);
    const WorkingValue stop = WorkingValue::from_double(sequence.stop);
    const bool downwards = wv_compare(step, WorkingValue::zero()) < 0;
    std::uint32_t k = 0;
    for (int c = range.c1; c <= range.c2; ++c)
        for (int r = range.r1; r <= range.r2; ++r, ++k) {
            // Multiplying by k avoids the rounding error that repeated adding would build up.
            const double value = wv_add(start, wv_mul(WorkingValue::from_int64(k), step)).to_double();
            stack.reset();
            stack.push_double(value);
            cell_store_number(cells, stack, CellAddr{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)});
            // Tested after storing: start 1, step 2, stop 6 writes 1, 3, 5 and 7, then returns.
            const int against = wv_compare(WorkingValue::from_double(value), stop);
            if (against == 0 || (downwards ? against < 0 : against > 0)) return;
        }
}

}  // namespace zel
