#pragma once
// The working value: the form a number takes while a formula is worked out,
// and the arithmetic on it.
//
// A working value is a sign, an exponent biased by 1023 (as in a double) and
// a 64-bit significand whose top bit is the leading 1:
//
//     value = significand / 2^63 * 2^(exponent - 1023)
//
// Exponent 2047 marks a special value: ERR (sign 0) or NA (sign 255); the
// significand is then 0. Zero is exponent 0 with significand 0 and sign 0:
// every operation that gives zero gives this one.
//
// The arithmetic is integer arithmetic on these fields, so its results are
// the same bits on every machine. It never traps, whatever the operands.
// Rules that a user can see:
//   - ERR and NA travel: for two operands the left one's special value wins.
//   - addition aligns the smaller operand by shifting it right (bits that
//     fall off are lost; 64 places or more leave nothing);
//   - multiplication keeps the upper 64 bits of the 128-bit product,
//     truncated; division forms the truncated 64-bit quotient
//     floor(a * 2^63 / b) of the significands;
//   - after each of them the result is normalised; an exponent of 2047 or
//     more, or below 0, makes it ERR (so values beyond the largest double
//     and nonzero values below 2^-1023 are ERR); x / 0 is ERR.
//   - storing rounds half away from zero at the 53rd bit.
#include <bit>
#include <cfloat>
#include <cstdint>
#include <optional>

namespace zel {

enum class Special : std::uint8_t { None = 0, Err = 1, Na = 2 };

inline constexpr std::uint64_t kErrBits = 0x7FF0000000000000ULL;
inline constexpr std::uint64_t kNaBits = 0xFFF0000000000000ULL;

struct WorkingValue {
    static constexpr std::uint16_t kBias = 1023;
    static constexpr std::uint16_t kSpecialExponent = 2047;
    static constexpr std::uint8_t kNegative = 255;
    static constexpr std::uint64_t kLeadingBit = 1ULL << 63;

    std::uint8_t sign = 0;           // 0 positive, 255 negative
    std::uint16_t exponent = 0;      // biased by 1023; 2047 special
    std::uint64_t significand = 0;   // leading 1 in bit 63 unless zero

    static constexpr WorkingValue zero() { return {}; }
    static constexpr WorkingValue err() { return {0, kSpecialExponent, 0}; }
    static constexpr WorkingValue na() { return {kNegative, kSpecialExponent, 0}; }

    // Loads a stored double given as its 64-bit pattern. Exact. An exponent
    // field of all ones is ERR (sign 0) or NA (sign 1) whatever the
    // fraction; an exponent field of 0 (zero or subnormal) is zero.
    static constexpr WorkingValue from_bits(std::uint64_t bits);
    static WorkingValue from_double(double d);
    // Exact.
    static constexpr WorkingValue from_int64(std::int64_t n);

    constexpr bool is_special() const { return exponent >= kSpecialExponent; }
    constexpr Special special() const {
        return !is_special() ? Special::None : (sign != 0 ? Special::Na : Special::Err);
    }
    constexpr bool is_zero() const { return !is_special() && significand == 0; }
    constexpr bool is_negative() const { return !is_special() && significand != 0 && sign != 0; }

    // Rounds to a stored double: half a unit of the 53rd significand bit is
    // added to the magnitude, then the low 11 bits are dropped. ERR and NA
    // give their exact patterns; a magnitude that rounds up to 2^1024 gives
    // ERR; a nonzero value below the smallest normal double gives zero.
    constexpr std::uint64_t to_bits() const;
    double to_double() const;

    friend constexpr bool operator==(const WorkingValue&, const WorkingValue&) = default;
};

// Arithmetic. The left operand comes first.
WorkingValue wv_add(const WorkingValue& a, const WorkingValue& b);
WorkingValue wv_sub(const WorkingValue& a, const WorkingValue& b);
WorkingValue wv_mul(const WorkingValue& a, const WorkingValue& b);
WorkingValue wv_div(const WorkingValue& a, const WorkingValue& b);
// Changes the sign of a nonzero number; zero, ERR and NA stay as they are.
WorkingValue wv_neg(const WorkingValue& a);
// x^n by repeated squaring on |n| (1 / result for negative n); x^0 is 1,
// except that 0^0 is ERR.
WorkingValue wv_pow_int(const WorkingValue& x, int n);

// Three-way comparison: -1 when a < b, 0 when equal, 1 when a > b. Numbers
// compare by value. ERR and NA compare too (callers test for them first):
// ERR above every number, NA below every number.
int wv_compare(const WorkingValue& a, const WorkingValue& b);
// -1, 0 or 1 by the sign of a number; 0 for ERR and NA.
int wv_sign(const WorkingValue& a);

// Adds 2^bit to the significand, a carry out of the top raising the
// exponent (ERR when that leaves the range). Bit 11 is one unit of the 53rd
// significand bit (one unit in the last place of a double), bit 10 half of
// one. Zero and special values are returned unchanged.
inline constexpr int kUnitBit = 11;
inline constexpr int kHalfUnitBit = 10;
constexpr WorkingValue wv_nudge_bit(const WorkingValue& a, int bit);

// Adds one unit of the 53rd significand bit to the magnitude, so that a
// value one unit below an integer reaches it.
inline WorkingValue wv_nudge(const WorkingValue& a) { return wv_nudge_bit(a, kUnitBit); }

// The integer part of the nudged magnitude, when it is below 2^bits
// (bits 1 to 64); nothing for ERR, NA or a magnitude too large.
std::optional<std::uint64_t> wv_truncated_magnitude(const WorkingValue& a, int bits);

// The integer conversions. A magnitude below 1 gives 0; 65536 (2^32 for the
// 32-bit form) or more, ERR and NA fail. The result is the truncated
// integer, negated when the value is negative, as a 16-bit (32-bit) word:
// magnitudes from 32768 to 65535 therefore come out negative.
std::optional<std::int16_t> wv_to_int16(const WorkingValue& a);
std::optional<std::int32_t> wv_to_int32(const WorkingValue& a);
// Adds 0.5 to a positive value or subtracts it from a negative one, then
// converts as wv_to_int16.
std::optional<std::int16_t> wv_round_to_int16(const WorkingValue& a);

// Whether a is zero, or integral with magnitude at most 32767; the value.
bool wv_is_small_int(const WorkingValue& a, std::int16_t* value = nullptr);

// The stored double of a sum of two stored doubles, given and returned as
// bit patterns: to_bits(wv_add(from_bits(a), from_bits(b))), or with b
// negated for a difference, exactly those bits whatever the operands.
// When the exact sum is itself a normal double (or zero), so is the working
// sum and its rounding changes nothing: the processor's addition then gives
// the answer at once, and only the other cases take the working arithmetic.
std::uint64_t stored_sum(std::uint64_t a, std::uint64_t b, bool subtract);

// A running sum of stored doubles, each added on the right of the sum so
// far, as wv_add gives it from zero: value() is bit for bit what adding the
// same values one by one with wv_add gives. While every partial sum is
// exactly a double the processor keeps it; from the first one that is not,
// the working arithmetic takes over.
class StoredSum {
public:
    void add_bits(std::uint64_t bits);
    WorkingValue value() const;

private:
    double exact_ = 0.0;         // the sum while it is exact (never -0, never subnormal)
    WorkingValue working_{};     // the sum once it is not
    bool in_working_ = false;
};

namespace detail {
// The integer kernels written out with 64-bit arithmetic only; the
// arithmetic above uses the compiler's 128-bit forms or the processor's
// divide where there are any, which give the same bits.
std::uint64_t mul_hi_portable(std::uint64_t a, std::uint64_t b);  // upper half of a*b
std::uint64_t div_q63_portable(std::uint64_t a, std::uint64_t b);  // floor(a*2^63/b), a,b >= 2^63
}  // namespace detail

// ---------------------------------------------------------------------------
// Inline definitions.

constexpr WorkingValue WorkingValue::from_bits(std::uint64_t bits) {
    const std::uint16_t e = static_cast<std::uint16_t>((bits >> 52) & 0x7FF);
    const bool neg = (bits >> 63) != 0;
    if (e == 0x7FF) return neg ? na() : err();
    if (e == 0) return zero();
    WorkingValue v;
    v.sign = neg ? kNegative : 0;
    v.exponent = e;
    v.significand = kLeadingBit | ((bits & 0x000FFFFFFFFFFFFFULL) << 11);
    return v;
}

constexpr WorkingValue WorkingValue::from_int64(std::int64_t n) {
    if (n == 0) return zero();
    const std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const int shift = std::countl_zero(m);
    WorkingValue v;
    v.sign = n < 0 ? kNegative : 0;
    v.exponent = static_cast<std::uint16_t>(kBias + 63 - shift);
    v.significand = m << shift;
    return v;
}

namespace detail {

// A stored double as the working arithmetic reads it, when that is a plain
// double: zero for zeros and subnormals (both read as zero), the double
// itself when it is normal; false for ERR and NA.
inline bool plain_double(std::uint64_t bits, double* d) {
    const std::uint64_t e = (bits >> 52) & 0x7FF;
    if (e == 0x7FF) return false;
    *d = e == 0 ? 0.0 : std::bit_cast<double>(bits);
    return true;
}

// s = a + b when that sum is exact and s is zero or a normal double.
// The error term of the sum (Knuth's two-sum, additions only, so nothing
// can be fused) is zero exactly when no bit was lost. a is never -0 (zeros
// come through plain_double as +0), so neither is s.
inline bool exact_double_sum(double a, double b, double* s) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
    (void)a, (void)b, (void)s;
    return false;  // extended intermediate precision: leave it to the working arithmetic
#else
    const double sum = a + b;
    const std::uint64_t e = (std::bit_cast<std::uint64_t>(sum) >> 52) & 0x7FF;
    if (e == 0x7FF || (e == 0 && sum != 0.0)) return false;
    const double bv = sum - a;
    const double av = sum - bv;
    if ((a - av) + (b - bv) != 0.0) return false;
    *s = sum;
    return true;
#endif
}

}  // namespace detail

inline std::uint64_t stored_sum(std::uint64_t a, std::uint64_t b, bool subtract) {
    double x, y, s;
    if (detail::plain_double(a, &x) && detail::plain_double(b, &y) &&
        detail::exact_double_sum(x, subtract ? -y : y, &s))
        return std::bit_cast<std::uint64_t>(s);
    const WorkingValue l = WorkingValue::from_bits(a), r = WorkingValue::from_bits(b);
    return (subtract ? wv_sub(l, r) : wv_add(l, r)).to_bits();
}

inline void StoredSum::add_bits(std::uint64_t bits) {
    double v, s;
    if (!in_working_) {
        if (detail::plain_double(bits, &v) && detail::exact_double_sum(exact_, v, &s)) {
            exact_ = s;
            return;
        }
        working_ = WorkingValue::from_bits(std::bit_cast<std::uint64_t>(exact_));
        in_working_ = true;
    }
    working_ = wv_add(working_, WorkingValue::from_bits(bits));
}

inline WorkingValue StoredSum::value() const {
    return in_working_ ? working_ : WorkingValue::from_bits(std::bit_cast<std::uint64_t>(exact_));
}

constexpr WorkingValue wv_nudge_bit(const WorkingValue& a, int bit) {
    if (a.is_special() || a.significand == 0) return a;
    WorkingValue v = a;
    std::uint64_t s = a.significand + (1ULL << bit);
    if (s < a.significand) {  // carried out of the top
        s = (s >> 1) | WorkingValue::kLeadingBit;
        if (v.exponent + 1 >= WorkingValue::kSpecialExponent) return WorkingValue::err();
        ++v.exponent;
    }
    v.significand = s;
    return v;
}

constexpr std::uint64_t WorkingValue::to_bits() const {
    if (is_special()) return sign != 0 ? kNaBits : kErrBits;
    if (significand == 0) return 0;
    const WorkingValue r = wv_nudge_bit(*this, kHalfUnitBit);
    if (r.is_special()) return kErrBits;
    if (r.exponent == 0) return 0;
    const std::uint64_t frac = (r.significand >> 11) & 0x000FFFFFFFFFFFFFULL;
    return (sign != 0 ? (1ULL << 63) : 0) | (static_cast<std::uint64_t>(r.exponent) << 52) | frac;
}

}  // namespace zel
