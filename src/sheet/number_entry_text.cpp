#include "sheet/number_entry_text.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "sheet/display_format.h"
#include "sheet/number_parse.h"
#include "sheet/number_stack.h"

namespace zel {

namespace {

constexpr int kMaxDigits = 17;
// Plain decimals from this decimal exponent to the next (0.0000000001 to
// 99999999999999999); a mantissa and an exponent outside.
constexpr int kPlainLowest = -10;
constexpr int kPlainHighest = 16;
// The exponents the number reader takes.
constexpr int kReaderExponent = 99;

bool reads_back(const std::string& text, std::uint64_t bits, NumberStack& stack) {
    const auto used = num_parse(text, stack);
    const bool same = used && *used == text.size() && stack.pop_bits() == bits;
    stack.reset();
    return same;
}

// The magnitude rounded to n significant digits: the n digits and the
// decimal exponent of the first one.
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits round_to(double magnitude, int n) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, n - 1);
    const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = s.find('e');
    Digits d;
    for (char c : s.substr(0, e))
        if (c != '.') d.digits.push_back(c);
    d.exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
    return d;
}

void put_zeros(std::string& s, int count) {
    if (count > 0) s.append(static_cast<std::size_t>(count), '0');
}

// The digits with a point after the first `whole` of them (zeros added when
// there are fewer); whole below 1 gives "0." and leading zeros.
void put_placed(std::string& s, const std::string& digits, int whole) {
    const int n = static_cast<int>(digits.size());
    if (whole <= 0) {
        s += "0.";
        put_zeros(s, -whole);
        s += digits;
    } else if (n <= whole) {
        s += digits;
        put_zeros(s, whole - n);
    } else {
        s.append(digits, 0, static_cast<std::size_t>(whole));
        s += '.';
        s.append(digits, static_cast<std::size_t>(whole));
    }
}

void put_exponent(std::string& s, int k) {
    s += k < 0 ? "E-" : "E+";
    const int m = std::abs(k);
    s += static_cast<char>('0' + m / 10);
    s += static_cast<char>('0' + m % 10);
}

Digits without_trailing_zeros(Digits d) {
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

std::string layout(bool negative, const Digits& rounded) {
    const Digits d = without_trailing_zeros(rounded);
    std::string s = negative ? "-" : "";
    const int k = d.exponent;
    if (k >= kPlainLowest && k <= kPlainHighest) {
        put_placed(s, d.digits, k + 1);
    } else if (k >= -kReaderExponent && k <= kReaderExponent) {
        put_placed(s, d.digits, 1);
        put_exponent(s, k);
    } else {
        // Beyond the reader's exponents: the exponent stays at its limit and
        // the point moves.
        const int limit = k > 0 ? kReaderExponent : -kReaderExponent;
        put_placed(s, d.digits, k - limit + 1);
        put_exponent(s, limit);
    }
    return s;
}

// The last digit of a digit string moved up (step 1) or down (step -1),
// carrying; nothing when the string would change length.
std::optional<Digits> step_last(Digits d, int step) {
    std::size_t i = d.digits.size();
    while (i-- > 0) {
        char& c = d.digits[i];
        if (step > 0 && c < '9') {
            ++c;
            return d;
        }
        if (step < 0 && c > '0') {
            --c;
            if (i == 0 && c == '0') return std::nullopt;
            return d;
        }
        c = step > 0 ? '0' : '9';
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> exact_number_text(const WorkingValue& value) {
    if (value.is_special()) return std::nullopt;
    if (value.is_zero()) return std::string("0");
    const std::uint64_t bits = value.to_bits();
    NumberStack stack;
    std::string general = format_number(value, fmt::kGeneral, 0);
    if (reads_back(general, bits, stack)) return general;

    const double x = value.to_double();
    const bool negative = x < 0;
    const double magnitude = negative ? -x : x;
    for (int n = 1; n <= kMaxDigits; ++n) {
        const Digits d = round_to(magnitude, n);
        if (n > 1 && d.digits.back() == '0') continue;  // the same text as a shorter one
        std::string text = layout(negative, d);
        if (reads_back(text, bits, stack)) return text;
    }
    // The reader's arithmetic may land one unit away from the nearest
    // double: the 17-digit neighbours.
    const Digits nearest = round_to(magnitude, kMaxDigits);
    for (int step : {1, -1, 2, -2}) {
        std::optional<Digits> d = nearest;
        for (int i = 0; d && i < std::abs(step); ++i) d = step_last(*d, step > 0 ? 1 : -1);
        if (!d) continue;
        std::string text = layout(negative, *d);
        if (reads_back(text, bits, stack)) return text;
    }
    return std::nullopt;
}

std::optional<std::string> exact_number_text(double value) {
    return exact_number_text(WorkingValue::from_double(value));
}

std::string number_entry_text(double value) {
    const WorkingValue v = WorkingValue::from_double(value);
    if (v.is_special()) return format_number(v, fmt::kGeneral, 0);
    if (std::optional<std::string> text = exact_number_text(v)) return std::move(*text);
    const double x = v.to_double();
    return layout(x < 0, round_to(x < 0 ? -x : x, kMaxDigits));
}

}  // namespace zel
