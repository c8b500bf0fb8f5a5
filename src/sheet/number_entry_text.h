#pragma once
// The text of a stored number as the entry line and the control panel give
// it: a text that the number reader (number_parse.h) reads back as the same
// number, so that editing a cell and pressing Enter keeps it.
//
// General format's text (no field) when it reads back; otherwise the
// fewest significant digits (at most 17) that do, written as General
// would place them: plain decimals for a number from about 1E-10 to 1E17,
// else a mantissa and an exponent. The reader takes exponents from -99 to
// 99 only, so a number beyond them carries leading zeros after the point
// (0.000...1E-99) or trailing zeros before the exponent (1000...0E+99),
// and the reader cannot reach every number below about 1E-292.
#include <optional>
#include <string>

#include "sheet/number.h"

namespace zel {

// The text, or nothing when no text of at most 17 significant digits reads
// back as `value` (ERR and NA have none). Zero, negative zero and the
// numbers below the smallest normal double, which all work as zero, give "0".
std::optional<std::string> exact_number_text(const WorkingValue& value);
std::optional<std::string> exact_number_text(double value);

// The exact text when there is one; otherwise the 17 digits nearest the
// number in the same layout (a number so near the smallest double that
// the reader cannot reach it), or "ERR" and "NA" for those values. Never
// asterisks.
std::string number_entry_text(double value);

}  // namespace zel
