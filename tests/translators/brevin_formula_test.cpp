// VisiCalc formulas to formula code: strictly left to right, every binary
// operation marked with the parentheses opcode, VisiCalc's function names,
// the @LOOKUP rewrite, and the texts that do not convert.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "formula/formula_test_support.h"
#include "formula/opcode_table.h"
#include "translators/visicalc_formula.h"

namespace zel::translators {
namespace {

using Bytes = std::vector<std::uint8_t>;
using zel::testing::at;
using zel::testing::code;
using zel::testing::number_code;

// The code of a VisiCalc formula in `cell`, or nothing.
std::optional<Bytes> convert(const std::string& text, const char* cell = "A1") {
    VisicalcCompiler c;
    if (!c.compile(text, at(cell))) return std::nullopt;
    return Bytes(c.code().begin(), c.code().end());
}

// The formula as the spreadsheet shows it, or "fails".
std::string shown(const std::string& text, const char* cell = "A1") {
    const auto code = convert(text, cell);
    if (!code) return "fails";
    return formula_decompile(code->data(), code->size(), at(cell));
}

Bytes word(std::uint16_t w) { return {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8)}; }
Bytes cell_ref(std::uint16_t c, std::uint16_t r) {
    Bytes b{op::Cell};
    for (auto w : {c, r}) {
        const Bytes x = word(w);
        b.insert(b.end(), x.begin(), x.end());
    }
    return b;
}

TEST(VisicalcFormula, LeftToRightExampleInC1) {
    // +A1+B1*2 (its "+" already dropped): A1, B1, add, parens, 2, multiply, parens, end.
    const auto c = convert("A1+B1*2", "C1");
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, code({cell_ref(0x8000 | 0x3FFE, 0x8000), cell_ref(0x8000 | 0x3FFF, 0x8000), {op::Add, op::Parens},
                        number_code(2), {op::Multiply, op::Parens, op::End}}));
    EXPECT_EQ(formula_decompile(c->data(), c->size(), at("C1")), "((A1+B1)*2)");

    // The spreadsheet works it out in VisiCalc's order: (1+2)*2, not 1+2*2.
    zel::testing::Sheet sheet;
    sheet.enter("A1", "1");
    sheet.enter("B1", "2");
    EXPECT_EQ(sheet.eval_code(*c, "C1"), 6);
}

TEST(VisicalcFormula, OrderOfTheCode) {
    const Bytes a1 = cell_ref(0x8000, 0x8000), b1 = cell_ref(0x8001, 0x8000);
    // The unary minus applies to A1 alone.
    EXPECT_EQ(convert("-A1+B1"), code({a1, {op::Negate}, b1, {op::Add, op::Parens, op::End}}));
    // Written parentheses add their own op::Parens to the addition's.
    EXPECT_EQ(convert("(A1+B1)"), code({a1, b1, {op::Add, op::Parens, op::Parens, op::End}}));
    // @SUM of a range: the range, op::Sum, one argument.
    EXPECT_EQ(convert("@SUM(A1...A5)"),
              code({{op::Range}, word(0x8000), word(0x8000), word(0x8000), word(0x8004), {op::Sum, 1, op::End}}));
    // A range whose corners are the same cell is a cell.
    EXPECT_EQ(convert("@SUM(B1...B1)"), code({b1, {op::Sum, 1, op::End}}));
    // Numbers are always double constants.
    EXPECT_EQ(convert("7"), code({number_code(7), {op::End}}));
}

TEST(VisicalcFormula, ShownByTheSpreadsheet) {
    const std::pair<const char*, const char*> cases[] = {
        {"1+2*3-4/5^2", "(((((1+2)*3)-4)/5)^2)"},
        {"-A1+B1", "(-A1+B1)"},
        {"1+-2", "(1+-2)"},
        {"2*(3)", "(2*(3))"},
        {"#NOT#A1", "#NOT#A1"},
        {"A1#AND#B1#OR#C1", "((A1#AND#B1)#OR#C1)"},
        {"1<>2", "(1<>2)"},
        {"1<=2", "(1<=2)"},
        {"1>=2", "(1>=2)"},
        {"A1=B1", "(A1=B1)"},
        {"+A1", "+A1"},
        {"A$1+B$2", "(A$1+B$2)"},
        {"$A$1", "+A$1"},   // columns are always relative
        {"aa1+IV2048", "(AA1+IV2048)"},
        {".5+1.", "(0.5+1)"},
        // functions: VisiCalc's names, the spreadsheet's opcodes
        {"@SUM(A1,B1)", "@SUM(A1,B1)"},
        {"@sum(a1...b2,3)", "@SUM(A1..B2,3)"},
        {"@MAX(1,2,3)", "@MAX(1,2,3)"},
        {"@AVERAGE(A1...A3)", "@AVG(A1..A3)"},
        {"@ERROR", "@ERR"},
        {"@NA+1", "(@NA+1)"},
        {"@PI*2", "(@PI*2)"},
        {"@LOG10(100)", "@LOG(100)"},
        {"@ISERROR(A1)", "@ISERR(A1)"},
        {"@CHOOSEX(1,2,3)", "@CHOOSE(1,2,3)"},
        {"@DAVERAGE(A1...B5,1,C1...C2)", "@DAVG(A1..B5,1,C1..C2)"},
        {"@ATAN2(1,2)+@ATAN(1)", "(@ATAN2(1,2)+@ATAN(1))"},
        {"@IF(A1>0,@SUM(A1...A3),-1)", "@IF((A1>0),@SUM(A1..A3),-1)"},
        {"@NPV(0.1,B1...B5)", "@NPV(0.1,B1..B5)"},
        {"@SUM((A1...A3))", "@SUM((A1..A3))"},
        // a missing final ")" is supplied, as often as needed
        {"@SUM(A1,B1", "@SUM(A1,B1)"},
        {"@SUM(1,@ABS(2", "@SUM(1,@ABS(2))"},
        {"(1+2", "((1+2))"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(shown(text), expected) << text;
}

TEST(VisicalcFormula, TextsThatDoNotConvert) {
    const std::string cases[] = {
        "",
        "1E+20",            // no exponents
        "@CHOOSE(1,2,3)",   // VisiCalc's table holds @CHOOSEX(
        "@ABS(A1...A5)",    // a range for a value function
        "@MOD(A1...A2,2)",
        "A1...B2",          // a range is no value
        "A1...B2+1",
        "1+A1...B2",
        "-A1...B2",
        "@IF(1,2)",         // argument counts
        "@ROUND(1)",
        "@PI(1)",
        "@SUM()",
        "@FOO(1)",
        "1#NOT#2",          // #NOT# is unary only
        "*A1",              // * is binary only
        "1,2",
        "(1,2)",            // a comma in plain parentheses
        "2(3)",             // a value before "("
        "(1))",
        "1+",
        "A1B1",
        "1 + 2",
        "1.2.3",
        ".",
        "$",
        "$3",
        "A",
        "A0",               // rows 1 to 2048
        "A$0",
        "A2049",
        "IW1",              // columns A to IV
        "ZZ1",
        "A1...",
        "A1...IW3",
        "@SUM(A1,B1))",
        std::string(400, '9'),   // beyond the largest double
    };
    for (const std::string& text : cases) EXPECT_EQ(shown(text), "fails") << text;
}

TEST(VisicalcFormula, LookupBecomesVlookupOrHlookup) {
    const std::pair<const char*, const char*> cases[] = {
        // one column: @VLOOKUP over that column and the next, offset 1
        {"@LOOKUP(A1,B1...B9)", "@VLOOKUP(A1,B1..C9,1)"},
        {"@LOOKUP(A1,B$1...B$9)", "@VLOOKUP(A1,B$1..C$9,1)"},
        // anything else: @HLOOKUP over the first row and the next
        {"@LOOKUP(A1,B1...F1)", "@HLOOKUP(A1,B1..F2,1)"},
        {"@LOOKUP(A1,B$1...F1)", "@HLOOKUP(A1,B$1..F$2,1)"},
        {"@LOOKUP(A1+1,B1...F3)", "@HLOOKUP((A1+1),B1..F2,1)"},
        {"@lookup(A1,B1...B9", "@VLOOKUP(A1,B1..C9,1)"},
        // the second argument must be a range the rewrite can change
        {"@LOOKUP(A1,B1)", "fails"},
        {"@LOOKUP(A1,B1...B1)", "fails"},
        {"@LOOKUP(A1,(B1...B9))", "fails"},
        {"@LOOKUP(A1,B1+1)", "fails"},
        {"@LOOKUP(A1,B1...B9,1)", "fails"},
        {"@LOOKUP(A1)", "fails"},
        // the column or row beside it must be in the worksheet
        {"@LOOKUP(A1,IV1...IV9)", "fails"},
        {"@LOOKUP(A1,A2048...F2048)", "fails"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(shown(text, "A12"), expected) << text;

    // The code: the range's last column word rewritten, then integer 1 and op::VLookup.
    const auto c = convert("@LOOKUP(A1,B1...B9)", "A12");
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, code({cell_ref(0x8000, 0x8000 | 0x3FF5), {op::Range}, word(0x8001), word(0x8000 | 0x3FF5),
                        word(0x8002), word(0x8000 | 0x3FFD), {op::Integer, 1, 0, op::VLookup, op::End}}));
}

TEST(VisicalcFormula, FunctionNamesComeFromTheOpcodeTable) {
    // Every function of the table is found under its own name, except the
    // ones VisiCalc spells otherwise.
    const std::pair<std::uint8_t, const char*> respelled[] = {
        {op::Err, "@ERROR"},      {op::Log, "@LOG10("},    {op::Choose, "@CHOOSEX("},
        {op::IsErr, "@ISERROR("}, {op::Avg, "@AVERAGE("}, {op::DAvg, "@DAVERAGE("},
    };
    for (int opcode = op::FirstFunction; opcode <= op::LastOpcode; ++opcode) {
        const auto code = static_cast<std::uint8_t>(opcode);
        const OpInfo& info = opcode_info(code);
        if (info.shape != OpShape::Function && info.shape != OpShape::Function0) continue;
        std::string name = info.name;
        for (const auto& [o, n] : respelled)
            if (o == code) name = n;
        const auto f = find_visicalc_function(name);
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(f->opcode, code) << name;
        EXPECT_EQ(f->length, name.back() == '(' ? name.size() - 1 : name.size()) << name;
    }
    EXPECT_FALSE(find_visicalc_function("@CHOOSE("));
    EXPECT_FALSE(find_visicalc_function("@AVG("));
    EXPECT_EQ(find_visicalc_function("@LOOKUP(")->opcode, kLookup);
}

TEST(VisicalcFormula, Numbers) {
    VisicalcCompiler c;
    const std::pair<const char*, double> numbers[] = {
        {"12.5", 12.5}, {"-.5", -0.5}, {"+5", 5}, {"$1234", 1234}, {"$-3", -3}, {"1.", 1}, {"0", 0},
        {"0.1", 0.1},   {"1.23", 1.23}, {"123456789.123", 123456789.123},
    };
    for (const auto& [text, v] : numbers) {
        const auto got = c.number(text);
        ASSERT_TRUE(got) << text;
        EXPECT_EQ(*got, v) << text;
    }
    // The same bits as the number typed into the spreadsheet.
    zel::testing::Sheet sheet;
    for (const char* text : {"3.14159", "0.3", "98765.4321", "0.07", "123.456", "0.123456789"}) {
        sheet.enter("A1", text);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*c.number(text)), std::bit_cast<std::uint64_t>(sheet.value("A1")))
            << text;
    }
    for (const char* text : {"", ".", "-", "$", "1E5", "1e5", "1.2.3", "-$3", "1,000", "5%", " 5", "5 ", "++5", "$$5"})
        EXPECT_FALSE(c.number(text)) << text;
}

TEST(VisicalcFormula, LongFormulasStayWithinTheRecord) {
    // A sum of many terms converts while its code fits a formula record.
    std::string text = "1";
    while (text.size() < 300) text += "+1";
    const auto c = convert(text);
    ASSERT_TRUE(c);
    EXPECT_LE(c->size(), kVisicalcCodeMax);
    while (text.size() < 2000) text += "+1";
    EXPECT_FALSE(convert(text));
    // Deep nesting of parentheses and calls.
    EXPECT_EQ(shown(std::string(300, '(') + "1"), std::string(300, '(') + "1" + std::string(300, ')'));
    std::string calls;
    for (int i = 0; i < 50; ++i) calls += "@ABS(";
    EXPECT_NE(shown(calls + "1"), "fails");
}

}  // namespace
}  // namespace zel::translators
