/*
 * Pins down how NumberStack serves formula arithmetic: how deep it may grow, which entry is which
 * operand, and what comes back on a pop. Pushes put working values or four-word ranges on top,
 * arithmetic replaces its operands with one result, and pops and conversions take the top entry
 * off. A refused call raises an error number, which error_of returns for comparison, and leaves
 * the depth as it was. Ranges resolve against an origin set beforehand.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>

#include "base/restart.h"
#include "sheet/number_stack.h"
#include "support/raised.h"

namespace zel {
namespace {

using testing::error_of;

// The error number an action raises, or -1 when it returns.

constexpr int kStackFull = static_cast<int>(Error::NumberStackFull);
constexpr int kComputation = static_cast<int>(Error::FormulaComputation);

TEST(NumberStack, SixtyOneCheckedEntriesThenNumberStackFull) {
    NumberStack s;
    for (int i = 0; i < 61; ++i) s.push_double(i);
    EXPECT_EQ(s.depth(), 61);
    EXPECT_EQ(error_of([&] { s.check_depth(); }), testing::kReturned);
    EXPECT_EQ(error_of([&] { s.push_double(1.0); }), kStackFull);
    EXPECT_EQ(error_of([&] { s.push_range(0, 0, 0, 0); }), kStackFull);
    EXPECT_EQ(error_of([&] { s.push_bits(0); }), kStackFull);
    EXPECT_EQ(s.depth(), 61);
}

TEST(NumberStack, UncheckedPushesUseTheSpareRoom) {
    NumberStack s;
    for (int i = 0; i < 61; ++i) s.push_double(i);
    // A list function with 61 arguments still pushes its start value.
    s.push_zero();
    s.push_constant(NumberStack::Constant::One);
    EXPECT_EQ(s.depth(), 63);
    s.add();
    s.add();
    EXPECT_EQ(s.depth(), 61);
    EXPECT_EQ(error_of([&] { s.check_depth(); }), testing::kReturned);
    // Unlike push_double, push_int16 lets the 62nd entry in quietly, so it takes check_depth to
    // report it.
    s.push_int16(5);
    EXPECT_EQ(error_of([&] { s.check_depth(); }), kStackFull);
    // The spare room itself is bounded.
    EXPECT_EQ(error_of([&] {
                  // The loop has no exit of its own; it ends when push_zero raises at kCapacity.
                  for (;;) s.push_zero();
              }),
              kStackFull);
    EXPECT_EQ(s.depth(), NumberStack::kCapacity);
}

TEST(NumberStack, TakingMoreThanTheStackHoldsIsAComputationError) {
    NumberStack s;
    EXPECT_EQ(error_of([&] { s.pop_double(); }), kComputation);
    EXPECT_EQ(error_of([&] { (void)s.is_special(); }), kComputation);
    // One entry is too few for the calls below. They must refuse before popping it, so the depth
    // is still 1 at the end.
    s.push_int16(1);
    EXPECT_EQ(error_of([&] { s.add(); }), kComputation);
    EXPECT_EQ(error_of([&] { s.swap(); }), kComputation);
    EXPECT_EQ(error_of([&] { s.over(); }), kComputation);
    EXPECT_EQ(error_of([&] { s.drop(2); }), kComputation);
    EXPECT_EQ(error_of([&] { (void)s.value(1); }), kComputation);
    EXPECT_EQ(error_of([&] { (void)s.value(-1); }), kComputation);
    EXPECT_EQ(error_of([&] { s.propagate_special(3); }), kComputation);
    EXPECT_EQ(s.depth(), 1);
}

TEST(NumberStack, OperandOrderAndRearranging) {
    NumberStack s;
    // The entry pushed first is the left operand: 10 - 4 = 6, and below 10 / 4 = 2.5.
    s.push_double(10);
    s.push_double(4);
    s.sub();
    EXPECT_EQ(s.pop_double(), 6.0);
    s.push_double(10);
    s.push_double(4);
    s.div();
    EXPECT_EQ(s.pop_double(), 2.5);

    s.push_int16(1);
    s.push_int16(2);
    s.over();  // 1 2 1
    EXPECT_EQ(s.pop_double(), 1.0);
    s.swap();  // 2 1
    EXPECT_EQ(s.pop_double(), 1.0);
    s.dup();   // 2 2
    s.mul();
    EXPECT_EQ(s.pop_double(), 4.0);
    s.push_int32(-70000);
    s.neg();
    s.pow_int(2);
    EXPECT_EQ(s.pop_double(), 4.9e9);
    EXPECT_EQ(s.depth(), 0);
}

TEST(NumberStack, TestsLeaveTheEntries) {
    NumberStack s;
    s.push_double(-2.0);
    s.push_double(3.0);
    // compare sets the lower entry against the top one, -2 against 3, while sign looks at the top
    // alone. The swap flips both answers.
    EXPECT_EQ(s.compare(), -1);
    EXPECT_EQ(s.sign(), 1);
    EXPECT_EQ(s.is_special(), Special::None);
    std::int16_t v = 0;
    EXPECT_TRUE(s.is_small_int(&v));
    EXPECT_EQ(v, 3);
    EXPECT_EQ(s.depth(), 2);
    s.swap();
    EXPECT_EQ(s.compare(), 1);
    EXPECT_EQ(s.sign(), -1);
    s.push_na();
    EXPECT_EQ(s.is_special(), Special::Na);
    EXPECT_FALSE(s.is_small_int());
}

TEST(NumberStack, ConversionsPop) {
    NumberStack s;
    s.push_double(std::nextafter(3.0, 0.0));
    EXPECT_EQ(s.to_int16(), 3);
    s.push_double(-2.5);
    EXPECT_EQ(s.round_to_int16(), -3);
    s.push_double(70000.0);
    // A failed conversion still takes its entry off; the final depth of 0 depends on that.
    EXPECT_EQ(s.to_int16(), std::nullopt);
    s.push_double(70000.0);
    EXPECT_EQ(s.to_int32(), 70000);
    s.push_err();
    EXPECT_EQ(s.to_int32(), std::nullopt);
    EXPECT_EQ(s.depth(), 0);
}

TEST(NumberStack, Constants) {
    using C = NumberStack::Constant;
    NumberStack s;
    const struct { C c; double stored; } cases[] = {
        {C::One, 1.0}, {C::Ten, 10.0}, {C::Half, 0.5}, {C::Hundred, 100.0}, {C::Tenth, 0.1},
        {C::Pi, 3.141592653589793}, {C::Largest, 0x1p1023}, {C::NegLargest, -0x1p1023},
    };
    // Popping rounds to a double. Largest lies just under 2^1023, with a significand of all ones,
    // so it comes out as exactly 2^1023.
    for (const auto& c : cases) {
        s.push_constant(c.c);
        EXPECT_EQ(s.pop_double(), c.stored);
    }
    // The constants carry 64 significand bits, more than a double supplies: Tenth ends in CCCD,
    // while 0.1 loaded from a double ends in D000.
    EXPECT_EQ(NumberStack::constant(C::Pi), (WorkingValue{0, 1024, 0xC90FDAA22168C235ULL}));
    EXPECT_EQ(NumberStack::constant(C::Tenth), (WorkingValue{0, 1019, 0xCCCCCCCCCCCCCCCDULL}));
    EXPECT_EQ(NumberStack::constant(C::Largest), (WorkingValue{0, 2045, ~0ULL}));
    EXPECT_EQ(NumberStack::constant(C::NegLargest), (WorkingValue{255, 2045, ~0ULL}));
}

TEST(NumberStack, ResetEmptiesButKeepsTheRandomSeed) {
    NumberStack s;
    s.rand_seed = 1234;
    s.push_double(1);
    s.push_range(0, 0, 0, 0);
    s.reset();
    EXPECT_EQ(s.depth(), 0);
    EXPECT_EQ(s.rand_seed, 1234U);
}

TEST(NumberStack, PopRangeResolvesAgainstTheOrigin) {
    using Kind = NumberStack::PoppedRange::Kind;
    // Builds a relative word: bit 15 marks it and the low bits hold the offset. The second modulo
    // makes negative offsets positive: -1 with 16384 gives 16383 and the word 0xBFFF, which cannot
    // be mistaken for the deleted mark 0xFFFF.
    const auto rel = [](int offset, int modulus) {
        return static_cast<std::uint16_t>(0x8000 | ((offset % modulus + modulus) % modulus));
    };
    // Words and range both go column, row, column, row. Relative columns are added to 5 modulo
    // 256, rows to 10 modulo 2048: the column offset -6 is stored as 250, and 5 + 250 = 255.
    struct Case {
        std::uint16_t w[4];
        Kind kind;
        Range range;
    };
    // The formula is at F11 (column 5, row 10).
    const Case cases[] = {
        {{0, 0, 2, 9}, Kind::Resolved, {0, 0, 2, 9}},                                        // absolute A1..C10
        {{rel(-1, 16384), rel(-2, 16384), rel(1, 16384), rel(3, 16384)}, Kind::Resolved, {4, 8, 6, 13}},
        {{2, 9, 0, 0}, Kind::Resolved, {0, 0, 2, 9}},                                        // corners ordered
        {{rel(-6, 256), rel(-11, 2048), 0, 0}, Kind::Resolved, {0, 0, 255, 2047}},           // wraps round
        {{rel(300, 16384), rel(3000, 16384), 7, 7}, Kind::Resolved, {7, 7, (5 + 300) % 256, (10 + 3000) % 2048}},
        {{300, 5000, 1, 1}, Kind::Resolved, {1, 1, 300 % 256, 5000 % 2048}},                 // damaged absolute words
        {{0xFFFF, 0, 2, 2}, Kind::Deleted, {}},
        {{0, 0, 0xFFFF, 2}, Kind::Deleted, {}},
    };
    for (const Case& c : cases) {
        NumberStack s;
        s.set_origin({5, 10});
        s.push_range(c.w[0], c.w[1], c.w[2], c.w[3]);
        const auto r = s.pop_range();
        EXPECT_EQ(r.kind, c.kind) << c.w[0] << "," << c.w[1] << "," << c.w[2] << "," << c.w[3];
        // A deleted reference has no range to compare, yet its entry is popped too.
        if (c.kind == Kind::Resolved) { EXPECT_EQ(r.range, c.range); }
        EXPECT_EQ(s.depth(), 0);
    }
}

TEST(NumberStack, PopRangeLeavesANumber) {
    NumberStack s;
    s.push_double(7);
    // NotRange pops nothing, so the caller can go on to take the number.
    EXPECT_EQ(s.pop_range().kind, NumberStack::PoppedRange::Kind::NotRange);
    EXPECT_EQ(s.depth(), 1);
    EXPECT_EQ(s.pop_double(), 7.0);
}

TEST(NumberStack, RangeEntriesAreNotSpecialButComputeAsErr) {
    NumberStack s;
    s.push_range(0, 0, 1, 1);
    // A range passes the special test, so callers have to ask is_range; read as a number it gives
    // ERR.
    EXPECT_EQ(s.is_special(), Special::None);
    EXPECT_TRUE(s.is_range());
    EXPECT_FALSE(s.is_small_int());
    s.dup();
    EXPECT_EQ(s.pop_bits(), kErrBits);
    s.push_double(1);
    s.add();
    EXPECT_FALSE(s.is_range());
    EXPECT_EQ(s.is_special(), Special::Err);
    s.push_range(0, 0, 1, 1);
    // Overwriting an entry must clear its range mark, or the 2.0 would still pass for a range.
    s.set(0, WorkingValue::from_double(2.0));
    EXPECT_FALSE(s.is_range());
    EXPECT_EQ(s.pop_double(), 2.0);
}

TEST(NumberStack, PropagateSpecialTakesTheFirstFromTheLeft) {
    NumberStack s;
    s.push_double(1);
    s.push_na();
    s.push_range(0, 0, 0, 0);
    s.push_err();
    // From the left, NA is the first special value; the range does not count and ERR comes too
    // late. Four entries collapse into that NA.
    EXPECT_TRUE(s.propagate_special(4));
    EXPECT_EQ(s.depth(), 1);
    EXPECT_EQ(s.is_special(), Special::Na);
    s.reset();
    s.push_double(1);
    s.push_range(0, 0, 0, 0);
    s.push_double(2);
    // With no special value found, the operands stay in place for the operation that follows.
    EXPECT_FALSE(s.propagate_special(3));
    EXPECT_EQ(s.depth(), 3);
    EXPECT_TRUE(s.is_range(1));
}

TEST(NumberStack, StoredDoublesKeepSpecialPatterns) {
    NumberStack s;
    s.push_bits(0x7FF0000000000123ULL);
    s.push_bits(0xFFF8000000000000ULL);
    s.push_bits(0x0000000000000001ULL);  // subnormal
    // Entries come off in reverse order. The subnormal has become zero, and the other two give the
    // plain NA and ERR patterns, whatever fraction went in.
    EXPECT_EQ(s.pop_bits(), 0ULL);
    EXPECT_EQ(s.pop_bits(), kNaBits);
    EXPECT_EQ(s.pop_bits(), kErrBits);
}

}  // namespace
}  // namespace zel
