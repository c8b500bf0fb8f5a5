#pragma once
// Day numbers: the dates of the worksheet. Day 1 is 1 January 1900; every
// year divisible by 4 from 1900 to 2096 is a leap year, 1900 included,
// 2000 not; the last day is 31 December 2099, day 73049. Day 0 reads as
// day 0 of January 1900. Years are offsets from 1900 (0 to 199).
#include <cstdint>
#include <optional>
#include <string_view>

namespace zel {

inline constexpr std::int32_t kLastDay = 73049;
inline constexpr std::string_view kMonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec";

struct Date {
    int year_offset = 0;  // 0 .. 199 (1900 .. 2099)
    int month = 1;        // 1 .. 12
    int day = 0;          // 1 .. 31 (0 only for day number 0)
    friend bool operator==(const Date&, const Date&) = default;
};

// The date of day number n (0 to 73049); nothing outside that range.
std::optional<Date> day_to_date(std::int32_t n);

// The day number of a date; nothing unless the year offset is 0 to 199,
// the month 1 to 12 and the day 1 to the length of that month.
std::optional<std::int32_t> date_to_day(int year_offset, int month, int day);

// The number of days in a month of a year of this numbering (0 for a month
// outside 1 to 12).
int days_in_month(int year_offset, int month);

// "Jan" .. "Dec" for months 1 to 12; "" otherwise.
std::string_view month_name(int month);

}  // namespace zel
