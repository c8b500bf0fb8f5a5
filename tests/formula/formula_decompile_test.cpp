#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "formula/opcode_table.h"
#include "formula_test_support.h"

namespace zel {
namespace {

using testing::at;
using testing::compile;
using Bytes = std::vector<std::uint8_t>;

// Leaving out `names` passes a null pointer, which makes ranges appear as addresses. The default
// cell A1 suits handwritten code, since there a relative offset equals the column or row index.
std::string decompile(const Bytes& code, const char* cell = "A1", const RangeNames* names = nullptr) {
    return formula_decompile(code.data(), code.size(), at(cell), names);
}

// Text typed at a cell, compiled there and shown again.
std::string round_trip(const std::string& text, const char* cell = "D1") {
    Bytes code = compile(text, at(cell));
    EXPECT_FALSE(code.empty()) << text;
    return decompile(code, cell);
}

// The binary sample begins with a constant because text that starts with an address is shown with
// an added plus: `5*A1` stays as it is, while `A1+B1*C1` becomes `+A1+B1*C1`.
TEST(FormulaDecompile, EveryOperatorRoundTrips) {
    for (const OperatorToken& t : operator_tokens()) {
        if (t.binary_op != 0) {
            const std::string text = std::string("1") + t.text + "A1";
            EXPECT_EQ(round_trip(text), text);
        }
        // A separate `if`, not an `else`, so a token that has both a binary and a unary opcode is
        // tried in both roles.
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
            // A function with a variable count gets three arguments. If it takes ranges, the
            // second is still an expression, giving `A1..B3,2*C1,A1..B3`, so ranges and values are
            // mixed in one call. A function of two plain values gets `1*C1,2*C1`.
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
    // Pins the number of functions the loop met, so a table entry with a changed shape cannot drop
    // out of the test unnoticed. Adding a function to the table means raising this number.
    EXPECT_EQ(functions, 51);
}

// Formulas built at random from every operator and every function of the
// opcode table, with short constants, relative, absolute and mixed
// addresses, ranges and parentheses: the text shown for the code, typed
// again at the same cell (a leading plus dropped, as entry drops it),
// compiles to the very same code, and shows the same text again.
class RandomFormula {
public:
    explicit RandomFormula(unsigned seed) : rng_(seed) {}

    // Joins one to three operands, each with an occasional unary sign. Beyond depth 3 a single
    // operand is produced, which together with the limits in `operand` ends the recursion.
    std::string expression(int depth) {
        std::string s;
        if (pick(5) == 0) s += unary();
        s += operand(depth);
        const int more = depth > 3 ? 0 : pick(3);
        for (int i = 0; i < more; ++i) {
            s += binary();
            if (pick(6) == 0) s += unary();
            s += operand(depth + 1);
        }
        return s;
    }

private:
    // Uniform over 0 to n - 1. `n` must be at least 1, as the distribution requires its lower
    // bound not to exceed its upper one.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::string binary() {
        std::vector<std::string> texts;
        for (const OperatorToken& t : operator_tokens())
            if (t.binary_op != 0) texts.emplace_back(t.text);
        return texts[static_cast<std::size_t>(pick(static_cast<int>(texts.size())))];
    }
    std::string unary() {
        std::vector<std::string> texts;
        for (const OperatorToken& t : operator_tokens())
            if (t.unary_op != 0) texts.emplace_back(t.text);
        return texts[static_cast<std::size_t>(pick(static_cast<int>(texts.size())))];
    }
    std::string address() {
        std::string a;
        if (pick(3) == 0) a += "$";
        a += std::string(1, static_cast<char>('A' + pick(26)));
        // Swaps the single letter for a column from IA to IV, the last column, keeping a dollar
        // sign already written: `$C` may become `$IF`. Together with rows 1 to 2048 this keeps
        // addresses inside the sheet.
        if (pick(4) == 0) a = (a[0] == '$' ? "$I" : "I") + std::string(1, static_cast<char>('A' + pick(22)));
        if (pick(3) == 0) a += "$";
        return a + std::to_string(1 + pick(2048));
    }
    std::string operand(int depth) {
        static const char* const kNumbers[] = {"0",    "7",    "32767", "32768",           "1.5",
                                               "0.1",  "12%",  "2.25",  "1E20",            ".5",
                                               "1.23456789012345", "123456789012345", "0.30000000000000004",
                                               "0.0000000000000000000001E-99"};
        // Beyond depth 3 the draw is limited to the first three cases, so no call is made and
        // parentheses hold a plain address. At lower depths three of the six outcomes lead to a
        // function call.
        switch (pick(depth > 3 ? 3 : 6)) {
            case 0: return kNumbers[pick(static_cast<int>(std::size(kNumbers)))];
            case 1: return address();
            case 2: return "(" + (depth > 3 ? address() : expression(depth + 1)) + ")";
            default: return call(depth);
        }
    }
    std::string call(int depth) {
        std::vector<std::uint8_t> functions;
        for (int op = op::FirstFunction; op <= op::LastOpcode; ++op) {
            const OpShape shape = opcode_info(static_cast<std::uint8_t>(op)).shape;
            if (shape == OpShape::Function || shape == OpShape::Function0) functions.push_back(static_cast<std::uint8_t>(op));
        }
        const OpInfo& info = opcode_info(functions[static_cast<std::size_t>(pick(static_cast<int>(functions.size())))]);
        std::string s = info.name;
        if (info.shape == OpShape::Function0) return s;
        const int n = info.variable() ? 1 + pick(4) : info.args;
        for (int k = 0; k < n; ++k) {
            if (k > 0) s += ",";
            // Range corners are drawn independently, so they may come in either order or even
            // coincide. Such a formula may be refused by the compiler, and the test then skips it.
            s += info.takes_ranges && pick(2) == 0 ? address() + ".." + address() : expression(depth + 1);
        }
        return s + ")";
    }

    // Every choice draws from this one engine, so adding or reordering a `pick` changes all the
    // formulas that follow for the same seed.
    std::mt19937 rng_;
};

TEST(FormulaDecompile, RandomFormulasTypedAgainGiveTheSameCode) {
    RandomFormula gen(20240611);
    NumberStack stack;
    int checked = 0;
    for (int i = 0; i < 5000; ++i) {
        const std::string typed = gen.expression(0);
        // Moves the formula about the sheet so that relative offsets differ and wrap: i = 300
        // gives column 44 and row 2100 modulo 2048, which is 52.
        const CellAddr cell{static_cast<std::uint16_t>(i % 256), static_cast<std::uint16_t>((i * 7) % 2048)};
        FormulaBuffer first{}, again{};
        const CompileResult r1 = formula_compile(typed, cell, stack, first);
        if (!r1.ok) continue;  // a range met in arithmetic, or a single-cell range given to a value function
        ++checked;
        const std::string shown = formula_decompile(first.data(), r1.length, cell);
        const std::string retyped = shown[0] == '+' && typed[0] != '+' ? shown.substr(1) : shown;
        const CompileResult r2 = formula_compile(retyped, cell, stack, again);
        ASSERT_TRUE(r2.ok) << typed << " shown as " << shown;
        ASSERT_EQ(Bytes(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(r1.length)),
                  Bytes(again.begin(), again.begin() + static_cast<std::ptrdiff_t>(r2.length)))
            << typed << " shown as " << shown;
        ASSERT_EQ(formula_decompile(again.data(), r2.length, cell), shown) << typed;
    }
    // Keeps the skipping above from hollowing out the test: more than 4000 of the 5000 formulas
    // must have compiled.
    EXPECT_GT(checked, 4000);
}

TEST(FormulaDecompile, TextAsItWasWritten) {
    // Each pair holds the text typed at D1 and the text expected back.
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
        {"1E20", "1.0000000E+20"},   // General in a 15-character field: it reads back
        {"A1*1.23456789012345", "+A1*1.23456789012345"},  // General would say 1.2345678901
        {"123456789012345*2", "123456789012345*2"},
        {"0.30000000000000004", "0.30000000000000004"},
        {"0.0000000000000000000000000000000000000000000000000001E-99*A1",
         "0.0000000000000000000000000000000000000000000000000001E-99*A1"},  // 1E-150, past General's exponents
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
    // At B2, A1 is stored as one column left and one row up. Seen from C5 that is B4, while the
    // absolute part stays put.
    EXPECT_EQ(decompile(code, "C5"), "+B4+$A$1");  // as if copied to C5
    EXPECT_EQ(decompile(code, "A1"), "+IV2048+$A$1");  // wraps round the edge
}

TEST(FormulaDecompile, DeletedReferencesShowAsErr) {
    // +A1 with its column word deleted, then + B1.
    Bytes code = {op::Cell, 0xFF, 0xFF, 0, 0x80, op::Cell, 1, 0x80, 0, 0x80, op::Add, op::End};
    EXPECT_EQ(decompile(code), "+ERR+B1");
    // Only the second corner's column word is deleted, yet the whole range is shown as ERR.
    Bytes range = {op::Range, 0, 0x80, 0, 0x80, 0xFF, 0xFF, 0, 0x80, op::Sum, 1, op::End};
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
    // The dollar sign goes before the name when both corners are absolute in column and row. In
    // the next case one row is relative, and the name appears without it.
    EXPECT_EQ(decompile(compile("@SUM($C$3..$C$9)", at("A1")), "A1", &names), "@SUM($SALES)");
    EXPECT_EQ(decompile(compile("@SUM($C3..$C$9)", at("A1")), "A1", &names), "@SUM(SALES)");
    EXPECT_EQ(decompile(compile("B5", at("A1")), "A1", &names), "+TOTAL");
    // A name stands in for its exact range, so a range one row shorter keeps its addresses.
    EXPECT_EQ(decompile(compile("@SUM(C3..C8)", at("A1")), "A1", &names), "@SUM(C3..C8)");
}

TEST(FormulaDecompile, DamagedCodeGivesTextAndStops) {
    // Consumers without operands, a count byte of 0, an unused opcode, an
    // invalid opcode and a truncated operand: text, never a read outside.
    EXPECT_EQ(decompile({op::Add, op::End}), "");
    EXPECT_EQ(decompile({op::Integer, 1, 0, op::Sum, 0, op::End}), "1)");
    // The unused opcode 6 is shown as a value, `@ERR`, so the addition still finds two operands.
    EXPECT_EQ(decompile({6, op::Integer, 2, 0, op::Add, op::End}), "@ERR+2");
    EXPECT_EQ(decompile({op::Integer, 7, 0, 200, op::Integer, 1, 0, op::End}), "7");
    EXPECT_EQ(decompile({op::Integer, 7, 0, op::Number, 1, 2}), "7");
    EXPECT_EQ(decompile({op::Integer, 7, 0}), "7");  // no end opcode
    EXPECT_EQ(decompile({}), "");
}

TEST(FormulaDecompile, EditTextOnlyWhenEveryConstantReadsBack) {
    // Builds the code for a reference to the formula's own cell times `x`, with the double's bytes
    // stored lowest first.
    auto number = [](double x) {
        const auto bits = std::bit_cast<std::uint64_t>(x);
        Bytes code = {op::Cell, 0, 0x80, 0, 0x80, op::Number};
        for (int i = 0; i < 8; ++i) code.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        code.push_back(op::Multiply);
        code.push_back(op::End);
        return code;
    };
    // The 32 bytes after the header leave room for the 16 bytes of code that `number` makes. Each
    // `edit_text` call overwrites the same buffer.
    std::vector<std::uint8_t> record(FormulaRecord::kHeaderBytes + 32, 0);
    auto edit_text = [&](const Bytes& code) {
        const FormulaRecord f = FormulaRecord::init(record.data(), at("B1"), static_cast<std::uint16_t>(code.size()));
        std::copy(code.begin(), code.end(), f.code());
        return formula_edit_text(f, at("B1"));
    };
    EXPECT_EQ(edit_text(number(0.1 + 0.2)), "+B1*0.30000000000000004");
    // A constant the number reader cannot give back (17 digits near the
    // smallest double, or ERR from a damaged file): shown, but not for EDIT.
    EXPECT_EQ(edit_text(number(1.2345678901234567e-300)), std::nullopt);
    EXPECT_EQ(decompile(number(1.2345678901234567e-300), "B1"),
              "+B1*0." + std::string(200, '0') + "12345678901234568E-99");
    EXPECT_EQ(edit_text(number(std::bit_cast<double>(kErrBits))), std::nullopt);
}

TEST(FormulaDecompile, TextFormatField) {
    Bytes code = compile("A1+B1*C1", at("D1"));
    // The last column of the field stays blank: width 9 shows eight characters of the
    // nine-character formula and a space, and width 1 shows just the space.
    EXPECT_EQ(formula_text_field(code.data(), code.size(), at("D1"), nullptr, 9), "+A1+B1*C ");
    EXPECT_EQ(formula_text_field(code.data(), code.size(), at("D1"), nullptr, 12), "+A1+B1*C1   ");
    EXPECT_EQ(formula_text_field(code.data(), code.size(), at("D1"), nullptr, 1), " ");
}

}  // namespace
}  // namespace zel
