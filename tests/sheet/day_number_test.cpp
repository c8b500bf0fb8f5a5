/*
 * Checks the conversion between day numbers and calendar dates in both directions. Fixed landmarks
 * come first, then a walk over the whole range in which each date must follow from the one before,
 * then dates that have to be refused. Day 1 is 1 January of year offset 0, and failure shows up as
 * nullopt.
 */
#include <gtest/gtest.h>

#include <array>

#include "sheet/day_number.h"

namespace zel {
namespace {

TEST(DayNumber, KnownDays) {
    struct Case { std::int32_t n; Date date; };
    const Case cases[] = {
        {1, {0, 1, 1}},        {31, {0, 1, 31}},       {59, {0, 2, 28}},      {60, {0, 2, 29}},
        {61, {0, 3, 1}},       {366, {0, 12, 31}},     {367, {1, 1, 1}},      {31046, {84, 12, 30}},
        {36525, {99, 12, 31}}, {36526, {100, 1, 1}},   {36584, {100, 2, 28}}, {36585, {100, 3, 1}},
        {36890, {100, 12, 31}}, {36891, {101, 1, 1}},  {38045, {104, 2, 29}}, {73049, {199, 12, 31}},
        {0, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(day_to_date(c.n), c.date) << c.n;
        // Day 0 converts one way only: it reads as day 0 of January, a date that date_to_day
        // refuses, so it is left out of the reverse check.
        if (c.n != 0) { EXPECT_EQ(date_to_day(c.date.year_offset, c.date.month, c.date.day), c.n) << c.n; }
    }
    EXPECT_EQ(day_to_date(-1), std::nullopt);
    EXPECT_EQ(day_to_date(73050), std::nullopt);
}

TEST(DayNumber, EveryDayRoundTripsInOrder) {
    // Day 1 is pinned by KnownDays, so if each later date is the direct successor of prev, no day
    // can be skipped or repeated.
    Date prev = *day_to_date(1);
    for (std::int32_t n = 2; n <= kLastDay; ++n) {
        const auto d = day_to_date(n);
        ASSERT_TRUE(d.has_value()) << n;
        const bool next_day = d->year_offset == prev.year_offset && d->month == prev.month && d->day == prev.day + 1;
        const bool next_month = d->year_offset == prev.year_offset && d->month == prev.month + 1 && d->day == 1 &&
                                prev.day == days_in_month(prev.year_offset, prev.month);
        const bool next_year = d->year_offset == prev.year_offset + 1 && d->month == 1 && d->day == 1 &&
                               prev.month == 12 && prev.day == 31;
        ASSERT_TRUE(next_day || next_month || next_year) << n;
        ASSERT_EQ(date_to_day(d->year_offset, d->month, d->day), n);
        prev = *d;
    }
}

TEST(DayNumber, InvalidDates) {
    EXPECT_EQ(date_to_day(85, 2, 29), std::nullopt);
    EXPECT_TRUE(date_to_day(84, 2, 29).has_value());
    // Year offset 0 has a 29 February, which is day 60, while year offset 100 has none.
    EXPECT_EQ(date_to_day(0, 2, 29), 60);
    EXPECT_EQ(date_to_day(100, 2, 29), std::nullopt);
    EXPECT_EQ(date_to_day(199, 12, 31), 73049);
    for (auto [y, m, d] : {std::array{200, 1, 1}, {-1, 12, 31}, {50, 0, 1}, {50, 13, 1}, {50, 4, 31}, {50, 1, 0}, {50, 1, 32}})
        EXPECT_EQ(date_to_day(y, m, d), std::nullopt) << y << "-" << m << "-" << d;
}

TEST(DayNumber, MonthNames) {
    EXPECT_EQ(month_name(1), "Jan");
    EXPECT_EQ(month_name(9), "Sep");
    EXPECT_EQ(month_name(12), "Dec");
    EXPECT_EQ(month_name(0), "");
    EXPECT_EQ(month_name(13), "");
    // Twelve names of three letters, 12 * 3 = 36.
    EXPECT_EQ(kMonthNames.size(), 36U);
}

}  // namespace
}  // namespace zel
