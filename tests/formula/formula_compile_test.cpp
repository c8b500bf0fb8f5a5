/*
 * Fixes, byte for byte, the code formula_compile makes from formula text, and where it stops on
 * text it rejects. Syntax failures come back as a result with a position, while exceeding the code
 * size or the parse stack raises an error, seen through error_of. The later tests cover range
 * names and ref_parse, whose relative words count from the formula's own cell and are turned back
 * into addresses by resolve_reference.
 */
#include <gtest/gtest.h>

#include "formula/ref_parse.h"
#include "formula_test_support.h"

namespace zel {
namespace {

using testing::at;
using testing::bits_of;
using testing::code;
using testing::compile;
using testing::error_of;
using testing::number_code;
using Bytes = std::vector<std::uint8_t>;

// The cell is where the formula stands. It changes the code only through relative references.
struct CodeCase {
    const char* text;
    const char* cell;
    Bytes code;
};

// Operands come before their operator, and parentheses leave an opcode of their own after the
// group. A reference word is low byte first, with the top bit set when it is relative: A$1 seen
// from C3 has column offset -2, which is 0x3FFE in 14 bits and 0xBFFE with the bit, stored as FE
// BF, while its row stays a plain 0. Functions with a variable number of arguments carry a count
// byte, as Sum 3 does; fixed ones such as If do not.
TEST(FormulaCompile, CodeOfTypicalFormulas) {
    const CodeCase cases[] = {
        // A1 seen from B2: both offsets -1 modulo 16384 with the relative bit.
        {"A1", "B2", {op::Cell, 0xFF, 0xBF, 0xFF, 0xBF, op::End}},
        {"(1+2)*3", "A1", {op::Integer, 0x01, 0x00, op::Integer, 0x02, 0x00, op::Add, op::Parens, op::Integer, 0x03,
                           0x00, op::Multiply, op::End}},
        // left-associative
        {"2^3^2", "A1", {op::Integer, 2, 0, op::Integer, 3, 0, op::Power, op::Integer, 2, 0, op::Power, op::End}},
        // minus after the power
        {"-2^2", "A1", {op::Integer, 2, 0, op::Integer, 2, 0, op::Power, op::Negate, op::End}},
        // minus before the product
        {"-2*3", "A1", {op::Integer, 2, 0, op::Negate, op::Integer, 3, 0, op::Multiply, op::End}},
        {"1+2*3", "A1", {op::Integer, 1, 0, op::Integer, 2, 0, op::Integer, 3, 0, op::Multiply, op::Add, op::End}},
        {"1<2#AND#3<4", "A1", {op::Integer, 1, 0, op::Integer, 2, 0, op::Less, op::Integer, 3, 0, op::Integer, 4, 0,
                               op::Less, op::And, op::End}},
        // #NOT# of the comparison
        {"#NOT#A1=1", "A1", {op::Cell, 0, 0x80, 0, 0x80, op::Integer, 1, 0, op::Equal, op::Not, op::End}},
        {"1#or#2", "A1", {op::Integer, 1, 0, op::Integer, 2, 0, op::Or, op::End}},  // either case
        {"2*-3", "A1", {op::Integer, 2, 0, op::Integer, 3, 0, op::Negate, op::Multiply, op::End}},
        {"+1", "A1", {op::Integer, 1, 0, op::UnaryPlus, op::End}},
        {"32767", "A1", {op::Integer, 0xFF, 0x7F, op::End}},
        {"1E2", "A1", {op::Integer, 100, 0, op::End}},
        {"$A$1", "C3", {op::Cell, 0, 0, 0, 0, op::End}},
        {"A$1", "C3", {op::Cell, 0xFE, 0xBF, 0, 0, op::End}},
        {"$A1", "C3", {op::Cell, 0, 0, 0xFE, 0xBF, op::End}},
        {"IV2048", "A1", {op::Cell, 0xFF, 0x80, 0xFF, 0x87, op::End}},
        {"@SUM(A1..B3,C1,5)", "A1",
         {op::Range, 0, 0x80, 0, 0x80, 1, 0x80, 2, 0x80, op::Cell, 2, 0x80, 0, 0x80, op::Integer, 5, 0, op::Sum, 3,
          op::End}},
        {"@SUM(A1..A1)", "A1", {op::Cell, 0, 0x80, 0, 0x80, op::Sum, 1, op::End}},
        // corners as typed
        {"@sum(b3.a1)", "A1", {op::Range, 1, 0x80, 2, 0x80, 0, 0x80, 0, 0x80, op::Sum, 1, op::End}},
        {"@SUM(A1...B1)", "A1", {op::Range, 0, 0x80, 0, 0x80, 1, 0x80, 0, 0x80, op::Sum, 1, op::End}},
        {"@SUM((A1..B1))", "A1", {op::Range, 0, 0x80, 0, 0x80, 1, 0x80, 0, 0x80, op::Parens, op::Sum, 1, op::End}},
        {"@PI*2", "A1", {op::Pi, op::Integer, 2, 0, op::Multiply, op::End}},
        {"@IF(1,2,3)", "A1", {op::Integer, 1, 0, op::Integer, 2, 0, op::Integer, 3, 0, op::If, op::End}},
        {"@CHOOSE(1,2)", "A1", {op::Integer, 1, 0, op::Integer, 2, 0, op::Choose, 2, op::End}},
        {"@ATAN(1)", "A1", {op::Integer, 1, 0, op::Atan, op::End}},  // not taken for @ATAN2(
    };
    for (const auto& c : cases) EXPECT_EQ(compile(c.text, at(c.cell)), c.code) << c.text;
}

// The value decides, not the spelling: a whole number that fits a signed 16-bit word becomes an
// Integer, anything else a Number. So 200% is the integer 2, 12% is a double, and 32768 is one
// past the largest integer.
TEST(FormulaCompile, NumbersBecomeIntegerOrDoubleConstants) {
    EXPECT_EQ(compile("1.5"), code({number_code(1.5), {op::End}}));
    EXPECT_EQ(compile("32768"), code({number_code(32768.0), {op::End}}));
    EXPECT_EQ(compile("12%"), code({number_code(0.12), {op::End}}));
    EXPECT_EQ(compile("200%"), Bytes({op::Integer, 2, 0, op::End}));
    EXPECT_EQ(compile(".5+1"), code({number_code(0.5), {op::Integer, 1, 0, op::Add, op::End}}));
}

// The position is a zero-based index into the text and equals its length when the compiler got to
// the end.
struct FailCase {
    const char* text;
    std::size_t position;
};

// An unknown name or function is reported where it starts, and a wrong argument count at the
// closing parenthesis: index 7 in @IF(1,2). An operator that lacks its left operand, or is given a
// range, is noticed only after its right operand has been read, so *2 stops at 2 and A1..B2+1 at
// 8.
TEST(FormulaCompile, FailuresAndWhereTheyStop) {
    const FailCase cases[] = {
        {"1 + 2", 1},          // no spaces: the space is not a reference
        {"@ABS(A1..B2)", 11},  // a range given to a value function
        {"A1..B2+1", 8},       // a range in arithmetic
        {"A1..B2", 6},         // a range alone
        {"(A1..B2)", 8},
        {"-A1..B2", 7},
        {"@PI()", 5},
        {"@SUM()", 6},
        {"@IF(1,2)", 7},       // wrong argument count
        {"@IF(1,2,3,4)", 11},
        {"@FOO(1)", 0},
        {"@PIE", 3},           // @PI is taken, then E is no reference
        {"1+", 2},
        {"*2", 2},
        {"2(3)", 3},
        {"(1,2)", 2},
        {"1)", 2},
        {"#NOT#", 5},
        {"1#NOT#2", 7},
        {"IW1", 0},            // not addresses, and no such names
        {"A2049", 0},
        {"A0", 0},
        {"A65537", 0},         // not row 1 by 16-bit wrap-around
        {"ABC1", 0},
        {"A1B", 0},
        {".", 0},
        {"", 0},
    };
    // Stack and buffer are shared by all cases without being cleared, so a failed compile must not
    // disturb the next one.
    NumberStack s;
    FormulaBuffer buf{};
    for (const auto& c : cases) {
        // Called directly because the compile helper hands back only the code, not the position.
        CompileResult r = formula_compile(c.text, {0, 0}, s, buf);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.fail_pos, c.position) << c.text;
    }
}

TEST(FormulaCompile, TextEndsAtNul) {
    // The explicit length of 6 keeps the NUL and the +3 inside the string; built from the literal
    // alone it would end at the NUL.
    EXPECT_EQ(compile(std::string("1+2\0+3", 6)), Bytes({op::Integer, 1, 0, op::Integer, 2, 0, op::Add, op::End}));
}

TEST(FormulaCompile, CodeLimitIsError1) {
    // Each "+1" adds four bytes of code.
    std::string ok = "1", too_long = "1";
    for (int i = 0; i < 511; ++i) ok += "+1";  // 3 + 511*4 + 1 = 2048 bytes
    // One repetition more makes 2052 bytes, four past the limit.
    for (int i = 0; i < 512; ++i) too_long += "+1";
    EXPECT_EQ(compile(ok).size(), 2048u);
    EXPECT_EQ(error_of([&] { compile(too_long); }), static_cast<int>(Error::FormulaTooLong));
}

TEST(FormulaCompile, ParseStackLimitIsError4) {
    // The start token, n "(" and then an operand and ")" must fit 99 entries.
    auto nested = [](int n) { return std::string(static_cast<std::size_t>(n), '(') + "1" + std::string(static_cast<std::size_t>(n), ')'); };
    // 96 parentheses use 1 + 96 + 2 = 99 entries, and one more would need 100. The code is one
    // integer, 96 Parens opcodes and the end.
    EXPECT_EQ(compile(nested(96)).size(), 3u + 96u + 1u);
    EXPECT_EQ(error_of([&] { compile(nested(97)); }), static_cast<int>(Error::ParseStackFull));
}

// A name compiles to relative words unless a $ before it makes all of them absolute. Unlike a
// typed address, whose offsets wrap at 16384, a name's offsets wrap at the sheet size: column C
// seen from D is 0x80FF here, where a typed address would give 0xBFFF. A name for a single cell
// becomes a Cell, so it can be used in arithmetic.
TEST(FormulaCompile, RangeNamesBecomeReferenceWords) {
    testing::FakeNames names;
    names.add("SALES", Range{2, 2, 2, 8});    // C3..C9
    names.add("TOTAL", Range{1, 4, 1, 4});    // B5, a single cell
    names.add("IW1", Range{0, 0, 0, 0});      // not an address, so a name
    names.add("GONE", Range{kUnset, 0, kUnset, 0});
    EXPECT_EQ(compile("@SUM(SALES)", at("A1"), &names),
              Bytes({op::Range, 2, 0x80, 2, 0x80, 2, 0x80, 8, 0x80, op::Sum, 1, op::End}));
    EXPECT_EQ(compile("@SUM($sales)", at("A1"), &names),
              Bytes({op::Range, 2, 0, 2, 0, 2, 0, 8, 0, op::Sum, 1, op::End}));
    // Seen from D10: offsets -1 and -7 modulo 256 and 2048.
    EXPECT_EQ(compile("@SUM(SALES)", at("D10"), &names),
              Bytes({op::Range, 0xFF, 0x80, 0xF9, 0x87, 0xFF, 0x80, 0xFF, 0x87, op::Sum, 1, op::End}));
    EXPECT_EQ(compile("TOTAL*2", at("A1"), &names),
              Bytes({op::Cell, 1, 0x80, 4, 0x80, op::Integer, 2, 0, op::Multiply, op::End}));
    // IV is the last column, so IW1 cannot be an address and is looked up as a name.
    EXPECT_EQ(compile("IW1", at("A1"), &names), Bytes({op::Cell, 0, 0x80, 0, 0x80, op::End}));
    // Empty code means the compile failed: a name whose range is unset gives no reference.
    EXPECT_TRUE(compile("GONE", at("A1"), &names).empty());
    EXPECT_TRUE(compile("SALES+1", at("A1"), &names).empty());  // still a range
}

TEST(RefParse, AddressesRangesAndTheirEnds) {
    // References are read as seen from C3, and without a name table.
    auto parse = [](const char* t, bool in_formula) { return ref_parse(t, at("C3"), in_formula, nullptr); };
    auto r = parse("B2..D4+1", true);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->is_range);
    // Only the six characters of B2..D4 are counted, so the caller can go on at the +.
    EXPECT_EQ(r->length, 6u);
    EXPECT_EQ(resolve_reference(*r, at("C3")), (Range{1, 1, 3, 3}));
    // Outside a formula the reference must be the whole text.
    EXPECT_FALSE(parse("B2..D4+1", false));
    // Lower case, a single dot and corners in reverse order are accepted; resolve_reference puts
    // the corners in order.
    r = parse("d4.b2", false);
    ASSERT_TRUE(r);
    EXPECT_EQ(resolve_reference(*r, at("C3")), (Range{1, 1, 3, 3}));
    // Seen from A1 the corner one up and left of it wraps round to IV2048.
    EXPECT_EQ(resolve_reference(*r, at("A1")), (Range{1, 1, 255, 2047}));
    r = parse("$AA$10", false);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->is_range);
    // Column AA is 26 counted from 0, and row 10 is 9. The $ signs leave the relative bit clear,
    // so the words are the plain indexes.
    EXPECT_EQ(r->words[0], 26);
    EXPECT_EQ(r->words[1], 9);
    // A range without its second corner is refused as a whole, not read as the cell B2.
    EXPECT_FALSE(parse("B2..", true));
    // Rows are typed from 1, so row 0 is no address even in a valid column.
    EXPECT_FALSE(parse("IV0", true));
    ASSERT_TRUE(parse("IV2048", true));
    // Each of these characters may follow a reference inside a formula and is left unread, so the
    // length stays 2.
    for (char t : std::string(",)+-*/^#<>=")) {
        std::string text = std::string("A1") + t;
        auto q = parse(text.c_str(), true);
        ASSERT_TRUE(q) << text;
        EXPECT_EQ(q->length, 2u);
    }
}

}  // namespace
}  // namespace zel
