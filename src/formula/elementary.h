#pragma once
// The natural logarithm and the exponential in the working precision, by
// the rational approximations of Cody and Waite. The power operator uses
// them for non-integral exponents; @LN, @LOG and @EXP are built on them.
#include "sheet/number.h"

namespace zel {

// ln x. ERR and NA come back unchanged; x of 0 or less gives ERR.
WorkingValue wv_ln(const WorkingValue& x);

// e^x. ERR and NA come back unchanged; 0 gives 1; x of 709.089565712824 or
// more gives ERR; x below -709.089565712824 gives 0.
WorkingValue wv_exp(const WorkingValue& x);

// x * 2^n, exactly, by moving the exponent; a result beyond the working
// range is ERR (as every arithmetic result is). Zero, ERR and NA stay.
WorkingValue wv_scale2(const WorkingValue& x, int n);

}  // namespace zel
