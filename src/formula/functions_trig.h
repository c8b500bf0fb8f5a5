#pragma once
// The trigonometric functions on working values, in radians: @SIN, @COS,
// @TAN, @ATAN, @ATAN2, @ASIN, @ACOS.
//
// @SIN reduces its argument to an octant, y = 4|x| / pi with pi to the full
// 64-bit significand, and evaluates one of two polynomials of the fraction
// of y (the sine and the cosine of an angle up to pi/4). @ATAN reduces its
// argument below 2 - sqrt(3) and uses a rational approximation. ERR and NA
// come back unchanged (for @ATAN2 the left one first); arguments outside a
// function's domain give ERR.
#include <cstdint>

#include "sheet/number.h"

namespace zel {
class Evaluator;
}

namespace zel::functions {

// ERR when 4|x| / pi is 65536 or more (|x| above about 51471.85).
WorkingValue sin(const WorkingValue& x);
// sin(x + pi/2).
WorkingValue cos(const WorkingValue& x);
// sin(x) / cos(x); ERR where the cosine is zero.
WorkingValue tan(const WorkingValue& x);
// From -pi/2 to pi/2.
WorkingValue atan(const WorkingValue& x);
// The angle of the point (x, y), from -pi to pi: atan(y / x), moved by pi
// when x is negative (up when y is not negative, down when it is); for x of
// 0, pi/2 with the sign of y, and ERR when y is 0 too. A quotient y / x
// beyond the working range is taken as an angle of pi/2 (or 0), not ERR.
WorkingValue atan2(const WorkingValue& x, const WorkingValue& y);
// atan2(sqrt(1 - x^2), x); ERR when |x| is above 1.
WorkingValue asin(const WorkingValue& x);
// atan2(x, sqrt(1 - x^2)); ERR when |x| is above 1.
WorkingValue acos(const WorkingValue& x);

// --- evaluator handlers: the opcode table's slots --------------------------
void run_sin(Evaluator& ev, std::uint8_t opcode);    // 39 @SIN(x)
void run_cos(Evaluator& ev, std::uint8_t opcode);    // 40 @COS(x)
void run_tan(Evaluator& ev, std::uint8_t opcode);    // 41 @TAN(x)
void run_atan2(Evaluator& ev, std::uint8_t opcode);  // 42 @ATAN2(x, y)
void run_atan(Evaluator& ev, std::uint8_t opcode);   // 43 @ATAN(x)
void run_asin(Evaluator& ev, std::uint8_t opcode);   // 44 @ASIN(x)
void run_acos(Evaluator& ev, std::uint8_t opcode);   // 45 @ACOS(x)

}  // namespace zel::functions
