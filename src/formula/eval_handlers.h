#pragma once
// The evaluator handlers that the opcode table names. Each takes the
// evaluator (its number stack, code position, formula cell and cells) and
// the opcode it runs for.
//
// Before a handler runs, the dispatch has checked that the stack holds the
// values the opcode takes (its fixed argument count, or the count byte of a
// variable function, which is still unread at the code position) and that
// no argument of a value-only opcode is a range; the handler then pops its
// arguments, pushes its result and moves the code position past its
// operand bytes and count byte.
#include <cstdint>

namespace zel {

class Evaluator;

namespace eval {

// Operands and operators (formula_eval.cpp).
void number(Evaluator&, std::uint8_t);      // 0
void cell(Evaluator&, std::uint8_t);        // 1
void range(Evaluator&, std::uint8_t);       // 2
void nothing(Evaluator&, std::uint8_t);     // 4 parentheses, 23 unary plus
void integer(Evaluator&, std::uint8_t);     // 5
void unused(Evaluator&, std::uint8_t);      // 6, 7, 24..30, 64..79: ERR
void negate(Evaluator&, std::uint8_t);      // 8
void arithmetic(Evaluator&, std::uint8_t);  // 9..12
void power(Evaluator&, std::uint8_t);       // 13
void compare(Evaluator&, std::uint8_t);     // 14..19
void logical(Evaluator&, std::uint8_t);     // 20, 21
void logical_not(Evaluator&, std::uint8_t); // 22

// The functions (opcodes 31..63 and 80..97) are in functions_*.h.

}  // namespace eval
}  // namespace zel
