/*
 * Lays out a header or footer line: the text is cut at its bars, each part has its # and @
 * replaced, and the parts are put into one PrintLine at columns worked out from the margins.
 */
#include "print/header_line.h"

#include <algorithm>
#include <array>

#include "print/print_line.h"
#include "sheet/day_number.h"

namespace zel {

namespace {

constexpr int kPageCountedAs = 2;

struct Part {
    std::string text;
    int length = 0;  // as placed
};

// Text and length are kept apart because they can differ: on page 7 a # adds one character but a
// length of 2, on page 100 it adds three of each.
Part expand(std::string_view part, const HeaderFields& f) {
    const std::string page = std::to_string(f.page);
    Part p;
    for (char c : part) {
        if (c == '#') {
            p.text += page;
            p.length += std::max(kPageCountedAs, static_cast<int>(page.size()));
        } else if (c == '@') {
            p.text += f.date;
            p.length += static_cast<int>(f.date.size());
        } else {
            p.text += c;
            ++p.length;
        }
    }
    return p;
}

}  // namespace

std::string header_date(const CalendarDate& d) {
    const auto two = [](int x) { return std::string{static_cast<char>('0' + x / 10 % 10), static_cast<char>('0' + x % 10)}; };
    std::string s = two(d.day) + "-" + std::string(month_name(d.month)) + "-";
    s += d.year >= 1900 && d.year <= 1999 ? two(d.year % 100) : std::to_string(d.year);
    s += ' ';
    return s;
}

std::string header_line(std::string_view text, const HeaderFields& f) {
    std::array<std::string_view, 3> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t bar = text.find('|');
        parts[i] = text.substr(0, bar);
        // Without a further bar the rest of the text has just been taken, and the remaining parts
        // stay empty.
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
    const Part left = expand(parts[0], f), centre = expand(parts[1], f), right = expand(parts[2], f);
    PrintLine line;
    line.put(f.left_margin, left.text);
    // With margins 4 and 76 the middle is 40, so a centre part of length 10 starts at column 35; a
    // right part of that length starts at 66.
    line.put(std::max(0, (f.left_margin + f.right_margin) / 2 - centre.length / 2), centre.text);
    line.put(std::max(0, f.right_margin - right.length), right.text);
    return std::string(line.text());
}

}  // namespace zel
