#include <gtest/gtest.h>

#include "formula/opcode_table.h"
#include "formula_test_support.h"

namespace zel {
namespace {

using testing::at;
using testing::compile;
using Bytes = std::vector<std::uint8_t>;

std::string decompile(const Bytes& code, const char* cell = "A1", const RangeNames* names = nullptr) {
    return formula_decompile(code.data(), code.size(), at(cell), names);
}

// Text typed at a cell, compiled there and shown again.
std::string round_trip(const std::string& text, const char* cell = "D1") {
    Bytes code = compile(text, at(cell));
    EXPECT_FALSE(code.empty()) << text;
    return decompile(code, cell);
}

TEST(FormulaDecompile, EveryOperatorRoundTrips) {
    for (const OperatorToken& t : operator_tokens()) {
        if (t.binary_op != 0) {
            const std::string text = std::string("1") + t.text + "A1";
            EXPECT_EQ(round_trip(text), text);
        }
        if (t.unary_op != 0) {
            const std::string text = std::string(t.text) + "2";
            EXPECT_EQ(round_trip(text), text);
        }
    }
}

TEST(FormulaDecompile, EveryFunctionRoundTrips) {
    int functions = 0;
    for (int opcode = op::FirstFunction; opcode <= op::LastOpcode; ++opcode) {
        const OpInfo& info = opcode_info(static_cast<std::uint8_t>(opcode));
        if (info.shape == OpShape::Function0) {
            EXPECT_EQ(round_trip(info.name), info.name);
            ++functions;
        } else if (info.shape == OpShape::Function) {
            const int n = info.variable() ? 3 : info.args;
            std::string text = info.name;
            for (int k = 0; k < n; ++k) {
                if (k > 0) text += ",";
                text += info.takes_ranges && k != 1 ? "A1..B3" : std::to_string(k + 1) + "*C1";
            }
            text += ")";
            EXPECT_EQ(round_trip(text), text);
            ++functions;
        }
    }
    EXPECT_EQ(functions, 51);
}

TEST(FormulaDecompile, TextAsItWasWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"A1+B1*C1", "+A1+B1*C1"},
        {"(A1+B1)*C1", "(A1+B1)*C1"},
        {"((A1))", "((A1))"},
        {"-A1", "-A1"},
        {"#NOT#A1=1", "#NOT#A1=1"},
        {"5*A1", "5*A1"},
        {"A1*-5", "+A1*-5"},
        {"@SUM(A1..B3,C1,5)", "@SUM(A1..B3,C1,5)"},
        {"@SUM(A1.B3)", "@SUM(A1..B3)"},
        {"@SUM(A1...B3)", "@SUM(A1..B3)"},
        {"@SUM(B3..A1)", "@SUM(B3..A1)"},
        {"@sum(a1)", "@SUM(A1)"},
        {"$A$1+A$2", "+$A$1+A$2"},
        {"1.5+A1", "1.5+A1"},
        {"0.1", "0.1"},
        {"1E20", "1.0000000E+20"},   // General in a 15-character field
        {"123456789012", "123456789012"},
        {"2^-1", "2^-1"},
        {"-(1+2)", "-(1+2)"},
        {"1-(2-3)", "1-(2-3)"},
        {"5-2-1", "5-2-1"},
        {"@IF(A1>1,@SUM(A1..A3),-B1)", "@IF(A1>1,@SUM(A1..A3),-B1)"},
        {"@CHOOSE(A1,(1),2)+@PI", "@CHOOSE(A1,(1),2)+@PI"},
        {"(A1)+1", "(A1)+1"},
        {"+A1", "+A1"},            // a leading unary plus is kept as typed
        {"@SUM((A1..B2))", "@SUM((A1..B2))"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(round_trip(in), out) << in;
}

TEST(FormulaDecompile, RelativeReferencesFollowTheCell) {
    Bytes code = compile("A1+$A$1", at("B2"));
    EXPECT_EQ(decompile(code, "B2"), "+A1+$A$1");
    EXPECT_EQ(decompile(code, "C5"), "+B4+$A$1");  // as if copied to C5
    EXPECT_EQ(decompile(code, "A1"), "+IV2048+$A$1");  // wraps round the edge
}

TEST(FormulaDecompile, DeletedReferencesShowAsErr) {
    // +A1 with its column word deleted, then + B1.
    Bytes code = {1, 0xFF, 0xFF, 0, 0x80, 1, 1, 0x80, 0, 0x80, 9, 3};
    EXPECT_EQ(decompile(code), "+ERR+B1");
    Bytes range = {2, 0, 0x80, 0, 0x80, 0xFF, 0xFF, 0, 0x80, 80, 1, 3};
    EXPECT_EQ(decompile(range), "@SUM(ERR)");
}

TEST(FormulaDecompile, RangeNamesWhenAsked) {
    testing::FakeNames names;
    names.add("SALES", Range{2, 2, 2, 8});  // C3..C9
    names.add("TOTAL", Range{1, 4, 1, 4});  // B5
    Bytes code = compile("@SUM(C3..C9)+B5", at("A1"));
    EXPECT_EQ(decompile(code, "A1", &names), "@SUM(SALES)+TOTAL");
    EXPECT_EQ(decompile(code, "A1"), "@SUM(C3..C9)+B5");
    EXPECT_EQ(decompile(compile("@SUM(C9..C3)", at("A1")), "A1", &names), "@SUM(SALES)");  // corners in order
    EXPECT_EQ(decompile(compile("@SUM($C$3..$C$9)", at("A1")), "A1", &names), "@SUM($SALES)");
    EXPECT_EQ(decompile(compile("@SUM($C3..$C$9)", at("A1")), "A1", &names), "@SUM(SALES)");
    EXPECT_EQ(decompile(compile("B5", at("A1")), "A1", &names), "+TOTAL");
    EXPECT_EQ(decompile(compile("@SUM(C3..C8)", at("A1")), "A1", &names), "@SUM(C3..C8)");
}

TEST(FormulaDecompile, DamagedCodeGivesTextAndStops) {
    // Consumers without operands, a count byte of 0, an unused opcode, an
    // invalid opcode and a truncated operand: text, never a read outside.
    EXPECT_EQ(decompile({9, 3}), "");
    EXPECT_EQ(decompile({5, 1, 0, 80, 0, 3}), "1)");
    EXPECT_EQ(decompile({6, 5, 2, 0, 9, 3}), "@ERR+2");
    EXPECT_EQ(decompile({5, 7, 0, 200, 5, 1, 0, 3}), "7");
    EXPECT_EQ(decompile({5, 7, 0, 0, 1, 2}), "7");
    EXPECT_EQ(decompile({5, 7, 0}), "7");  // no end opcode
    EXPECT_EQ(decompile({}), "");
}

TEST(FormulaDecompile, TextFormatField) {
    Bytes code = compile("A1+B1*C1", at("D1"));
    EXPECT_EQ(formula_text_field(code.data(), code.size(), at("D1"), nullptr, 9), "+A1+B1*C ");
    EXPECT_EQ(formula_text_field(code.data(), code.size(), at("D1"), nullptr, 12), "+A1+B1*C1   ");
    EXPECT_EQ(formula_text_field(code.data(), code.size(), at("D1"), nullptr, 1), " ");
}

}  // namespace
}  // namespace zel
