#include <gtest/gtest.h>

#include <cmath>

#include "formula/opcode_table.h"
#include "formula_test_support.h"

namespace zel {
namespace {

using testing::at;
using testing::bits_of;
using testing::code;
using testing::constant_code;
using testing::error_of;
using testing::is_err;
using testing::is_na;
using Bytes = std::vector<std::uint8_t>;

constexpr int kComputation = static_cast<int>(Error::FormulaComputation);

const Bytes kErr = constant_code(0x7FF0000000000000ULL);
const Bytes kNa = constant_code(0xFFF0000000000000ULL);

Bytes ops(std::initializer_list<std::uint8_t> b) { return Bytes(b); }

class Eval : public ::testing::Test {
protected:
    testing::Sheet sheet;
};

TEST_F(Eval, CellValuesByKind) {
    sheet.label("A2", "'text");
    sheet.enter("A3", "5");
    sheet.enter("A4", "2.5");
    sheet.enter("A5", "A3*2");
    sheet.cells.recalc_flags().changed = true;
    sheet.recalc.run();
    EXPECT_EQ(sheet.eval("A1"), 0);    // blank
    EXPECT_EQ(sheet.eval("A2"), 0);    // label
    EXPECT_EQ(sheet.eval("A3"), 5);
    EXPECT_EQ(sheet.eval("A4"), 2.5);
    EXPECT_EQ(sheet.eval("A5"), 10);   // a formula's stored value
    EXPECT_EQ(sheet.eval("Z99"), 0);   // outside the cell table
}

TEST_F(Eval, RelativeReferencesWrapRoundTheEdges) {
    sheet.enter("A1", "7");
    sheet.enter("A2048", "9");
    // A column offset of +1 from IV1 is A1; a row offset of +1 from A2048 is A1.
    EXPECT_EQ(sheet.eval_code({op::Cell, 1, 0x80, 0, 0x80, op::End}, "IV1"), 7);
    EXPECT_EQ(sheet.eval_code({op::Cell, 0, 0x80, 1, 0x80, op::End}, "A2048"), 7);
    EXPECT_EQ(sheet.eval_code({op::Cell, 0, 0x80, 0xFF, 0xBF, op::End}, "A1"), 9);  // -1 modulo 16384
    EXPECT_TRUE(is_err(sheet.eval_code({op::Cell, 0xFF, 0xFF, 0, 0x80, op::End})));  // deleted cells
}

TEST_F(Eval, ErrAndNaTravelLeftFirst) {
    EXPECT_TRUE(is_err(sheet.eval("1/0")));
    EXPECT_TRUE(is_err(sheet.eval_code(code({kErr, kNa, ops({op::Add, op::End})}))));
    EXPECT_TRUE(is_na(sheet.eval_code(code({kNa, kErr, ops({op::Add, op::End})}))));
    EXPECT_TRUE(is_na(sheet.eval_code(code({kNa, kNa, ops({op::Equal, op::End})}))));  // NA=NA is NA
    EXPECT_TRUE(is_err(sheet.eval_code(code({kErr, ops({op::Integer, 0, 0, op::And, op::End})})))); // ERR#AND#0
    EXPECT_TRUE(is_na(sheet.eval_code(code({kNa, ops({op::Not, op::End})}))));  // #NOT#NA
    EXPECT_TRUE(is_na(sheet.eval_code(code({kNa, ops({op::Negate, op::End})}))));  // -NA
    EXPECT_TRUE(is_err(sheet.eval_code(code({ops({op::Integer, 2, 0}), kErr, ops({op::Power, op::End})}))));  // 2^ERR
}

TEST_F(Eval, EveryBinaryOperatorPassesOnTheLeftSpecialFirst) {
    // ERR and NA are never turned into numbers by an operator (comparisons
    // and logic included), and of two the left one wins.
    const Bytes five = {op::Integer, 5, 0}, zero = {op::Integer, 0, 0};
    for (std::uint8_t opcode = op::Add; opcode <= op::Or; ++opcode) {
        const Bytes tail = {opcode, op::End};
        EXPECT_TRUE(is_err(sheet.eval_code(code({kErr, kNa, tail})))) << int(opcode);
        EXPECT_TRUE(is_na(sheet.eval_code(code({kNa, kErr, tail})))) << int(opcode);
        EXPECT_TRUE(is_na(sheet.eval_code(code({five, kNa, tail})))) << int(opcode);
        EXPECT_TRUE(is_err(sheet.eval_code(code({kErr, zero, tail})))) << int(opcode);
        EXPECT_TRUE(is_err(sheet.eval_code(code({zero, kErr, tail})))) << int(opcode);
    }
    for (std::uint8_t opcode : {op::Negate, op::Not, op::UnaryPlus}) {
        EXPECT_TRUE(is_err(sheet.eval_code(code({kErr, {opcode, op::End}})))) << int(opcode);
        EXPECT_TRUE(is_na(sheet.eval_code(code({kNa, {opcode, op::End}})))) << int(opcode);
    }
}

TEST_F(Eval, Power) {
    EXPECT_EQ(sheet.eval("2^3^2"), 64);
    EXPECT_EQ(sheet.eval("-2^2"), -4);
    EXPECT_EQ(sheet.eval("1+2*3"), 7);
    EXPECT_EQ(sheet.eval("(-2)^3"), -8);
    EXPECT_EQ(sheet.eval("2^-1"), 0.5);
    EXPECT_EQ(sheet.eval("0^0.5"), 0);
    EXPECT_TRUE(is_err(sheet.eval("0^0")));
    EXPECT_TRUE(is_err(sheet.eval("0^-1")));
    EXPECT_TRUE(is_err(sheet.eval("(-8)^(1/3)")));
    EXPECT_TRUE(is_err(sheet.eval("10^400")));
    EXPECT_NEAR(sheet.eval("2^0.5"), std::sqrt(2.0), 4e-16);
    EXPECT_NEAR(sheet.eval("10^2.5"), std::pow(10.0, 2.5), 1e-12);
    EXPECT_NEAR(sheet.eval("0.5^0.5"), std::sqrt(0.5), 4e-16);
    EXPECT_NEAR(sheet.eval("1.0001^10000.5"), std::pow(1.0001, 10000.5), 1e-11);
}

TEST_F(Eval, ComparisonsAndLogic) {
    const std::pair<const char*, double> cases[] = {
        {"1=1", 1}, {"1<>1", 0}, {"2>=3", 0}, {"3>=3", 1}, {"2<=3", 1}, {"2<3", 1}, {"3<2", 0},
        {"3>2", 1}, {"-1#AND#2", 1}, {"0#OR#0", 0}, {"0#OR#0.5", 1}, {"1#AND#0", 0},
        {"#NOT#5", 0}, {"#NOT#0", 1}, {"#NOT#1=2", 1}, {"0.1+0.2=0.3", 0},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(sheet.eval(text), want) << text;
    // ERR=1 is ERR, not 0
    EXPECT_TRUE(is_err(sheet.eval_code(code({kErr, ops({op::Integer, 1, 0, op::Equal, op::End})}))));
}

TEST_F(Eval, UnusedOpcodesGiveErr) {
    for (int opcode : {6, 7, 24, 25, 30, 64, 79}) {
        EXPECT_TRUE(is_err(sheet.eval_code({static_cast<std::uint8_t>(opcode), op::End}))) << opcode;
    }
}

TEST_F(Eval, InvalidOpcodeIsError25AndDropsThePendingRecalculation) {
    for (int opcode : {98, 200, 255}) {
        sheet.cells.recalc_flags().changed = true;
        EXPECT_EQ(error_of([&] { sheet.eval_code({op::Integer, 1, 0, static_cast<std::uint8_t>(opcode), op::End}); }),
                  kComputation);
        EXPECT_FALSE(sheet.cells.recalc_flags().changed);
    }
}

TEST_F(Eval, DamagedCodeNeverReadsOutside) {
    const Bytes cases[] = {
        {op::Number, 1, 2, op::End},  // a double constant cut short
        {op::Cell, 0, 0x80, op::End},  // reference words cut short
        {op::Range, 0, 0x80, 0, 0x80, op::End},  // range words cut short
        {op::Integer, op::End},  // integer cut short
        {op::Integer, 1, 0, op::Integer, 2, 0, op::Sum},  // a count byte missing
        {op::Integer, 1, 0, op::Sum, 5, op::End},  // the count claims more than the stack holds
        {op::Add, op::End},  // an operator with nothing to take
        {op::Integer, 1, 0, op::Add, op::End},
        {op::Integer, 1, 0},  // no end opcode
        {},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(error_of([&] { sheet.eval_code(c); }), kComputation) << ::testing::PrintToString(c);
    }
}

TEST_F(Eval, RangeToAValueConsumerGivesErr) {
    const Bytes range = {op::Range, 0, 0x80, 0, 0x80, 1, 0x80, 1, 0x80};
    EXPECT_TRUE(is_err(sheet.eval_code(code({range, ops({op::Integer, 1, 0, op::Add, op::End})}))));
    EXPECT_TRUE(is_err(sheet.eval_code(code({range, ops({op::Negate, op::End})}))));
    EXPECT_TRUE(is_err(sheet.eval_code(code({range, ops({op::Abs, op::End})}))));  // @ABS
    // @CHOOSE skips its count
    EXPECT_TRUE(is_err(sheet.eval_code(code({range, ops({op::Integer, 1, 0, op::Choose, 2, op::End})}))));
    EXPECT_TRUE(is_err(sheet.eval_code(code({range, ops({op::End})}))));  // a range as the result
}

TEST_F(Eval, NumberStackLimit) {
    // 61 pending values are allowed; the 62nd stops the formula.
    auto sum_of = [](int n) {
        std::string t = "@SUM(1";
        for (int i = 1; i < n; ++i) t += ",1";
        return t + ")";
    };
    EXPECT_NO_THROW(sheet.eval(sum_of(61)));
    EXPECT_EQ(error_of([&] { sheet.eval(sum_of(62)); }), static_cast<int>(Error::NumberStackFull));
}

TEST_F(Eval, FunctionsEvaluateEndToEnd) {
    // Every function compiles and runs, its arguments taken off the stack.
    for (int opcode = op::FirstFunction; opcode <= op::LastOpcode; ++opcode) {
        const OpInfo& info = opcode_info(static_cast<std::uint8_t>(opcode));
        if (info.shape != OpShape::Function0 && info.shape != OpShape::Function) continue;
        std::string text = info.name;
        if (info.shape == OpShape::Function) {
            const int n = info.variable() ? 4 : info.args;
            for (int k = 0; k < n; ++k) text += std::string(k ? "," : "") + (info.takes_ranges ? "A1..B2" : "1");
            text += ")";
        }
        sheet.stack.reset();
        FormulaBuffer buf{};
        CompileResult r = formula_compile(text, {0, 0}, sheet.stack, buf);
        ASSERT_TRUE(r.ok) << text;
        sheet.stack.reset();
        formula_eval(sheet.stack, sheet.cells, buf.data(), r.length, {0, 0});
        EXPECT_EQ(sheet.stack.depth(), 1) << text;
    }
}

TEST_F(Eval, NestedRunKeepsTheOuterState) {
    // A criterion formula run from inside an evaluation: it works above the
    // entries already on the stack and leaves the outer code, position and
    // cell as they were.
    sheet.enter("B1", "3");
    sheet.enter("C5", "4");
    const Bytes outer = {op::Cell, 1, 0x80, 0, 0x80, op::End};  // B1 seen from A1
    const Bytes inner = {op::Cell, 0, 0x80, 0, 0x80, op::End};  // the criterion's own cell
    Evaluator ev(sheet.stack, sheet.cells);
    sheet.stack.reset();
    ev.run(outer.data(), outer.size(), at("A1"));
    const std::size_t pos = ev.position();
    ev.run_nested(inner.data(), inner.size(), at("C5"));
    EXPECT_EQ(ev.cell(), at("A1"));
    EXPECT_EQ(ev.position(), pos);
    EXPECT_EQ(sheet.stack.origin(), at("A1"));
    EXPECT_EQ(sheet.stack.depth(), 2);
    EXPECT_EQ(sheet.stack.pop_double(), 4);
    EXPECT_EQ(sheet.stack.pop_double(), 3);
    // An error inside the nested run leaves the outer state restored too.
    const Bytes bad = {98, op::End};
    EXPECT_EQ(error_of([&] { ev.run_nested(bad.data(), bad.size(), at("C5")); }), kComputation);
    EXPECT_EQ(ev.cell(), at("A1"));
    EXPECT_EQ(ev.position(), pos);
}

}  // namespace
}  // namespace zel
