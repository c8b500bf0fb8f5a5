#pragma once
// The arithmetic functions on working values: @ABS, @INT, @ROUND, @MOD,
// @SQRT, @LN, @LOG, @EXP, the power operator's rule and @RAND's generator.
//
// Every function here works in the working precision with the arithmetic
// of sheet/number.h, so its result is the same bits on every machine. The
// transcendental ones are rational and polynomial approximations whose
// constants are doubles, loaded exactly. ERR and NA given as an argument
// come back unchanged (for two arguments the left one's special value
// wins); a domain error gives ERR.
#include <bit>
#include <cstdint>

#include "sheet/number.h"

namespace zel {
class Evaluator;
}

namespace zel::functions {

// Builds a working value from a double at compile time (exactly).
constexpr WorkingValue constant(double d) { return WorkingValue::from_bits(std::bit_cast<std::uint64_t>(d)); }

// x * 2^n, exactly, by moving the exponent. A result whose exponent leaves
// the working range is ERR, as for every arithmetic result. Zero, ERR and
// NA stay as they are.
WorkingValue scale2(const WorkingValue& x, int n);

// a * b, except that a product too small for the working range is zero
// instead of ERR. The approximations use it for their correction terms: a
// tiny argument makes its square vanish, and the term it stands for is then
// negligible, not an error.
WorkingValue mul_or_zero(const WorkingValue& a, const WorkingValue& b);
// a / b likewise (a zero divisor is still ERR).
WorkingValue div_or_zero(const WorkingValue& a, const WorkingValue& b);

// |x|.
WorkingValue abs(const WorkingValue& x);

// The integer part toward zero. The magnitude is first nudged up by one
// unit in the last place of a double, so that a value one unit below an
// integer gives that integer; below 1 gives 0. From 2^52 on, where every
// double is already an integer and a nudge would change it, the fraction
// bits are dropped without a nudge; from 2^64 on x is returned unchanged.
WorkingValue int_part(const WorkingValue& x);

// x rounded to n decimal places, halves away from zero; n is converted to
// an integer and must lie from -15 to 15, else ERR. A negative n rounds to
// tens, hundreds and so on. From 2^52 on, where a value is already an
// integer, it is not nudged before @INT (which does not nudge it either).
WorkingValue round(const WorkingValue& x, const WorkingValue& n);

// x - y * int_part(x / y); ERR when y is 0.
WorkingValue mod(const WorkingValue& x, const WorkingValue& y);

// The square root by four Newton steps from a linear first guess; ERR for
// negative x. x = m * 2^e with m from 0.5 to below 1; y = a + b m; four
// steps y = (y + m / y) / 2; for an odd e, e is raised by one and y
// multiplied by the square root of one half (to the working precision);
// the root is y * 2^(e / 2).
WorkingValue sqrt(const WorkingValue& x);

// The natural logarithm; ERR for x of 0 or less.
WorkingValue ln(const WorkingValue& x);

// The base-10 logarithm, ln(x) * 0.4342944819032518.
WorkingValue log10(const WorkingValue& x);

// e^x. 0 gives 1; x of 709.089565712824 or more gives ERR; x below
// -709.089565712824, or a result below the smallest double, gives 0.
WorkingValue exp(const WorkingValue& x);

// The power operator x ^ y: special values by the two-operand rule; an
// exponent that is zero or integral with magnitude at most 32767 by
// repeated squaring (0^0 and 0 to a negative power are ERR); otherwise 0
// for x of 0, ERR for negative x, else exp(y * ln x).
WorkingValue power(const WorkingValue& x, const WorkingValue& y);

// The next pseudo-random number from the seed, at least 0 and below 1:
// seed = seed * 2997924581 + 633536009 (mod 2^32), result seed / 2^32.
WorkingValue rand_next(std::uint32_t& seed);

// --- evaluator handlers: the opcode table's slots --------------------------
void run_na(Evaluator& ev, std::uint8_t opcode);      // 31 @NA
void run_err(Evaluator& ev, std::uint8_t opcode);     // 32 @ERR
void run_abs(Evaluator& ev, std::uint8_t opcode);     // 33 @ABS(x)
void run_int(Evaluator& ev, std::uint8_t opcode);     // 34 @INT(x)
void run_sqrt(Evaluator& ev, std::uint8_t opcode);    // 35 @SQRT(x)
void run_log(Evaluator& ev, std::uint8_t opcode);     // 36 @LOG(x)
void run_ln(Evaluator& ev, std::uint8_t opcode);      // 37 @LN(x)
void run_pi(Evaluator& ev, std::uint8_t opcode);      // 38 @PI
void run_exp(Evaluator& ev, std::uint8_t opcode);     // 46 @EXP(x)
void run_mod(Evaluator& ev, std::uint8_t opcode);     // 47 @MOD(x, y)
// 48 @CHOOSE(i, c0, ..., ck): reads its count byte. i special: i; i not an
// integer from 0 to k: ERR; otherwise c(i), special or not.
void run_choose(Evaluator& ev, std::uint8_t opcode);
void run_isna(Evaluator& ev, std::uint8_t opcode);    // 49 @ISNA(x): 1 or 0
void run_iserr(Evaluator& ev, std::uint8_t opcode);   // 50 @ISERR(x): 1 or 0
void run_false(Evaluator& ev, std::uint8_t opcode);   // 51 @FALSE
void run_true(Evaluator& ev, std::uint8_t opcode);    // 52 @TRUE
// 53 @RAND: the next value from the number stack's seed.
void run_rand(Evaluator& ev, std::uint8_t opcode);
// 59 @IF(c, a, b): c special: c; otherwise a when c is not 0, else b,
// special or not, rounded to a double.
void run_if(Evaluator& ev, std::uint8_t opcode);
void run_round(Evaluator& ev, std::uint8_t opcode);   // 63 @ROUND(x, n)

}  // namespace zel::functions
