/*
 * Checks the conversions between calendar parts and day numbers in both directions. Tables of
 * chosen inputs pin the edges of the range, and a loop over day numbers 1 to 73049 feeds the split
 * parts back into the build, so the two directions must agree. The numbering starts with 1 January
 * 1900 as 1, holds a 29 February 1900 and leaves out 29 February 2000. Results are compared as
 * working values, where ERR and NA are ordinary expected outcomes.
 */
#include <gtest/gtest.h>

#include "formula/functions_date.h"
#include "sheet/number.h"
#include "working_values.h"

namespace zel {
namespace {

using testing::W;
using testing::kErr;
using testing::kNa;

TEST(DateFunctions, DateTable) {
    struct Case {
        double y, m, d;
        WorkingValue expected;
    } cases[] = {
        {0, 1, 1, W(1)},
        {0, 2, 29, W(60)},  // 1900 is a leap year here
        {0, 3, 1, W(61)},
        {84, 2, 29, W(30741)},
        {85, 2, 29, kErr},
        {100, 2, 28, W(36584)},
        {100, 2, 29, kErr},  // 2000 is not
        {100, 3, 1, W(36585)},
        {100, 12, 31, W(36890)},
        {101, 1, 1, W(36891)},
        {199, 12, 31, W(73049)},
        {200, 1, 1, kErr},
        {-1, 1, 1, kErr},
        {85, 0, 1, kErr},
        {85, 13, 1, kErr},
        {85, 1, 0, kErr},
        {85, 1, 32, kErr},
        {85, 4, 31, kErr},
        {85.9, 1.5, 1.99, W(31048)},  // each argument truncated: 85, 1, 1
        {70000, 1, 1, kErr},           // the conversion fails
        {40000, 1, 1, kErr},           // converts to a negative word
    };
    for (const Case& c : cases)
        EXPECT_EQ(functions::date(W(c.y), W(c.m), W(c.d)), c.expected) << c.y << "/" << c.m << "/" << c.d;
}

TEST(DateFunctions, DateGivesTheFirstSpecialArgument) {
    EXPECT_EQ(functions::date(kNa, kErr, W(1)), kNa);
    EXPECT_EQ(functions::date(W(85), kErr, kNa), kErr);
    // Year 999 and month 99 are both out of range, yet NA wins: special arguments are looked for
    // before ranges are checked.
    EXPECT_EQ(functions::date(W(999), W(99), kNa), kNa);
}

TEST(DateFunctions, PartsOfADayNumber) {
    struct Case {
        double n;
        WorkingValue day, month, year;
    } cases[] = {
        {0, W(0), W(1), W(0)},
        {1, W(1), W(1), W(0)},
        {60, W(29), W(2), W(0)},
        {61, W(1), W(3), W(0)},
        {366, W(31), W(12), W(0)},
        {36584, W(28), W(2), W(100)},
        {36585, W(1), W(3), W(100)},
        {36890, W(31), W(12), W(100)},
        {36891, W(1), W(1), W(101)},
        {73049, W(31), W(12), W(199)},
        {73050, kErr, kErr, kErr},
        {-1, kErr, kErr, kErr},
        {60.9, W(29), W(2), W(0)},  // truncated
        {1e10, kErr, kErr, kErr},   // the conversion fails
    };
    for (const Case& c : cases) {
        EXPECT_EQ(functions::day_of_month(W(c.n)), c.day) << c.n;
        EXPECT_EQ(functions::month_of(W(c.n)), c.month) << c.n;
        EXPECT_EQ(functions::year_of(W(c.n)), c.year) << c.n;
    }
    // NA is not passed on: the parts of a day number are ERR for it.
    EXPECT_EQ(functions::day_of_month(kNa), kErr);
    EXPECT_EQ(functions::month_of(kNa), kErr);
    EXPECT_EQ(functions::year_of(kErr), kErr);
}

TEST(DateFunctions, EveryDayRoundTrips) {
    // Starts at 1 because day number 0 splits into day 0, which the build rejects.
    for (int n = 1; n <= 73049; ++n) {
        const WorkingValue v = W(n);
        // ASSERT ends the test at the first bad day, where EXPECT could report thousands.
        ASSERT_EQ(functions::date(functions::year_of(v), functions::month_of(v), functions::day_of_month(v)), v) << n;
    }
}

TEST(DateFunctions, CalendarDates) {
    EXPECT_EQ(functions::date_of({1900, 1, 1}), W(1));
    // Years are full here, not counted from 1900. 1 January 1985 is 31048, and 31 + 27 days later
    // is 31106.
    EXPECT_EQ(functions::date_of({1985, 2, 28}), W(31106));
    EXPECT_EQ(functions::date_of({2099, 12, 31}), W(73049));
    EXPECT_EQ(functions::date_of({1899, 12, 31}), kErr);
    EXPECT_EQ(functions::date_of({2100, 1, 1}), kErr);
    EXPECT_EQ(functions::date_of({2000, 2, 29}), kErr);  // a real date that the numbering does not hold
}

}  // namespace
}  // namespace zel
