#pragma once
// The cell ranges inside graph settings blocks (the current graph and every
// named graph), and the block's reset values. A block holds thirteen ranges
// at its start: X, A..F, then the data-label ranges of A..F, eight bytes
// each (start column, start row, end column, end row, little-endian).
#include <cstddef>
#include <cstdint>

#include "base/function_ref.h"
#include "sheet/name_list.h"
#include "sheet/worksheet_settings.h"

namespace zel {

inline constexpr std::size_t kGraphRangeCount = 13;

// Gives every range of the graph settings to `visit` as its eight bytes
// (which it may rewrite): the current block first, then each named graph in
// list order; within a block the thirteen ranges in block order.
void graph_ranges_visit(GraphBlock& current, NameList& named_graphs, FunctionRef<void(std::uint8_t* range)> visit);

// The reset values of a graph settings block: Line, no titles or legends,
// no grid, black and white, every series drawn with lines and symbols,
// automatic scales from 0 to 0 shown in General, skip factor 1, all
// thirteen ranges unset. The data-label placements are left as they are.
void graph_block_reset(GraphBlock& block);

}  // namespace zel
