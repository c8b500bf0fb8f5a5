#pragma once
// The database functions @DSUM, @DAVG, @DCOUNT, @DMIN, @DMAX, @DVAR and
// @DSTD(input range, column offset, criteria range).
//
// Both ranges must be ranges without deleted corners and the offset a value
// that converts to an integer from 0 to the input range's column count less
// 1; otherwise ERR. The records of the input range that match the criteria
// (formula/criteria_match.h) are taken from the top; in each, the cell
// offset columns right of the first is skipped when blank and otherwise
// gives its value (a label 0) to the list function's accumulator. With no
// value counted, @DSUM and @DCOUNT give 0 and the others ERR.
//
// Criterion formulas are evaluated on the evaluation in progress: on the
// same number stack, above three entries kept in place of the function's
// arguments, with the evaluator's position and formula cell saved and
// restored. A criterion that itself calls a database function therefore
// uses up the stack and stops with "Number stack full" instead of nesting
// without end. An error raised by the matching (too many fields, a
// damaged criterion formula) ends the recalculation.
#include <cstdint>

namespace zel {
class Evaluator;
}

namespace zel::functions {

void run_dsum(Evaluator& ev, std::uint8_t opcode);    // 91 @DSUM
void run_davg(Evaluator& ev, std::uint8_t opcode);    // 92 @DAVG
void run_dcount(Evaluator& ev, std::uint8_t opcode);  // 93 @DCOUNT
void run_dmin(Evaluator& ev, std::uint8_t opcode);    // 94 @DMIN
void run_dmax(Evaluator& ev, std::uint8_t opcode);    // 95 @DMAX
void run_dvar(Evaluator& ev, std::uint8_t opcode);    // 96 @DVAR
void run_dstd(Evaluator& ev, std::uint8_t opcode);    // 97 @DSTD

}  // namespace zel::functions
