#pragma once
// /Data Fill's engine: an arithmetic sequence written into a range.
#include "commands/sheet_edit.h"
#include "sheet/number_stack.h"

namespace zel {

struct FillSequence {
    double start = 0, step = 1, stop = 2047;
};

// Clears every cell of the range (format bytes kept; error 30 "Protected
// cell" for a protected one with protection enabled), then writes
// start + k * step for k = 0, 1, ... into its cells column by column (each
// column top to bottom), each value computed afresh and stored as an
// integer cell when it is a small integer. The value that equals the stop,
// or passes it in the direction of the step (above it for a step of 0 or
// more, below it for a negative step), is the last one written; the range's
// end stops it too. The first cell always receives the start.
void fill_range(const SheetEdit& edit, NumberStack& stack, Range range, const FillSequence& sequence);

}  // namespace zel
