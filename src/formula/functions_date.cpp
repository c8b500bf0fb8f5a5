/*
 * Turns dates into day numbers and back. The functions on working values do the checks and
 * conversions and leave the calendar to date_to_day and day_to_date, whose empty result becomes
 * ERR; the run_ handlers at the end connect them to the evaluator.
 */
#include "formula/functions_date.h"

#include <optional>

#include "formula/functions_handlers.h"
#include "sheet/day_number.h"

namespace zel::functions {

namespace {

WorkingValue from_day(std::optional<std::int32_t> n) {
    return n ? WorkingValue::from_int64(*n) : WorkingValue::err();
}

std::optional<Date> date_of_day_number(const WorkingValue& n) {
    const auto day = wv_to_int32(n);  // nothing for ERR and NA
    if (!day) return std::nullopt;
    return day_to_date(*day);         // nothing below 0 or above 73049
}

}  // namespace

WorkingValue date(const WorkingValue& year, const WorkingValue& month, const WorkingValue& day) {
    // Tested before the conversions so that NA comes back as NA; a failed conversion below gives
    // ERR.
    if (year.is_special()) return year;
    if (month.is_special()) return month;
    if (day.is_special()) return day;
    const auto y = wv_to_int16(year), m = wv_to_int16(month), d = wv_to_int16(day);
    if (!y || !m || !d) return WorkingValue::err();
    return from_day(date_to_day(*y, *m, *d));
}

// The year goes in as an offset: 1985 becomes 85.
WorkingValue date_of(const CalendarDate& d) { return from_day(date_to_day(d.year - 1900, d.month, d.day)); }

// Day number 32 is 1 February 1900, so this gives 1 and month_of gives 2.
WorkingValue day_of_month(const WorkingValue& n) {
    const auto d = date_of_day_number(n);
    return d ? WorkingValue::from_int64(d->day) : WorkingValue::err();
}

WorkingValue month_of(const WorkingValue& n) {
    const auto d = date_of_day_number(n);
    return d ? WorkingValue::from_int64(d->month) : WorkingValue::err();
}

// Gives the offset and not the full year: 85 for a day in 1985.
WorkingValue year_of(const WorkingValue& n) {
    const auto d = date_of_day_number(n);
    return d ? WorkingValue::from_int64(d->year_offset) : WorkingValue::err();
}

void run_date(Evaluator& ev, std::uint8_t) { apply3<date>(ev); }
void run_today(Evaluator& ev, std::uint8_t) { ev.stack().push(date_of(today())); }
void run_day(Evaluator& ev, std::uint8_t) { apply1<day_of_month>(ev); }
void run_month(Evaluator& ev, std::uint8_t) { apply1<month_of>(ev); }
void run_year(Evaluator& ev, std::uint8_t) { apply1<year_of>(ev); }

}  // namespace zel::functions
