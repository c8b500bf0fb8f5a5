#include "sheet/number_parse.h"

#include "base/ascii.h"

namespace zel {

namespace {

constexpr WorkingValue kTen = WorkingValue::from_int64(10);

}  // namespace

std::optional<std::size_t> num_parse(const char* text, std::size_t len, NumberStack& stack) {
    stack.reset();
    if (text == nullptr) return std::nullopt;
    std::size_t i = 0;
    while (i < len && text[i] == ' ') ++i;
    if (i < len && text[i] == '$') ++i;
    bool negative = false;
    if (i < len && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // Digits with at most one point. The count of digits after the point is
    // held as a long: a text longer than any line still cannot wrap it.
    WorkingValue value = WorkingValue::zero();
    bool any_digit = false;
    bool point = false;
    long decimals = 0;
    for (; i < len; ++i) {
        const char c = text[i];
        if (is_ascii_digit(c)) {
            value = wv_add(wv_mul(value, kTen), WorkingValue::from_int64(c - '0'));
            any_digit = true;
            if (point) ++decimals;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any_digit) return std::nullopt;

    bool has_exponent = false;
    long exponent = 0;
    if (i < len && text[i] == '%') {
        decimals += 2;
        ++i;
    } else if (i < len && (text[i] == 'E' || text[i] == 'e')) {
        has_exponent = true;
        ++i;
        bool exp_negative = false;
        if (i < len && (text[i] == '+' || text[i] == '-')) {
            exp_negative = text[i] == '-';
            ++i;
        }
        for (; i < len && is_ascii_digit(text[i]); ++i) {
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (exponent > 99) return std::nullopt;
        if (exp_negative) exponent = -exponent;
    }

    // 10^n beyond this overflows whatever the value; the limit only keeps
    // the count inside an int.
    constexpr long kPowerLimit = 1L << 20;
    if (decimals > kPowerLimit) decimals = kPowerLimit;
    if (has_exponent) {
        value = wv_mul(value, wv_pow_int(kTen, static_cast<int>(exponent - decimals)));
    } else if (decimals != 0) {
        value = wv_div(value, wv_pow_int(kTen, static_cast<int>(decimals)));
    }
    if (negative) value = wv_neg(value);
    stack.push(value);
    return i;
}

}  // namespace zel
