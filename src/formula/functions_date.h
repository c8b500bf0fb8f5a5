#pragma once
// The date functions on working values: @DATE, @TODAY, @DAY, @MONTH and
// @YEAR, over the day numbers of sheet/day_number.h (day 1 is 1 January
// 1900; years are offsets from 1900, 0 to 199).
#include <cstdint>

#include "platform/host_clock.h"
#include "sheet/number.h"

namespace zel {
class Evaluator;
}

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

// --- evaluator handlers: the opcode table's slots --------------------------
void run_date(Evaluator& ev, std::uint8_t opcode);   // 54 @DATE(year, month, day)
// 55 @TODAY: the platform's date (today()) as a day number.
void run_today(Evaluator& ev, std::uint8_t opcode);
void run_day(Evaluator& ev, std::uint8_t opcode);    // 60 @DAY(n)
void run_month(Evaluator& ev, std::uint8_t opcode);  // 61 @MONTH(n)
void run_year(Evaluator& ev, std::uint8_t opcode);   // 62 @YEAR(n)

}  // namespace zel::functions
