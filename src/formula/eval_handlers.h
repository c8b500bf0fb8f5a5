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
void number(Evaluator&, std::uint8_t);      // Number
void cell(Evaluator&, std::uint8_t);        // Cell
void range(Evaluator&, std::uint8_t);       // Range
void nothing(Evaluator&, std::uint8_t);     // Parens, UnaryPlus
void integer(Evaluator&, std::uint8_t);     // Integer
void unused(Evaluator&, std::uint8_t);      // 6, 7, 24..30, 64..79: ERR
void negate(Evaluator&, std::uint8_t);      // Negate
void arithmetic(Evaluator&, std::uint8_t);  // Add, Subtract, Multiply, Divide
void power(Evaluator&, std::uint8_t);       // Power
void compare(Evaluator&, std::uint8_t);     // Equal .. Greater
void logical(Evaluator&, std::uint8_t);     // And, Or
void logical_not(Evaluator&, std::uint8_t); // Not

// The functions (opcodes 31..63 and 80..97) are in functions_*.h.

}  // namespace eval
}  // namespace zel
