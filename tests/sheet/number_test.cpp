/*
 * Fixes the bit-level results of WorkingValue, the format that formula arithmetic runs on: a sign
 * of 0 or 255, an exponent biased by 1023, and a 64-bit significand with an explicit leading one.
 * A double is widened on loading, goes through the wv_ functions, which truncate, and is rounded
 * when it is stored again. Many expectations compare exact fields, since a difference in the low
 * 11 bits can disappear on storing. ERR and NA travel the same path, and ERR is also the result of
 * division by zero, overflow and underflow.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "sheet/number.h"

namespace zel {
namespace {

WorkingValue wv(double d) { return WorkingValue::from_double(d); }
std::uint64_t stored(const WorkingValue& v) { return v.to_bits(); }
// Sets the fields directly, without normalising, to reach values no double holds. The value is
// significand / 2^63 times 2^(exponent - 1023), negative for sign 255.
WorkingValue raw(std::uint8_t sign, std::uint16_t exponent, std::uint64_t sig) { return {sign, exponent, sig}; }

// --- loading and storing -------------------------------------------------------

TEST(WorkingValueLoad, DoubleLoadsExactlyWithExplicitLeadingBit) {
    EXPECT_EQ(wv(1.0), raw(0, 1023, 0x8000000000000000ULL));
    EXPECT_EQ(wv(-1.5), raw(255, 1023, 0xC000000000000000ULL));
    EXPECT_EQ(wv(0.1), raw(0, 1019, 0xCCCCCCCCCCCCD000ULL));
    // The 53 bits of a double fill the top of the significand, so the low 11 bits are zero: hence
    // the ending F800.
    EXPECT_EQ(wv(std::numeric_limits<double>::max()), raw(0, 2046, 0xFFFFFFFFFFFFF800ULL));
    EXPECT_EQ(wv(std::numeric_limits<double>::min()), raw(0, 1, 0x8000000000000000ULL));
}

TEST(WorkingValueLoad, ZeroSubnormalsAndAllOnesExponents) {
    // Zero and subnormals (exponent field 0) read as positive zero.
    for (std::uint64_t b : {0x0ULL, 0x8000000000000000ULL, 0x1ULL, 0x000FFFFFFFFFFFFFULL, 0x800FFFFFFFFFFFFFULL})
        EXPECT_EQ(WorkingValue::from_bits(b), WorkingValue::zero()) << std::hex << b;
    // Exponent all ones: ERR with sign 0, NA with sign 1, whatever the fraction.
    for (std::uint64_t frac : {0x0ULL, 0x1ULL, 0x8000000000000ULL, 0xFFFFFFFFFFFFFULL}) {
        EXPECT_EQ(WorkingValue::from_bits(kErrBits | frac).special(), Special::Err);
        EXPECT_EQ(WorkingValue::from_bits(kNaBits | frac).special(), Special::Na);
        EXPECT_EQ(WorkingValue::from_bits(kErrBits | frac).to_bits(), kErrBits);
        EXPECT_EQ(WorkingValue::from_bits(kNaBits | frac).to_bits(), kNaBits);
    }
}

TEST(WorkingValueStore, LoadThenStoreGivesTheSameBits) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t b = rng();
        const unsigned e = (b >> 52) & 0x7FF;
        // Exponent fields 0 and 0x7FF load as zero, ERR or NA, so their bits need not come back
        // unchanged.
        if (e == 0 || e == 0x7FF) continue;
        ASSERT_EQ(WorkingValue::from_bits(b).to_bits(), b) << std::hex << b;
    }
}

TEST(WorkingValueStore, RoundsHalfAwayFromZero) {
    // 0.1 + 0.2: the working sum lies exactly half way; it rounds up.
    EXPECT_EQ(stored(wv_add(wv(0.1), wv(0.2))), 0x3FD3333333333334ULL);
    // 2^53 + 1 is exact in the working value and rounds up to 2^53 + 2.
    const WorkingValue big = wv_add(wv(9007199254740992.0), wv(1.0));
    EXPECT_EQ(big, raw(0, 1023 + 53, 0x8000000000000400ULL));
    // Storing keeps 53 of the 64 bits, so half a unit is 0x400. This is an exact tie, and rounding
    // to even would give 9007199254740992 instead.
    EXPECT_EQ(big.to_double(), 9007199254740994.0);
    EXPECT_EQ(wv_neg(big).to_double(), -9007199254740994.0);
    // Just below half a unit rounds down.
    EXPECT_EQ(raw(0, 1023, 0x80000000000003FFULL).to_double(), 1.0);
    // A carry out of the significand raises the exponent.
    EXPECT_EQ(raw(0, 1023, 0xFFFFFFFFFFFFFC00ULL).to_double(), 2.0);
    EXPECT_EQ(raw(255, 1023, 0xFFFFFFFFFFFFFFFFULL).to_double(), -2.0);
}

TEST(WorkingValueStore, RoundingBeyondTheLargestDoubleIsErrForEitherSign) {
    EXPECT_EQ(raw(0, 2046, 0xFFFFFFFFFFFFFC00ULL).to_bits(), kErrBits);
    // A carry would raise the exponent to 2047, and with the sign bit set that pattern reads back
    // as NA. Overflow has to be ERR, so the sign must be dropped too.
    EXPECT_EQ(raw(255, 2046, 0xFFFFFFFFFFFFFFFFULL).to_bits(), kErrBits);
    EXPECT_EQ(raw(255, 2046, 0xFFFFFFFFFFFFF800ULL).to_double(), -std::numeric_limits<double>::max());
}

TEST(WorkingValueStore, ValueBelowSmallestNormalDoubleStoresAsZero) {
    // 2^-1023 is a valid working value but no normal double; it is stored as
    // zero rather than as a subnormal pattern.
    const WorkingValue tiny = wv_div(wv(std::numeric_limits<double>::min()), wv(2.0));
    // Exponent 0 is an ordinary exponent here, unlike in a double; zero is told by its significand
    // of 0.
    EXPECT_EQ(tiny, raw(0, 0, 0x8000000000000000ULL));
    EXPECT_EQ(tiny.to_bits(), 0ULL);
    // Unless rounding carries it up to the smallest normal double.
    EXPECT_EQ(raw(0, 0, 0xFFFFFFFFFFFFFFFFULL).to_double(), std::numeric_limits<double>::min());
}

// --- special values ---------------------------------------------------------------

TEST(WorkingValueArithmetic, SpecialValuesLeftOperandFirst) {
    using Op = WorkingValue (*)(const WorkingValue&, const WorkingValue&);
    const Op ops[] = {wv_add, wv_sub, wv_mul, wv_div};
    const WorkingValue err = WorkingValue::err(), na = WorkingValue::na();
    for (Op op : ops) {
        EXPECT_EQ(op(err, na), err);
        EXPECT_EQ(op(na, err), na);
        EXPECT_EQ(op(na, wv(0.0)), na);
        // Special operands have to be dealt with before any shortcut for zero: 0 * NA is NA, not
        // 0.
        EXPECT_EQ(op(wv(0.0), na), na);
        EXPECT_EQ(op(wv(2.0), err), err);
    }
    EXPECT_EQ(wv_neg(na), na);
    EXPECT_EQ(wv_neg(err), err);
    EXPECT_EQ(wv_pow_int(na, 0), na);
    EXPECT_EQ(wv_div(na, wv(0.0)), na);  // NA wins over the division by zero
}

TEST(WorkingValueArithmetic, DivisionByZeroOverflowAndUnderflowAreErr) {
    EXPECT_EQ(wv_div(wv(1.0), wv(0.0)), WorkingValue::err());
    EXPECT_EQ(wv_div(wv(0.0), wv(0.0)), WorkingValue::err());
    EXPECT_EQ(wv_pow_int(wv(0.0), 0), WorkingValue::err());
    EXPECT_EQ(wv_mul(wv(1e300), wv(1e300)), WorkingValue::err());
    // 1e-400 is below the exponent range, and that is ERR in the working value. A tiny result
    // turns into zero when it is stored, not here.
    EXPECT_EQ(wv_mul(wv(1e-200), wv(1e-200)), WorkingValue::err());
    EXPECT_EQ(wv_mul(wv(-1e300), wv(1e300)), WorkingValue::err());  // ERR is positive
    const WorkingValue largest = raw(0, 2046, ~0ULL);
    EXPECT_EQ(wv_add(largest, largest), WorkingValue::err());
    EXPECT_EQ(wv_div(wv(1e300), wv(1e-300)), WorkingValue::err());
    // The smallest normal double halved is 2^-1023, still a value; a
    // quarter of it is below 2^-1023 and ERR.
    const WorkingValue min = wv(std::numeric_limits<double>::min());
    EXPECT_FALSE(wv_div(min, wv(2.0)).is_special());
    EXPECT_EQ(wv_div(min, wv(4.0)), WorkingValue::err());
    EXPECT_EQ(wv_sub(min, wv_div(min, wv(2.0))), raw(0, 0, 0x8000000000000000ULL));
}

// --- addition and subtraction ---------------------------------------------------------

TEST(WorkingValueArithmetic, AdditionShiftsTheSmallerOperandAndLosesBits) {
    // 2^-63 survives next to 1; 2^-64 vanishes entirely.
    EXPECT_EQ(wv_add(wv(1.0), raw(0, 1023 - 63, 1ULL << 63)), raw(0, 1023, 0x8000000000000001ULL));
    // Shifting 1 << 63 right by 63 leaves 1, and by 64 leaves nothing. C++ does not define a
    // 64-bit shift by 64 or more, so wide gaps such as 1e300 and 1e-300 need separate handling.
    EXPECT_EQ(wv_add(wv(1.0), raw(0, 1023 - 64, 1ULL << 63)), wv(1.0));
    EXPECT_EQ(wv_add(wv(1e300), wv(1e-300)), wv(1e300));
    // The low bit of 0.5 + 2^-64 falls off when it is aligned with 1.
    EXPECT_EQ(wv_add(wv(1.0), raw(0, 1022, 0x8000000000000001ULL)), wv(1.5));
    // A carry out of the top shifts right and raises the exponent.
    EXPECT_EQ(wv_add(wv(1.5), wv(1.5)), wv(3.0));
    // The sum is a carry plus 0x7FFFFFFFFFFFFFFF. Shifted right once with the carry on top it is
    // 0xBFFFFFFFFFFFFFFF, and the 1 that falls out is not rounded in.
    EXPECT_EQ(wv_add(raw(0, 1023, ~0ULL), raw(0, 1023, 1ULL << 63)), raw(0, 1024, 0xBFFFFFFFFFFFFFFFULL));
}

TEST(WorkingValueArithmetic, SubtractionSignsAndZero) {
    // The operand of larger magnitude supplies the sign: 3 - 1 = 2, then the minus.
    EXPECT_EQ(wv_sub(wv(1.0), wv(3.0)), wv(-2.0));
    EXPECT_EQ(wv_add(wv(-5.0), wv(3.0)), wv(-2.0));
    EXPECT_EQ(wv_add(wv(5.0), wv(-3.0)), wv(2.0));
    EXPECT_EQ(wv_sub(wv(-2.5), wv(-2.5)), WorkingValue::zero());  // positive zero
    EXPECT_EQ(wv_add(wv(0.1), wv(-0.1)), WorkingValue::zero());
    EXPECT_EQ(wv_neg(WorkingValue::zero()), WorkingValue::zero());
    // 1 - 2^-60 renormalises exactly.
    EXPECT_EQ(wv_sub(wv(1.0), raw(0, 1023 - 60, 1ULL << 63)), raw(0, 1022, 0xFFFFFFFFFFFFFFF0ULL));
}

// --- multiplication and division -------------------------------------------------------

TEST(WorkingValueArithmetic, MultiplicationKeepsTheTruncatedUpperHalf) {
    // For 3 * 3 the upper half is 0x90..., top bit set, so the exponent is 1024 + 1024 - 1023 + 1
    // = 1026 without a shift. For 0.5 * 0.25 it is 0x40..., which takes one left shift and forgoes
    // the extra 1.
    EXPECT_EQ(wv_mul(wv(3.0), wv(-3.0)), wv(-9.0));
    EXPECT_EQ(wv_mul(wv(-0.5), wv(-0.25)), wv(0.125));
    EXPECT_EQ(wv_mul(wv(0.0), wv(-7.0)), WorkingValue::zero());
    // (1 + 2^-63) * 1: the product's upper half is normalised with a zero
    // shifted in, so the last bit is lost.
    EXPECT_EQ(wv_mul(raw(0, 1023, 0x8000000000000001ULL), wv(1.0)), wv(1.0));
    // All ones squared: upper half 0xFFFFFFFFFFFFFFFE, no shift needed.
    EXPECT_EQ(wv_mul(raw(0, 1023, ~0ULL), raw(0, 1023, ~0ULL)), raw(0, 1024, 0xFFFFFFFFFFFFFFFEULL));
}

TEST(WorkingValueArithmetic, DivisionIsTheTruncatedQuotient) {
    // The raw quotient is floor(2^63 * 2 / 3) = 0x5555..., without its top bit, so it is shifted
    // left once and the exponent drops from 1022 to 1021. Rounding would have made the last digit
    // B.
    EXPECT_EQ(wv_div(wv(1.0), wv(3.0)), raw(0, 1021, 0xAAAAAAAAAAAAAAAAULL));
    EXPECT_EQ(wv_div(wv(2.0), wv(3.0)), raw(0, 1022, 0xAAAAAAAAAAAAAAAAULL));
    // The low 11 bits, 0x2AA, are under half a unit, so storing rounds down to the same double as
    // the language's own division.
    EXPECT_EQ(wv_div(wv(1.0), wv(3.0)).to_double(), 1.0 / 3.0);
    EXPECT_EQ(wv_div(wv(10.0), wv(4.0)), wv(2.5));
    EXPECT_EQ(wv_div(wv(-6.0), wv(3.0)), wv(-2.0));
    EXPECT_EQ(wv_div(wv(0.0), wv(-3.0)), WorkingValue::zero());
    // 1 / (1 + 2^-63) is just below 1: floor(2^126 / (2^63 + 1)) renormalised.
    EXPECT_EQ(wv_div(wv(1.0), raw(0, 1023, 0x8000000000000001ULL)), raw(0, 1022, 0xFFFFFFFFFFFFFFFEULL));
}

TEST(WorkingValueArithmetic, KernelsMatchTheirPortableForms) {
    // The quick forms (128-bit products, the processor's divide) must give
    // the bits that plain 64-bit arithmetic gives on any machine.
    std::mt19937_64 rng(11);
    for (int i = 0; i < 50000; ++i) {
        const std::uint64_t a = rng() | (1ULL << 63), b = rng() | (1ULL << 63);
        const WorkingValue x = raw(0, 1023, a), y = raw(0, 1023, b);
        const std::uint64_t hi = detail::mul_hi_portable(a, b);
        // Two factors in [1, 2) have a product in [1, 4). From 2 up, the top bit of hi is set and
        // the exponent is 1024; below 2, one shift brings it to 1023.
        const int ms = hi >> 63 ? 0 : 1;
        ASSERT_EQ(wv_mul(x, y), raw(0, static_cast<std::uint16_t>(1024 - ms), hi << ms));
        const std::uint64_t q = detail::div_q63_portable(a, b);
        // A quotient of two such numbers lies between 1/2 and 2, so one shift is again enough,
        // taking the exponent from 1023 to 1022.
        const int ds = q >> 63 ? 0 : 1;
        ASSERT_EQ(wv_div(x, y), raw(0, static_cast<std::uint16_t>(1023 - ds), q << ds));
    }
    EXPECT_EQ(detail::div_q63_portable(~0ULL, 1ULL << 63), ~0ULL);
    EXPECT_EQ(detail::mul_hi_portable(~0ULL, ~0ULL), 0xFFFFFFFFFFFFFFFEULL);
}

// --- integer power --------------------------------------------------------------------

TEST(WorkingValueArithmetic, IntegerPower) {
    struct Case { double x; int n; double expect; };
    // Negative powers give the reciprocal: 2^-2 = 0.25. The magnitude of -32768 does not fit a
    // signed 16-bit integer, so it needs a wider type.
    const Case cases[] = {
        {2.0, 10, 1024.0}, {-2.0, 3, -8.0}, {-2.0, 4, 16.0}, {2.0, -2, 0.25}, {10.0, 22, 1e22},
        {5.0, 0, 1.0}, {-7.5, 1, -7.5}, {1.0, -32768, 1.0}, {2.0, 1023, std::ldexp(1.0, 1023)},
    };
    for (const Case& c : cases) EXPECT_EQ(wv_pow_int(wv(c.x), c.n).to_double(), c.expect) << c.x << "^" << c.n;
    EXPECT_EQ(wv_pow_int(wv(10.0), 309), WorkingValue::err());
    // Whether 10^400 overflows first or its reciprocal underflows, the outcome is ERR.
    EXPECT_EQ(wv_pow_int(wv(10.0), -400), WorkingValue::err());
    EXPECT_EQ(wv_pow_int(wv(0.0), -1), WorkingValue::err());
    EXPECT_EQ(wv_pow_int(wv(0.0), 3), WorkingValue::zero());
    EXPECT_EQ(wv_pow_int(wv(1e200), 1), wv(1e200));  // no square formed beyond the last bit
}

// --- comparison and sign ---------------------------------------------------------------

TEST(WorkingValueCompare, OrdersBySignThenMagnitude) {
    struct Case { double a, b; int expect; };
    const Case cases[] = {
        {-1, 1, -1}, {1, -1, 1}, {0, -1e-300, 1}, {0, 1e-300, -1}, {2, 3, -1}, {-2, -3, 1},
        {3, 3, 0}, {0, 0, 0}, {1e300, 1e299, 1}, {-1e300, -1e299, -1}, {1.0, 1.0000000000000002, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(wv_compare(wv(c.a), wv(c.b)), c.expect) << c.a << " vs " << c.b;
    EXPECT_EQ(wv_compare(raw(0, 1023, 0x8000000000000001ULL), wv(1.0)), 1);  // no tolerance
    EXPECT_EQ(wv_sign(wv(-3)), -1);
    EXPECT_EQ(wv_sign(wv(0)), 0);
    EXPECT_EQ(wv_sign(wv(1e-300)), 1);
    // Zero and NA both give 0, so a caller that must tell them apart has to test is_special.
    EXPECT_EQ(wv_sign(WorkingValue::na()), 0);
}

// --- conversions ----------------------------------------------------------------------------

TEST(WorkingValueConvert, SixteenBitConversionWithTheOneUnitNudge) {
    // The conversion moves the magnitude up by one unit in the last place of a double before
    // truncating: one unit below 3 becomes 3, two units below stays 2.
    const double below3 = std::nextafter(3.0, 0.0);
    const double two_below3 = std::nextafter(below3, 0.0);
    struct Case { double x; std::optional<std::int16_t> expect; };
    // Magnitudes up to 65535 are accepted and wrap to 16 bits: 40000 - 65536 = -25536, 65535 reads
    // as -1 and -65535 as 1. From 65536 on there is no result.
    const Case cases[] = {
        {below3, 3}, {two_below3, 2}, {-below3, -3}, {2.9, 2}, {-2.9, -2}, {0.99, 0}, {-0.5, 0},
        {32767, 32767}, {40000, static_cast<std::int16_t>(-25536)}, {65535.9, -1}, {-65535, 1},
        {65536, std::nullopt}, {-65536, std::nullopt}, {1e300, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(wv_to_int16(wv(c.x)), c.expect) << c.x;
    EXPECT_EQ(wv_to_int16(WorkingValue::err()), std::nullopt);
    EXPECT_EQ(wv_to_int16(WorkingValue::na()), std::nullopt);
}

TEST(WorkingValueConvert, ThirtyTwoBitConversion) {
    EXPECT_EQ(wv_to_int32(wv(73049.99)), 73049);
    EXPECT_EQ(wv_to_int32(wv(-2147483648.0)), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(wv_to_int32(wv(4294967295.0)), -1);
    // The same wrapping as in 16 bits, here giving 3000000000 - 4294967296 = -1294967296.
    EXPECT_EQ(wv_to_int32(wv(3e9)), static_cast<std::int32_t>(3000000000U - 4294967296ULL));
    EXPECT_EQ(wv_to_int32(wv(4294967296.0)), std::nullopt);
    // One unit below 2^32 is nudged up to 2^32 and fails like 2^32 itself.
    EXPECT_EQ(wv_to_int32(wv(std::nextafter(4294967296.0, 0.0))), std::nullopt);
    EXPECT_EQ(wv_to_int32(wv(4294967295.5)), -1);
}

TEST(WorkingValueConvert, RoundingConversionHalfAwayFromZero) {
    struct Case { double x; std::optional<std::int16_t> expect; };
    // Half is added to the magnitude before the fraction is cut off, and the range rule applies
    // afterwards: 32767.5 becomes 32768 and wraps to -32768, while 65535.5 becomes 65536 and
    // fails.
    const Case cases[] = {
        {2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-2.4999, -2}, {0.0, 0}, {0.49, 0}, {-0.5, -1},
        {32767.5, static_cast<std::int16_t>(-32768)}, {65535.4, -1}, {65535.5, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(wv_round_to_int16(wv(c.x)), c.expect) << c.x;
    EXPECT_EQ(wv_round_to_int16(WorkingValue::err()), std::nullopt);
}

TEST(WorkingValueConvert, SmallIntegerTest) {
    struct Case { double x; bool small; std::int16_t value; };
    // This test neither nudges nor wraps: one unit below 3 is not an integer, and -32768 is
    // refused although 16 bits could hold it.
    const Case cases[] = {
        {0, true, 0}, {1, true, 1}, {-1, true, -1}, {32767, true, 32767}, {-32767, true, -32767},
        {32768, false, 0}, {-32768, false, 0}, {1.5, false, 0}, {0.5, false, 0},
        {std::nextafter(3.0, 0.0), false, 0}, {1e20, false, 0},
    };
    for (const Case& c : cases) {
        std::int16_t v = 99;
        EXPECT_EQ(wv_is_small_int(wv(c.x), &v), c.small) << c.x;
        if (c.small) { EXPECT_EQ(v, c.value); }
    }
    EXPECT_FALSE(wv_is_small_int(WorkingValue::err()));
    EXPECT_FALSE(wv_is_small_int(WorkingValue::na()));
    // The last significand bit counts here, although storing to a double would drop it and give 3.
    EXPECT_FALSE(wv_is_small_int(raw(0, 1023 + 1, 0xC000000000000001ULL)));  // 3 + 2^-62
}

TEST(WorkingValueArithmetic, AnyBitPatternsAreSafe) {
    // Every operation on every kind of operand, including subnormals and
    // NaN-like patterns, gives a well-formed value (checked under UBSan).
    const std::uint64_t patterns[] = {0, 1ULL << 63, 1, 0x000FFFFFFFFFFFFFULL, 0x7FF0000000000001ULL,
                                      0xFFF8000000000000ULL, 0x7FEFFFFFFFFFFFFFULL, 0xFFEFFFFFFFFFFFFFULL,
                                      0x0010000000000000ULL, 0x3FF0000000000000ULL, 0xC000000000000000ULL};
    // Eleven patterns in both orders make 121 pairs. The calls cast to void are run for the
    // sanitizer, with no result compared.
    for (std::uint64_t pa : patterns) {
        for (std::uint64_t pb : patterns) {
            const WorkingValue a = WorkingValue::from_bits(pa), b = WorkingValue::from_bits(pb);
            for (const WorkingValue& r : {wv_add(a, b), wv_sub(a, b), wv_mul(a, b), wv_div(a, b),
                                          wv_pow_int(a, 7), wv_pow_int(a, -7), wv_pow_int(a, 32767)}) {
                // Results must be normalised: bit 63 is set in a nonzero value, and zero has one
                // form, with exponent and sign 0. The comparisons with WorkingValue::zero() above
                // expect that form.
                EXPECT_TRUE(r.is_special() || r.significand == 0 || (r.significand >> 63) == 1);
                EXPECT_TRUE(r.is_special() || r.significand != 0 || (r.exponent == 0 && r.sign == 0));
                (void)r.to_bits();
            }
            (void)wv_compare(a, b);
        }
        (void)wv_to_int16(WorkingValue::from_bits(pa));
        (void)wv_to_int32(WorkingValue::from_bits(pa));
        (void)wv_round_to_int16(WorkingValue::from_bits(pa));
    }
}

}  // namespace
}  // namespace zel
