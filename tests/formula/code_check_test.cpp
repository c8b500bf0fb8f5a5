/*
 * Pins down the tag check_code gives to formula bytecode and what that tag promises. A table maps
 * compiled text and hand-built bytes, many of them malformed, to tags. A second test compares the
 * reference positions a shape tag implies with those found by walking the code. A third feeds
 * random code to the check and runs whatever passes on both evaluation loops, which must agree bit
 * for bit.
 */
#include "formula/code_check.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <utility>
#include <vector>

#include "formula/code_references.h"
#include "formula_test_support.h"

namespace zel {
namespace {

using testing::code;
using testing::compile;

// Words are low byte first, so 5, 0 is the integer 5. The cell and range words leave the high bit
// clear, which makes them absolute: A1 is column 0, row 0.
const std::vector<std::uint8_t> kFive{op::Integer, 5, 0};
const std::vector<std::uint8_t> kA1{op::Cell, 0, 0, 0, 0};
const std::vector<std::uint8_t> kA1toB2{op::Range, 0, 0, 0, 0, 1, 0, 1, 0};
const std::vector<std::uint8_t> kEnd{op::End};

// Nothing consumes the pushed constants, so the stack gets n values deep. The table uses this on
// both sides of the depth limit: 61 values pass, 62 do not.
std::vector<std::uint8_t> pushes(int n) {
    std::vector<std::uint8_t> c;
    for (int k = 0; k < n; ++k) c.insert(c.end(), kFive.begin(), kFive.end());
    return c;
}

// A shape tag is a base for the kinds of the two operands, in order, plus 0 for +, 1 for -, 2 for
// * and 3 for /. So 2-A1 is IntegerCell + 1. Parentheses around a cell, an operation or a sum do
// not change the shape. Code that passes without a shape is Trusted, and code that fails is
// Checked.
TEST(CodeCheck, TagsByWhatTheCodeIs) {
    using namespace code_tag;
    const struct {
        const char* what;
        std::vector<std::uint8_t> code;
        std::uint8_t tag;
    } cases[] = {
        {"+A1", compile("A1"), CellOnly},
        {"(A1)", compile("(A1)"), CellOnly},
        {"A1+1", compile("A1+1"), CellInteger + 0},
        {"A1-1", compile("A1-1"), CellInteger + 1},
        {"A1*2", compile("A1*2"), CellInteger + 2},
        {"A1/2", compile("A1/2"), CellInteger + 3},
        {"2-A1", compile("2-A1"), IntegerCell + 1},
        {"A1*1.5", compile("A1*1.5"), CellNumber + 2},
        {"0.5+A1", compile("0.5+A1"), NumberCell + 0},
        {"A1/B1", compile("A1/B1"), CellCell + 3},
        {"((A1+1))", compile("((A1+1))"), CellInteger + 0},
        {"@SUM(A1..B9)", compile("@SUM(A1..B9)"), SumOfRange},
        {"A1^2: no shape", compile("A1^2"), Trusted},
        {"@SUM(A1..B9,1)", compile("@SUM(A1..B9,1)"), Trusted},
        {"@AVG(A1..B9)", compile("@AVG(A1..B9)"), Trusted},
        {"1+2", compile("1+2"), Trusted},
        {"-A1", compile("-A1"), Trusted},
        {"a mixture", compile("@IF(A1>2,@SUM(A1..C3)/@COUNT(B1..B4),@NA)"), Trusted},
        {"61 values", code({pushes(61), {op::Sum, 61}, kEnd}), Trusted},
        {"62 values", code({pushes(62), {op::Sum, 62}, kEnd}), Checked},
        {"a range in parentheses to @SUM", code({kA1toB2, {op::Parens}, {op::Sum, 1}, kEnd}), Trusted},
        {"a range to @ABS", code({kA1toB2, {op::Abs}, kEnd}), Checked},
        {"a range to unary plus", code({kA1toB2, {op::UnaryPlus}, kEnd}), Checked},
        {"a range to +", code({kFive, kA1toB2, {op::Add}, kEnd}), Checked},
        {"a range left at the end", code({kA1toB2, kEnd}), Checked},
        {"an unused opcode pushes ERR", code({{6}, kEnd}), Trusted},
        {"no such opcode", code({kFive, {200}, kEnd}), Checked},
        {"no end opcode", code({kFive, kFive, {op::Add}}), Checked},
        {"the end opcode as an operand byte", code({{op::Integer, 3}}), Checked},
        {"a number cut short", code({{op::Number, 0, 0, 0}, kEnd}), Checked},
        {"nothing to add", code({kFive, {op::Add}, kEnd}), Checked},
        {"two values left", code({kFive, kFive, kEnd}), Checked},
        {"no value left", code({kEnd}), Checked},
        {"empty", {}, Checked},
        {"bytes after the end", code({kFive, kEnd, kFive, kEnd}), Trusted},
        {"a count byte past the end", code({kFive, {op::Sum}}), Checked},
        {"deleted words are no matter of the check", code({{op::Cell, 0xFF, 0xFF, 0xFF, 0xFF}, kEnd}), CellOnly},
        {"a cell and a range: no shape", code({kA1, kA1toB2, {op::Sum, 2}, kEnd}), Trusted},
    };
    for (const auto& c : cases) {
        // compile gives an empty vector for text it rejects, and empty code is tagged Checked.
        // Without this guard a typing mistake in a row would show up as a wrong tag, or not at all
        // where Checked is expected.
        ASSERT_FALSE(c.code.empty() && std::string(c.what) != "empty") << c.what;
        EXPECT_EQ(check_code(c.code.data(), c.code.size()), c.tag) << c.what;
    }
}

// A shape's references where its tag says they are: where the walk over
// the code finds them.
TEST(CodeCheck, ShapesTellWhereTheirReferencesAre) {
    // The last two texts pass the check but have no shape, so they reach the Trusted branch below.
    for (const char* text : {"A1", "(B2)", "A1+1", "A1-1.5", "3*A1", "0.25/A1", "A1*B2", "(A1-B2)", "@SUM(A1..C9)",
                             "((@SUM(C9..A1)))", "A1^2", "@SUM(A1..B2,C3)"}) {
        const std::vector<std::uint8_t> c = compile(text, {4, 4});
        ASSERT_FALSE(c.empty()) << text;
        // Byte offset from the start of the code, and whether the reference is a range.
        std::vector<std::pair<std::size_t, bool>> walked;
        code_references_visit(c.data(), c.size(), [&](ConstCodeReference r) {
            walked.emplace_back(static_cast<std::size_t>(r.bytes - c.data()), r.is_range);
        });
        const std::uint8_t tag = check_code(c.data(), c.size());
        const ShapeReferences refs = shape_references(tag);
        // The walk does find references in A1^2, but a tag without a shape must claim none, so
        // there is nothing to compare.
        if (tag == code_tag::Trusted) {
            EXPECT_EQ(refs.count, 0) << text;
            continue;
        }
        std::vector<std::pair<std::size_t, bool>> told;
        // One range flag serves all references of a shape, so a shape cannot mix cells and ranges.
        for (int k = 0; k < refs.count; ++k) told.emplace_back(refs.at[k], refs.range);
        EXPECT_EQ(told, walked) << text;
    }
}

// Random code, most of it well formed: whatever the check lets pass must
// run on the checked loop without an error and leave one value, and the
// trusted loop must leave the same bits.
TEST(CodeCheck, CodeThatPassesRunsCleanAndTheSameOnBothLoops) {
    // The range A1..B2 holds a double, an integer, a label and NA, so the random code meets each
    // kind. The relative operand, seen from D4, points at the blank E4.
    testing::Sheet s;
    s.cells.store_double({0, 0}, 2.5);
    s.cells.store_integer({1, 0}, -3);
    s.cells.store_label({0, 1}, "'x");
    s.cells.store_double({1, 1}, std::bit_cast<double>(kNaBits));
    // The seed fixes the generator, but the distribution's results may differ between standard
    // libraries.
    std::mt19937 rng(11);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const std::vector<std::uint8_t> operands[] = {
        kFive, kA1, {op::Cell, 1, 0, 1, 0}, {op::Cell, 0x01, 0x80, 0x00, 0x80}, kA1toB2,
        testing::number_code(0.1), testing::number_code(-7.25), {op::Pi}, {op::Na}, {op::Err}, {6},
    };
    int passed = 0;
    for (int n = 0; n < 4000; ++n) {
        std::vector<std::uint8_t> c;
        // The generator's own tally of values on the stack. It only steers the choices; check_code
        // gives the verdict.
        int depth = 0;
        const int length = 1 + pick(12);
        for (int k = 0; k < length; ++k) {
            if (depth == 0 || pick(100) < 45) {
                const auto& o = operands[pick(std::size(operands))];
                c.insert(c.end(), o.begin(), o.end());
                ++depth;
                continue;
            }
            // A consumer: mostly with the values it takes, now and then not.
            std::uint8_t opcode;
            // Draws again until the opcode takes values and is not Today.
            do {
                opcode = static_cast<std::uint8_t>(op::Negate + pick(op::LastOpcode - op::Negate + 1));
            } while (!opcode_info(opcode).is_consumer() || opcode == op::Today);
            const OpInfo& info = opcode_info(opcode);
            // A variable count of 0 to 4 is not held to the depth: 4 taken at depth 1 leaves the
            // tally at -2, and such code underflows the stack.
            int args = info.variable() ? pick(5) : info.args;
            // For a function with a count byte this writes one more argument. For a fixed one the
            // code stays the same and only the tally drops, which skews later choices.
            if (pick(100) < 5) args += 1;
            c.push_back(opcode);
            if (info.variable()) c.push_back(static_cast<std::uint8_t>(args));
            depth = depth - args + 1;
        }
        if (pick(100) < 97) c.push_back(op::End);
        const std::uint8_t tag = check_code(c.data(), c.size());
        if (!tag_passed(tag)) continue;
        ++passed;
        // Both runs start from an empty stack, so a depth of 1 afterwards is the work of this code
        // alone.
        s.stack.reset();
        const int error = testing::error_of([&] { formula_eval(s.stack, s.cells, c.data(), c.size(), {3, 3}); });
        ASSERT_EQ(error, testing::kReturned) << "code " << n;
        ASSERT_EQ(s.stack.depth(), 1) << "code " << n;
        // Compared as bits, since a NaN is unequal to itself and 0.0 equals -0.0 as doubles.
        const std::uint64_t checked = s.stack.pop_bits();
        s.stack.reset();
        Evaluator(s.stack, s.cells).run_trusted(c.data(), c.size(), {3, 3});
        ASSERT_EQ(s.stack.depth(), 1) << "code " << n;
        EXPECT_EQ(s.stack.pop_bits(), checked) << "code " << n;
    }
    // Keeps the test from succeeding on nothing: more than a tenth of the 4000 programs must get
    // through the check.
    EXPECT_GT(passed, 400);
}

}  // namespace
}  // namespace zel
