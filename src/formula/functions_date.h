#pragma once
// The date functions on working values: @DATE, @TODAY, @DAY, @MONTH and
// @YEAR, over the day numbers of sheet/day_number.h (day 1 is 1 January
// 1900; years are offsets from 1900, 0 to 199).
#include "platform/host_clock.h"
#include "sheet/number.h"

namespace zel::functions {

// The day number of (year offset, month, day). The first special argument
// counting from the left is the result; each argument is converted to an
// integer (truncation after a nudge of one unit in the last place); a year
// offset outside 0 to 199, a month outside 1 to 12 or a day outside the
// month gives ERR.
WorkingValue date(const WorkingValue& year, const WorkingValue& month, const WorkingValue& day);

// The day number of a calendar date (a full year, e.g. 1985); ERR for a
// date the numbering does not hold.
WorkingValue date_of(const CalendarDate& d);

// Parts of a day number. The argument is converted to a 32-bit integer;
// ERR, NA, a failed conversion, a negative value or one above 73049 gives
// ERR. Day number 0 is day 0 of month 1 of year offset 0.
WorkingValue day_of_month(const WorkingValue& n);
WorkingValue month_of(const WorkingValue& n);
WorkingValue year_of(const WorkingValue& n);

}  // namespace zel::functions
