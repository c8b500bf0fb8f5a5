#include "sheet/day_number.h"

namespace zel {

namespace {

constexpr int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kCycleDays = 1461;       // four years, the first a leap year
constexpr std::int32_t kMarch1st2000 = 36585;

constexpr bool is_leap(int year_offset) { return year_offset % 4 == 0 && year_offset != 100; }

}  // namespace

int days_in_month(int year_offset, int month) {
    if (month < 1 || month > 12) return 0;
    return month == 2 && is_leap(year_offset) ? 29 : kMonthLengths[month - 1];
}

std::string_view month_name(int month) {
    if (month < 1 || month > 12) return {};
    return kMonthNames.substr(static_cast<std::size_t>(month - 1) * 3, 3);
}

std::optional<std::int32_t> date_to_day(int year_offset, int month, int day) {
    if (year_offset < 0 || year_offset > 199) return std::nullopt;
    if (day < 1 || day > days_in_month(year_offset, month)) return std::nullopt;
    int day_of_year = kDaysBefore[month - 1] + day;
    if (month > 2 && is_leap(year_offset)) ++day_of_year;
    std::int32_t n = 365 * year_offset + (year_offset + 3) / 4 + day_of_year;
    if (year_offset > 100) --n;
    return n;
}

std::optional<Date> day_to_date(std::int32_t n) {
    if (n < 0 || n > kLastDay) return std::nullopt;
    if (n == 0) return Date{0, 1, 0};
    // From 1 March 2000 on, count as if 2000 had a 29 February, so that the
    // whole span is in 4-year cycles that each begin with a leap year.
    const bool after_feb_2000 = n >= kMarch1st2000;
    std::int32_t k = n - 1 + (after_feb_2000 ? 1 : 0);  // days since 1 January 1900
    const int cycle = k / kCycleDays;
    k %= kCycleDays;
    int year_in_cycle = 0;
    if (k >= 366) {
        year_in_cycle = 1 + (k - 366) / 365;
        k = (k - 366) % 365;
    }
    const int year_offset = cycle * 4 + year_in_cycle;
    const bool leap = year_in_cycle == 0;  // as counted here, 2000 included
    int month = 12;
    while (month > 1) {
        int start = kDaysBefore[month - 1] + (leap && month > 2 ? 1 : 0);
        if (k >= start) {
            k -= start;
            break;
        }
        --month;
    }
    return Date{year_offset, month, static_cast<int>(k) + 1};
}

}  // namespace zel
