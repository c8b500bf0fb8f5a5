#pragma once
// Today's date, for @TODAY, print headers and the translators.
#include <optional>
#include <string_view>

#include "platform/environment.h"

namespace zel {

struct CalendarDate {
    int year;   // e.g. 1985
    int month;  // 1..12
    int day;    // 1..31
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// ZEL_TODAY=YYYY-MM-DD, when it is set and names a real date, fixes the date
// (so runs can be repeated); otherwise the host clock's local date.
CalendarDate today(const Environment& env = host_environment());

// Reads "YYYY-MM-DD" (years 1 to 9999); nothing for any other text.
std::optional<CalendarDate> parse_iso_date(std::string_view text);

}  // namespace zel
