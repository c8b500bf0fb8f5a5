#pragma once
// The copy and move engines. Copy duplicates cell contents; relative
// references, stored as offsets, then name the cells at the same distance
// from the new place, so no reference is rewritten. Move transfers cell
// entries from slot to slot (the contents stay where they are in the arena)
// and, for /Move itself, rewrites every reference in the worksheet so that
// it keeps naming the cells it meant.
#include <cstdint>

#include "commands/reference_walk.h"
#include "commands/sheet_edit.h"
#include "sheet/cell_types.h"

namespace zel {

// Copies `from` to `to`. A FROM of several columns uses only TO's first
// column, one of several rows only TO's first row; what remains of TO are
// the anchors, each receiving a copy of FROM at its top-left. Sources are
// read as their turn comes, so an overlapping copy sees cells it has
// already written. With `values_only` a formula arrives as a number holding
// its value. Errors (cells copied before them stay): 30 "Protected cell",
// 5 "Worksheet full" for a cell beyond IV2048, 0 "Memory full".
void copy_block(const SheetEdit& edit, Range from, Range to, bool values_only);

// Moves the block `from` so that its top-left lands on `to`. Nothing
// happens when the two corners agree. A block reaching past IV2048 is error
// 5 before anything changes; a protected cell of the destination that is
// not part of `from` (protection enabled) is error 30, after the cells
// before it were cleared. With `adjust` every reference follows the move
// rule (move_reference) before the entries are transferred.
void move_block(const SheetEdit& edit, Range from, CellAddr to, bool adjust);

// The move rule for one corner: a corner naming a cell that the move
// overwrites (in TO, not in FROM) becomes deleted; otherwise each word
// follows its cell (absolute) or keeps the distance between the formula
// and its cell right when only one of them moves (relative).
void move_reference(ReferenceCorner& c, const Range& from, const Range& to);

}  // namespace zel
