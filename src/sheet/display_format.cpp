/*
 * Turns numbers and labels into the text a cell shows in a column of a given width.
 * format_number() decodes the format byte, and number_text() picks a builder that writes into a
 * bounded buffer and returns false when the format cannot show the value. The text is then padded
 * to the width, or replaced by asterisks when it is too long or the builder failed. A width of 0
 * means no column, so nothing is padded. Labels take a separate path, where the first character
 * picks the alignment.
 */
#include "sheet/display_format.h"

#include <algorithm>
#include <array>

#include "sheet/day_number.h"

namespace zel {

namespace {

// --- the format table ------------------------------------------------------

struct GroupEntry {
    FormatKind kind;
    char abbrev;  // letter of the short form, followed by the decimals
};

// Groups 0 to 6 by bits 6..4; group 7 is the special formats below.
constexpr GroupEntry kGroups[7] = {
    {FormatKind::Fixed, 'F'},   {FormatKind::Scientific, 'S'}, {FormatKind::Currency, 'C'},
    {FormatKind::Percent, 'P'}, {FormatKind::Comma, ','},      {FormatKind::General, '?'},
    {FormatKind::General, '?'},
};

struct SpecialEntry {
    FormatKind kind;
    const char* abbrev;
};

// Group 7 by bits 3..0. Entry 15 is the default format, resolved by the
// caller; it reads as General and has no short form.
constexpr SpecialEntry kSpecials[16] = {
    {FormatKind::PlusMinus, "(+) "}, {FormatKind::General, "(G) "}, {FormatKind::Date1, "(D1) "},
    {FormatKind::Date2, "(D2) "},    {FormatKind::Date3, "(D3) "},  {FormatKind::Text, "(T) "},
    {FormatKind::General, "(?) "},   {FormatKind::General, "(?) "}, {FormatKind::General, "(?) "},
    {FormatKind::General, "(?) "},   {FormatKind::General, "(?) "}, {FormatKind::General, "(?) "},
    {FormatKind::General, "(?) "},   {FormatKind::General, "(?) "}, {FormatKind::General, "(?) "},
    {FormatKind::General, ""},
};

constexpr std::uint8_t kGeneralFormat = 0x71;

// --- a bounded text buffer -------------------------------------------------

// Long enough for every number text: the longest is +/- at 80 characters.
class Text {
public:
    static constexpr int kSize = 96;
    // Characters past the end are dropped without notice, so callers must keep their text within
    // kSize.
    void put(char c) {
        if (len_ < kSize) buf_[static_cast<std::size_t>(len_++)] = c;
    }
    void put(std::string_view s) {
        for (char c : s) put(c);
    }
    void put_repeat(char c, int n) {
        for (int i = 0; i < n; ++i) put(c);
    }
    // Decimal digits of n.
    void put_digits(std::uint64_t n) {
        // Holds the 20 digits of the largest 64-bit value. They come out lowest first and are
        // copied back in reverse.
        char tmp[20];
        int k = 0;
        do {
            tmp[k++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0);
        while (k > 0) put(tmp[--k]);
    }
    void insert(int pos, char c) {
        if (len_ >= kSize || pos < 0 || pos > len_) return;
        for (int i = len_; i > pos; --i) buf_[static_cast<std::size_t>(i)] = buf_[static_cast<std::size_t>(i - 1)];
        buf_[static_cast<std::size_t>(pos)] = c;
        ++len_;
    }
    void erase(int pos) {
        if (pos < 0 || pos >= len_) return;
        for (int i = pos; i + 1 < len_; ++i) buf_[static_cast<std::size_t>(i)] = buf_[static_cast<std::size_t>(i + 1)];
        --len_;
    }
    int find(char c, int from = 0) const {
        for (int i = from; i < len_; ++i)
            if (buf_[static_cast<std::size_t>(i)] == c) return i;
        return -1;
    }
    char operator[](int i) const { return buf_[static_cast<std::size_t>(i)]; }
    char back() const { return len_ > 0 ? buf_[static_cast<std::size_t>(len_ - 1)] : '\0'; }
    void pop_back() {
        if (len_ > 0) --len_;
    }
    void truncate(int n) {
        if (n >= 0 && n < len_) len_ = n;
    }
    void clear() { len_ = 0; }
    int size() const { return len_; }
    std::string_view view() const { return {buf_.data(), static_cast<std::size_t>(len_)}; }

private:
    std::array<char, kSize> buf_;
    int len_ = 0;
};

// --- constants ---------------------------------------------------------------

constexpr WorkingValue kHalf{0, WorkingValue::kBias - 1, WorkingValue::kLeadingBit};
constexpr WorkingValue kTen = WorkingValue::from_int64(10);
constexpr WorkingValue kHundred = WorkingValue::from_int64(100);
constexpr WorkingValue kTenth{0, WorkingValue::kBias - 4, 0xCCCCCCCCCCCCCCCDULL};

constexpr std::array<WorkingValue, 16> make_powers_of_ten() {
    std::array<WorkingValue, 16> p{};
    std::int64_t n = 1;
    for (std::size_t i = 0; i < p.size(); ++i, n *= 10) p[i] = WorkingValue::from_int64(n);
    return p;
}
// The decimals come from four bits of the format byte, so 0 to 15 index this without a check.
constexpr std::array<WorkingValue, 16> kPowersOfTen = make_powers_of_ten();  // exact

constexpr WorkingValue magnitude(WorkingValue v) {
    v.sign = 0;
    return v;
}

// --- the formats ---------------------------------------------------------------

// Fixed with d decimals, without the trailing space. False when the number
// cannot be shown (its rounded integer part reaches 2^64, or it is ERR/NA).
bool fixed_text(const WorkingValue& v, int d, Text& out) {
    if (v.is_special()) return false;
    std::int16_t small = 0;
    if (wv_is_small_int(v, &small)) {
        if (small < 0) out.put('-');
        out.put_digits(static_cast<std::uint64_t>(small < 0 ? -static_cast<int>(small) : small));
        if (d > 0) {
            out.put('.');
            out.put_repeat('0', d);
        }
        return true;
    }
    // Scaling first lets the rounding work on a whole number: 0.05 at 2 decimals becomes 5, plus a
    // half, truncated to 5. Using the magnitude rounds halves away from zero, so -2.5 at 0
    // decimals gives -3.
    WorkingValue m = magnitude(v);
    if (d > 0) m = wv_mul(m, kPowersOfTen[static_cast<std::size_t>(d)]);
    // The 64-bit limit applies to the scaled value, so more decimals leave less room: 20000.5 at
    // 15 decimals is about 2.0E+19, above 2^64, and fails.
    const auto whole = wv_truncated_magnitude(wv_add(m, kHalf), 64);
    if (!whole) return false;
    // A value that rounds to zero loses its sign: -0.001 at 2 decimals shows 0.00, not -0.00.
    if (*whole == 0) {
        out.put('0');
        if (d > 0) {
            out.put('.');
            out.put_repeat('0', d);
        }
        return true;
    }
    if (v.is_negative()) out.put('-');
    const int start = out.size();
    out.put_digits(*whole);
    // Pads to one digit before the point: 5 at 2 decimals becomes 005, then 0.05. Counting from
    // start leaves out a sign or bracket already written.
    if (d > 0) {
        while (out.size() - start < d + 1) out.insert(start, '0');
        out.insert(out.size() - d, '.');
    }
    return true;
}

// Scientific with d decimals, with its trailing space.
bool scientific_text(const WorkingValue& v, int d, Text& out) {
    if (v.is_special()) return false;
    WorkingValue m = v;
    int k = 0;
    // Zero must skip the loops: multiplied by ten it never reaches 1, so it would run into the
    // exponent limit and fail. That limit is there because the exponent is written with two
    // digits.
    if (!v.is_zero()) {
        while (wv_compare(magnitude(m), kTen) >= 0) {
            m = wv_mul(m, kTenth);
            if (++k >= 100) return false;
        }
        while (wv_compare(magnitude(m), kPowersOfTen[0]) < 0) {
            m = wv_mul(m, kTen);
            if (--k <= -100) return false;
        }
    }
    const int start = out.size();
    if (!fixed_text(m, d, out)) return false;
    // Rounding in fixed_text() can carry the mantissa to 10: 9.96 at 1 decimal comes back as 10.0.
    // Dropping that 0 gives 1.0, and raising the exponent by one makes it 1.0E+01.
    const int digit = start + (out[start] == '-' ? 1 : 0);
    if (out.size() >= digit + 2 && out[digit] == '1' && out[digit + 1] == '0' &&
        (out.size() == digit + 2 || out[digit + 2] == '.')) {
        out.erase(digit + 1);
        if (++k >= 100) return false;
    }
    out.put('E');
    out.put(k < 0 ? '-' : '+');
    const int ak = k < 0 ? -k : k;
    out.put(static_cast<char>('0' + ak / 10));
    out.put(static_cast<char>('0' + ak % 10));
    out.put(' ');
    return true;
}

// The "," text, or with a dollar sign the Currency text.
bool comma_text(const WorkingValue& v, int d, bool dollar, Text& out) {
    if (v.is_special()) return false;
    const bool negative = v.is_negative();
    if (negative) out.put('(');
    if (dollar) out.put('$');
    const int start = out.size();
    if (!fixed_text(magnitude(v), d, out)) return false;
    const int point = out.find('.', start);
    const int int_end = point < 0 ? out.size() : point;
    // Commas go in from the right, so an insertion does not shift the positions still to come:
    // 1234567 becomes 1234,567 and then 1,234,567. Stopping above start avoids a comma ahead of
    // the first digit.
    for (int pos = int_end - 3; pos > start; pos -= 3) out.insert(pos, ',');
    out.put(negative ? ')' : ' ');
    return true;
}

// The count of signs is the magnitude converted as a 16-bit integer would be
// (nudged, truncated; 65536 or more fails), with the number's own sign: a
// magnitude from 32768 on is far more than 80 signs, not a word that reads
// as the other sign.
bool plus_minus_text(const WorkingValue& v, Text& out) {
    const auto count = wv_truncated_magnitude(v, 16);
    if (!count) return false;
    if (*count == 0) {
        out.put('.');
        return true;
    }
    if (*count > 80) return false;
    out.put_repeat(v.is_negative() ? '-' : '+', static_cast<int>(*count));
    return true;
}

// Day 36585 is 1 March 2000: Date1 gives 01-Mar-2000, Date2 01-Mar and Date3 Mar-2000. Day numbers
// outside 0 to 73049 fail.
bool date_text(const WorkingValue& v, FormatKind kind, Text& out) {
    const auto n = wv_to_int32(v);
    if (!n) return false;
    const auto date = day_to_date(*n);
    if (!date) return false;
    const std::string_view month = month_name(date->month);
    const auto two_digits = [&out](int x) {
        out.put(static_cast<char>('0' + x / 10 % 10));
        out.put(static_cast<char>('0' + x % 10));
    };
    const auto year = [&]() {
        if (date->year_offset < 100) two_digits(date->year_offset);
        else out.put_digits(static_cast<std::uint64_t>(1900 + date->year_offset));
    };
    if (kind != FormatKind::Date3) {
        two_digits(date->day);
        out.put('-');
    }
    out.put(month);
    if (kind != FormatKind::Date2) {
        out.put('-');
        year();
    }
    out.put(' ');
    return true;
}

// Tries fixed notation first and falls back to scientific when the whole part does not fit or the
// value is too large or small. Width 0 is laid out as 15 columns.
bool general_text(const WorkingValue& v, int width, Text& out) {
    if (v.is_special()) return false;
    const int w = width == 0 ? 15 : width;
    std::int16_t small = 0;
    if (wv_is_small_int(v, &small)) {
        fixed_text(v, 0, out);
        out.put(' ');
        return true;
    }
    const int e = static_cast<int>(v.exponent) - WorkingValue::kBias;
    if (e <= 48 && e >= -32) {
        // floor(e * log10(2)) as a 16.16 fixed-point product.
        int d = 10 - ((e * 19728) >> 16);
        // Aims for about 11 significant digits: 1234.5 has e = 10, whose product floors to 3, so d
        // is 7 and 1234.5000000 loses its zeros below. Small fractions would ask for more than 10
        // decimals, and large values for fewer than 0.
        d = std::clamp(d, 0, 10);
        if (fixed_text(v, d, out)) {
            const int point = out.find('.');
            if (point >= 0) {
                while (out.back() == '0') out.pop_back();
                if (out.back() == '.') out.pop_back();
            }
            // Counts the sign, the whole digits and the trailing space. These must fit, while
            // decimals can be cut.
            const int whole_len = point >= 0 ? point + 1 : out.size() + 1;
            if (whole_len <= w) {
                out.put(' ');
                // Excess decimals are cut, not rounded: 2/3 at width 9 is built as 0.6666666667
                // and shows 0.666666 and a space.
                if (width != 0 && out.size() > width) {
                    out.truncate(width - 1);
                    out.put(' ');
                }
                return true;
            }
        }
        out.clear();
    }
    // With a minus sign, point and trailing space, scientific text takes d + 8 columns, hence w -
    // 8. Without decimals the point goes too, so 7 columns are enough for -1E+20 and its space.
    if (w < 7) return false;
    return scientific_text(v, w == 7 ? 0 : std::min(w - 8, 10), out);
}

// Builds the text of a number; false when the format cannot show it.
bool number_text(const WorkingValue& v, FormatSpec spec, int width, Text& out) {
    switch (spec.kind) {
    case FormatKind::Fixed:
        if (!fixed_text(v, spec.decimals, out)) return false;
        out.put(' ');
        return true;
    case FormatKind::Scientific:
        return scientific_text(v, spec.decimals, out);
    case FormatKind::Currency:
        return comma_text(v, spec.decimals, true, out);
    case FormatKind::Comma:
        return comma_text(v, spec.decimals, false, out);
    case FormatKind::Percent:
        // The percent sign takes the column that Fixed gives to its trailing space, so the digits
        // of both line up.
        if (!fixed_text(wv_mul(v, kHundred), spec.decimals, out)) return false;
        out.put('%');
        return true;
    case FormatKind::PlusMinus:
        return plus_minus_text(v, out);
    case FormatKind::Date1:
    case FormatKind::Date2:
    case FormatKind::Date3:
        return date_text(v, spec.kind, out);
    case FormatKind::General:
    case FormatKind::Text:
        return general_text(v, width, out);
    }
    return false;
}

std::string asterisks(int width) { return std::string(static_cast<std::size_t>(width == 0 ? 8 : width), '*'); }

// Width 0 returns the bare text less one trailing space. Otherwise that space counts towards the
// length, so a number whose digits alone would fit can still turn to asterisks.
std::string place_right(std::string_view text, int width) {
    if (width == 0) {
        if (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        return std::string(text);
    }
    const int len = static_cast<int>(text.size());
    if (len > width) return asterisks(width);
    std::string s(static_cast<std::size_t>(width - len), ' ');
    s.append(text);
    return s;
}

std::string place_left(std::string_view text, int width) {
    if (width == 0) return std::string(text);
    const int len = static_cast<int>(text.size());
    if (len > width) return asterisks(width);
    std::string s(text);
    s.append(static_cast<std::size_t>(width - len), ' ');
    return s;
}

}  // namespace

FormatSpec decode_format(std::uint8_t format) {
    const std::uint8_t group = (format >> 4) & 7;
    const std::uint8_t low = format & 15;
    if (group < 7) return {kGroups[group].kind, kGroups[group].kind == FormatKind::General ? std::uint8_t{0} : low};
    return {kSpecials[low].kind, 0};
}

// The cell's own format wins, then the global one, then General. The tests mask out bit 7, so
// protection does not affect the choice.
std::uint8_t resolve_format(std::uint8_t cell_format, std::uint8_t global_format) {
    if ((cell_format & 0x7F) != 0x7F) return cell_format;
    if ((global_format & 0x7F) != 0x7F) return global_format;
    return kGeneralFormat;
}

std::string format_number(const WorkingValue& value, std::uint8_t resolved_format, int width) {
    if (width < 0) width = 0;
    // ERR and NA are handled ahead of the format and count their trailing space, so ERR needs 4
    // columns.
    if (value.is_special()) return place_right(value.special() == Special::Na ? "NA " : "ERR ", width);
    const FormatSpec spec = decode_format(resolved_format);
    Text text;
    if (!number_text(value, spec, width, text)) return asterisks(width);
    if (spec.kind == FormatKind::PlusMinus) return place_left(text.view(), width);
    return place_right(text.view(), width);
}

// The number leaves the stack even when the result is asterisks.
std::string format_number(NumberStack& stack, std::uint8_t resolved_format, int width) {
    return format_number(stack.pop(), resolved_format, width);
}

std::string format_number(double value, std::uint8_t resolved_format, int width) {
    return format_number(WorkingValue::from_double(value), resolved_format, width);
}

// The first character is dropped as the prefix whatever it is, so a label must be passed with its
// prefix. Text wider than the column comes back whole, except after the repeating prefix, which
// fills the width exactly.
std::string format_label(std::string_view label, int width) {
    if (label.empty()) return {};
    if (width < 0) width = 0;
    const char prefix = label.front();
    const std::string_view text = label.substr(1);
    const int len = static_cast<int>(text.size());
    switch (prefix) {
    case '\\': {
        std::string s;
        // Also keeps len from being 0 in the remainder below.
        if (text.empty()) return s;
        s.reserve(static_cast<std::size_t>(width));
        for (int i = 0; i < width; ++i) s.push_back(text[static_cast<std::size_t>(i % len)]);
        return s;
    }
    case '^':
        if (len < width) {
            // An odd gap leaves the spare column on the right: 4 characters in 9 columns get 2
            // leading spaces. No trailing spaces are added.
            std::string s(static_cast<std::size_t>((width - len) / 2), ' ');
            s.append(text);
            return s;
        }
        break;
    case '"':
        if (len < width) {
            // One column stays free at the right, matching the trailing space of numbers.
            std::string s(static_cast<std::size_t>(width - len - 1), ' ');
            s.append(text);
            return s;
        }
        break;
    default:
        break;
    }
    return std::string(text);
}

std::string format_abbrev(std::uint8_t format) {
    if ((format & 0x7F) == 0x7F) return {};
    const std::uint8_t group = (format >> 4) & 7;
    const std::uint8_t low = format & 15;
    if (group == 7) return kSpecials[low].abbrev;
    std::string s = "(";
    s.push_back(kGroups[group].abbrev);
    // low is at most 15, so a first digit can only be 1: Fixed with 12 decimals gives (F12).
    if (low >= 10) s.push_back('1');
    s.push_back(static_cast<char>('0' + low % 10));
    s.append(") ");
    return s;
}

}  // namespace zel
