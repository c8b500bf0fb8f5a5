#pragma once
// The table lookups @VLOOKUP(value, range, column offset) and
// @HLOOKUP(value, range, row offset).
//
// The first special argument (a range never is) is the result. The offset
// must be a value that converts to an integer from 0 to the range's column
// (row) count less 1, the range a range not of deleted cells, the value not
// a range; otherwise ERR. The first column (row) is searched from the top
// (left), its cells read as in a formula (blank and label cells are 0): a
// cell equal to the value ends the search there, a cell greater than it
// ends the search one before (ERR when that is before the first), and
// otherwise the last is taken. The result is the value of the cell offset
// columns right of (rows below) the first, in the chosen row (column).
#include <cstdint>

namespace zel {
class Evaluator;
}

namespace zel::functions {

void run_vlookup(Evaluator& ev, std::uint8_t opcode);  // 85 @VLOOKUP
void run_hlookup(Evaluator& ev, std::uint8_t opcode);  // 90 @HLOOKUP

}  // namespace zel::functions
