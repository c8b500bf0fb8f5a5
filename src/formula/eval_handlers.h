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

// Functions (opcodes 31..63 and 80..97), one handler each.
void fn_na(Evaluator&, std::uint8_t);
void fn_err(Evaluator&, std::uint8_t);
void fn_abs(Evaluator&, std::uint8_t);
void fn_int(Evaluator&, std::uint8_t);
void fn_sqrt(Evaluator&, std::uint8_t);
void fn_log(Evaluator&, std::uint8_t);
void fn_ln(Evaluator&, std::uint8_t);
void fn_pi(Evaluator&, std::uint8_t);
void fn_sin(Evaluator&, std::uint8_t);
void fn_cos(Evaluator&, std::uint8_t);
void fn_tan(Evaluator&, std::uint8_t);
void fn_atan2(Evaluator&, std::uint8_t);
void fn_atan(Evaluator&, std::uint8_t);
void fn_asin(Evaluator&, std::uint8_t);
void fn_acos(Evaluator&, std::uint8_t);
void fn_exp(Evaluator&, std::uint8_t);
void fn_mod(Evaluator&, std::uint8_t);
void fn_choose(Evaluator&, std::uint8_t);
void fn_isna(Evaluator&, std::uint8_t);
void fn_iserr(Evaluator&, std::uint8_t);
void fn_false(Evaluator&, std::uint8_t);
void fn_true(Evaluator&, std::uint8_t);
void fn_rand(Evaluator&, std::uint8_t);
void fn_date(Evaluator&, std::uint8_t);
void fn_today(Evaluator&, std::uint8_t);
void fn_pmt(Evaluator&, std::uint8_t);
void fn_pv(Evaluator&, std::uint8_t);
void fn_fv(Evaluator&, std::uint8_t);
void fn_if(Evaluator&, std::uint8_t);
void fn_day(Evaluator&, std::uint8_t);
void fn_month(Evaluator&, std::uint8_t);
void fn_year(Evaluator&, std::uint8_t);
void fn_round(Evaluator&, std::uint8_t);
void fn_sum(Evaluator&, std::uint8_t);
void fn_avg(Evaluator&, std::uint8_t);
void fn_count(Evaluator&, std::uint8_t);
void fn_min(Evaluator&, std::uint8_t);
void fn_max(Evaluator&, std::uint8_t);
void fn_vlookup(Evaluator&, std::uint8_t);
void fn_npv(Evaluator&, std::uint8_t);
void fn_var(Evaluator&, std::uint8_t);
void fn_std(Evaluator&, std::uint8_t);
void fn_irr(Evaluator&, std::uint8_t);
void fn_hlookup(Evaluator&, std::uint8_t);
void fn_dsum(Evaluator&, std::uint8_t);
void fn_davg(Evaluator&, std::uint8_t);
void fn_dcount(Evaluator&, std::uint8_t);
void fn_dmin(Evaluator&, std::uint8_t);
void fn_dmax(Evaluator&, std::uint8_t);
void fn_dvar(Evaluator&, std::uint8_t);
void fn_dstd(Evaluator&, std::uint8_t);

}  // namespace eval
}  // namespace zel
