/*
 * Supplies the current date, either from an override variable or from the host clock, and checks
 * ISO dates strictly. An override that does not parse is passed over silently and the clock is
 * used.
 */
#include "platform/host_clock.h"

#include <ctime>

#include "base/ascii.h"

namespace zel {

namespace {

bool leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Needs m in 1..12, since m - 1 indexes the table.
int days_in_month(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap_year(y) ? 29 : kDays[m - 1];
}

// Does no bounds check: the caller must know that at + count lies within the text.
bool read_digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (!is_ascii_digit(c)) return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::optional<CalendarDate> parse_iso_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    CalendarDate d{};
    if (!read_digits(text, 0, 4, d.year) || !read_digits(text, 5, 2, d.month) ||
        !read_digits(text, 8, 2, d.day))
        return std::nullopt;
    // The month is tested before the day, so days_in_month is reached only with a valid index.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > days_in_month(d.year, d.month))
        return std::nullopt;
    return d;
}

CalendarDate today(const Environment& env) {
    if (env) {
        if (auto fixed = env("ZEL_TODAY"))
            if (auto d = parse_iso_date(*fixed)) return *d;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 85, 0, 5 becomes 1985, 1, 5.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace zel
