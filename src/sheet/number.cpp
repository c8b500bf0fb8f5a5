#include "sheet/number.h"

#include <bit>
#include <cstring>

namespace zel {

namespace detail {

std::uint64_t mul_hi_portable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_lo = a & 0xFFFFFFFFULL, a_hi = a >> 32;
    const std::uint64_t b_lo = b & 0xFFFFFFFFULL, b_hi = b >> 32;
    const std::uint64_t ll = a_lo * b_lo;
    const std::uint64_t lh = a_lo * b_hi;
    const std::uint64_t hl = a_hi * b_lo;
    const std::uint64_t hh = a_hi * b_hi;
    const std::uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFULL) + (hl & 0xFFFFFFFFULL);
    return hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
}

std::uint64_t div_q63_portable(std::uint64_t a, std::uint64_t b) {
    // Long division of the 128-bit dividend a * 2^63 by b, one quotient bit
    // per step. The remainder starts as the dividend's upper half, a >> 1,
    // which is below b, so the quotient fits in 64 bits.
    std::uint64_t r = a >> 1;
    std::uint64_t lo = a << 63;
    std::uint64_t q = 0;
    for (int i = 0; i < 64; ++i) {
        const bool over = (r >> 63) != 0;  // 2r + bit is at least 2^64 > b
        r = (r << 1) | (lo >> 63);
        lo <<= 1;
        q <<= 1;
        if (over || r >= b) {
            r -= b;
            q |= 1;
        }
    }
    return q;
}

}  // namespace detail

namespace {

// The upper 64 bits of the product of two significands.
inline std::uint64_t mul_hi(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    __extension__ typedef unsigned __int128 u128;
    return static_cast<std::uint64_t>((static_cast<u128>(a) * b) >> 64);
#else
    return detail::mul_hi_portable(a, b);
#endif
}

// floor(a * 2^63 / b) for significands a and b (both with the top bit
// set): the truncated quotient, below 2^64. Any exact long division gives
// these bits; the hardware divide is the quick way to them.
inline std::uint64_t div_q63(std::uint64_t a, std::uint64_t b) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    std::uint64_t q, r;
    // The upper half a >> 1 is below b, so the quotient fits: no trap.
    __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(a << 63), "d"(a >> 1), "rm"(b) : "cc");
    (void)r;
    return q;
#elif defined(__SIZEOF_INT128__)
    __extension__ typedef unsigned __int128 u128;
    return static_cast<std::uint64_t>((static_cast<u128>(a) << 63) / b);
#else
    return detail::div_q63_portable(a, b);
#endif
}

// Normalises a result: a zero significand gives zero, otherwise the
// significand is shifted left until its top bit is set; an exponent of 2047
// or more, or below 0, gives ERR.
inline WorkingValue normalise(std::uint8_t sign, int exponent, std::uint64_t sig) {
    if (sig == 0) return WorkingValue::zero();
    const int shift = std::countl_zero(sig);
    sig <<= shift;
    exponent -= shift;
    if (exponent >= WorkingValue::kSpecialExponent || exponent < 0) return WorkingValue::err();
    WorkingValue v;
    v.sign = sign;
    v.exponent = static_cast<std::uint16_t>(exponent);
    v.significand = sig;
    return v;
}

inline std::uint64_t shift_right(std::uint64_t s, int places) {
    return places >= 64 ? 0 : s >> places;
}

inline std::uint8_t product_sign(std::uint8_t a, std::uint8_t b) {
    return (a != 0) != (b != 0) ? WorkingValue::kNegative : 0;
}

constexpr WorkingValue kOne = WorkingValue::from_int64(1);
constexpr WorkingValue kHalf{0, WorkingValue::kBias - 1, WorkingValue::kLeadingBit};

}  // namespace

WorkingValue WorkingValue::from_double(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return from_bits(bits);
}

double WorkingValue::to_double() const {
    const std::uint64_t bits = to_bits();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

WorkingValue wv_add(const WorkingValue& a, const WorkingValue& b) {
    if (a.is_special()) return a;
    if (b.is_special()) return b;
    std::uint64_t sa = a.significand, sb = b.significand;
    int e;
    if (a.exponent >= b.exponent) {
        e = a.exponent;
        sb = shift_right(sb, a.exponent - b.exponent);
    } else {
        e = b.exponent;
        sa = shift_right(sa, b.exponent - a.exponent);
    }
    if (a.sign == b.sign) {
        std::uint64_t s = sa + sb;
        if (s < sa) {  // carry out of the top
            s = (s >> 1) | WorkingValue::kLeadingBit;
            ++e;
        }
        return normalise(a.sign, e, s);
    }
    // Opposite signs: left minus right; a borrow gives the right operand's
    // sign and the two's complement, which is the other difference.
    if (sa >= sb) return normalise(a.sign, e, sa - sb);
    return normalise(b.sign, e, sb - sa);
}

WorkingValue wv_neg(const WorkingValue& a) {
    if (a.is_special() || a.significand == 0) return a;
    WorkingValue v = a;
    v.sign = a.sign != 0 ? 0 : WorkingValue::kNegative;
    return v;
}

WorkingValue wv_sub(const WorkingValue& a, const WorkingValue& b) {
    if (a.is_special()) return a;
    if (b.is_special()) return b;
    return wv_add(a, wv_neg(b));
}

WorkingValue wv_mul(const WorkingValue& a, const WorkingValue& b) {
    if (a.is_special()) return a;
    if (b.is_special()) return b;
    if (a.significand == 0 || b.significand == 0) return WorkingValue::zero();
    return normalise(product_sign(a.sign, b.sign), int(a.exponent) + int(b.exponent) - 1022,
                     mul_hi(a.significand, b.significand));
}

WorkingValue wv_div(const WorkingValue& a, const WorkingValue& b) {
    if (a.is_special()) return a;
    if (b.is_special()) return b;
    if (b.significand == 0) return WorkingValue::err();
    if (a.significand == 0) return WorkingValue::zero();
    return normalise(product_sign(a.sign, b.sign), int(a.exponent) - int(b.exponent) + 1023,
                     div_q63(a.significand, b.significand));
}

WorkingValue wv_pow_int(const WorkingValue& x, int n) {
    if (x.is_special()) return x;
    if (n == 0) return x.significand == 0 ? WorkingValue::err() : kOne;
    unsigned m = n < 0 ? 0U - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    WorkingValue square = x;
    WorkingValue product{};
    bool have_product = false;
    for (;;) {
        if (m & 1U) {
            product = have_product ? wv_mul(product, square) : square;
            have_product = true;
        }
        m >>= 1;
        if (m == 0) break;
        square = wv_mul(square, square);
    }
    return n < 0 ? wv_div(kOne, product) : product;
}

int wv_compare(const WorkingValue& a, const WorkingValue& b) {
    const bool na = a.sign != 0, nb = b.sign != 0;
    if (na != nb) return na ? -1 : 1;
    int c = 0;
    if (a.exponent != b.exponent) {
        c = a.exponent < b.exponent ? -1 : 1;
    } else if (a.significand != b.significand) {
        c = a.significand < b.significand ? -1 : 1;
    }
    return na ? -c : c;
}

int wv_sign(const WorkingValue& a) {
    if (a.is_special() || a.significand == 0) return 0;
    return a.sign != 0 ? -1 : 1;
}

std::optional<std::uint64_t> wv_truncated_magnitude(const WorkingValue& a, int bits) {
    if (a.is_special()) return std::nullopt;
    const WorkingValue v = wv_nudge(a);
    if (v.is_special()) return std::nullopt;
    if (v.significand == 0 || v.exponent < WorkingValue::kBias) return 0;
    const int k = v.exponent - WorkingValue::kBias;  // magnitude in [2^k, 2^(k+1))
    if (k >= bits) return std::nullopt;
    return v.significand >> (63 - k);
}

std::optional<std::int16_t> wv_to_int16(const WorkingValue& a) {
    const auto m = wv_truncated_magnitude(a, 16);
    if (!m) return std::nullopt;
    std::uint16_t word = static_cast<std::uint16_t>(*m);
    if (a.sign != 0) word = static_cast<std::uint16_t>(0U - word);
    return static_cast<std::int16_t>(word);
}

std::optional<std::int32_t> wv_to_int32(const WorkingValue& a) {
    const auto m = wv_truncated_magnitude(a, 32);
    if (!m) return std::nullopt;
    std::uint32_t word = static_cast<std::uint32_t>(*m);
    if (a.sign != 0) word = 0U - word;
    return static_cast<std::int32_t>(word);
}

std::optional<std::int16_t> wv_round_to_int16(const WorkingValue& a) {
    if (a.is_special()) return std::nullopt;
    const WorkingValue r = a.sign != 0 ? wv_sub(a, kHalf) : wv_add(a, kHalf);
    return wv_to_int16(r);
}

bool wv_is_small_int(const WorkingValue& a, std::int16_t* value) {
    if (a.is_special()) return false;
    if (a.significand == 0) {
        if (value) *value = 0;
        return true;
    }
    if (a.exponent < WorkingValue::kBias || a.exponent > WorkingValue::kBias + 14) return false;
    const int k = a.exponent - WorkingValue::kBias;  // 0..14
    if ((a.significand << (k + 1)) != 0) return false;  // a fraction remains
    const std::uint64_t m = a.significand >> (63 - k);
    if (m > 32767) return false;
    if (value) *value = static_cast<std::int16_t>(a.sign != 0 ? -static_cast<int>(m) : static_cast<int>(m));
    return true;
}

}  // namespace zel
