#pragma once
// Header and footer lines. The text is split at its vertical bars into a
// left, a centre and a right part (missing parts are empty; a fourth part
// and beyond are dropped). In each part # stands for the page number and
// @ for today's date followed by a blank. The left part starts at the left
// margin, the centre part is centred between the margins and the right
// part ends at the right margin, by a length that counts # as two
// characters (its page number's digits from page 100 on) and @ as its
// date's length (10 for a date of the 1900s).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host_clock.h"

namespace zel {

struct HeaderFields {
    std::uint16_t page = 1;
    std::string date;   // as header_date writes it
    int left_margin = 4;
    int right_margin = 76;
};

// A date as @ shows it: the day in two digits, the month's three letters
// and the year (two digits in the 1900s, else four), joined by hyphens, and
// a blank: "05-Jan-85 ".
std::string header_date(const CalendarDate& date);

// The header or footer line, without trailing blanks.
std::string header_line(std::string_view text, const HeaderFields& fields);

}  // namespace zel
