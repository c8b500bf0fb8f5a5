/*
 * Builds the opcode table while compiling and answers the compiler's lookups by text from it. Each
 * slot first gets a default entry, then each row of ZEL_OPCODE_LIST passes through entry and put
 * into its slot. The operator tokens take their texts from the finished table, so the table must
 * be defined before them. find_function walks the same table and compares names with
 * starts_with_name. Nothing here changes at run time.
 */
#include "formula/opcode_table.h"

#include "base/ascii.h"
#include "formula/eval_handlers.h"
#include "formula/functions_database.h"
#include "formula/functions_date.h"
#include "formula/functions_finance.h"
#include "formula/functions_list.h"
#include "formula/functions_lookup.h"
#include "formula/functions_math.h"
#include "formula/functions_trig.h"

namespace zel {

namespace {

using S = OpShape;
// The list's rows write a bare V in their n column, so this name must be visible where the list is
// expanded below.
constexpr std::int8_t V = kVariableArgs;

// The kinds of the opcode list's rows.
enum class Kind { Number, Cell, Range, Integer, End, Parens, Unary, Binary, Function0, Function, RangeFunction };

// The table entry of one row of the opcode list.
constexpr OpInfo entry(const char* text, Kind kind, int n, OpHandler h) {
    // The kind decides what n means: @ROUND's 2 becomes its argument count, while Add's 4 becomes
    // its precedence and its argument count is fixed at 2. Both conversions are made for each row,
    // but a V (-1) reaches only args, since just the function kinds use it.
    const auto args = static_cast<std::int8_t>(n);
    const auto prec = static_cast<std::uint8_t>(n);
    switch (kind) {
        case Kind::Number: return {text, S::Number, 8, 0, false, 0, h};
        case Kind::Cell: return {text, S::Cell, 4, 0, false, 0, h};
        case Kind::Range: return {text, S::Range, 8, 0, false, 0, h};
        case Kind::Integer: return {text, S::Integer, 2, 0, false, 0, h};
        case Kind::End: return {text, S::End, 0, 0, false, 0, h};
        case Kind::Parens: return {text, S::Parens, 0, args, true, 0, h};
        case Kind::Unary: return {text, S::Unary, 0, 1, false, prec, h};
        case Kind::Binary: return {text, S::Binary, 0, 2, false, prec, h};
        case Kind::Function0: return {text, S::Function0, 0, 0, false, 0, h};
        case Kind::Function: return {text, S::Function, 0, args, false, 0, h};
        case Kind::RangeFunction: return {text, S::Function, 0, args, true, 0, h};
    }
    return {"", S::Invalid, 0, 0, false, 0, nullptr};
}

// Fails the constant evaluation (and so the build) when a row of the list
// names a byte twice or one beyond the last opcode.
constexpr void put(std::array<OpInfo, 256>& t, std::uint8_t opcode, const OpInfo& info) {
    if (opcode > op::LastOpcode || t[opcode].shape != S::Unused) throw "opcode listed twice or out of range";
    t[opcode] = info;
}

constexpr std::array<OpInfo, 256> make_table() {
    std::array<OpInfo, 256> t{};
    // The defaults must come before the rows, because put accepts a byte only while its slot still
    // has the shape Unused.
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = i <= op::LastOpcode ? OpInfo{"", S::Unused, 0, 0, false, 0, eval::unused}
                                   : OpInfo{"", S::Invalid, 0, 0, false, 0, nullptr};
#define ZEL_OPCODE_ENTRY(name, opcode, text, kind, n, handler) put(t, op::name, entry(text, Kind::kind, n, handler));
    ZEL_OPCODE_LIST(ZEL_OPCODE_ENTRY)
#undef ZEL_OPCODE_ENTRY
    return t;
}

}  // namespace

// The extern declaration in the header gives this constant external linkage; without it, constexpr
// would keep the table local to this file.
constexpr std::array<OpInfo, 256> kOpcodeTable = make_table();

namespace {

constexpr const std::array<OpInfo, 256>& kTable = kOpcodeTable;

constexpr const char* op_name(std::uint8_t opcode) { return kTable[opcode].name; }

// Operator tokens in matching order; the texts of 0..13 are their opcodes' names.
constexpr std::array<OperatorToken, 17> kTokens = {{
    {1, op::Subtract, op::Negate, op_name(op::Subtract)},
    {0, op::Add, op::UnaryPlus, op_name(op::Add)},
    {2, op::Multiply, 0, op_name(op::Multiply)},
    {3, op::Divide, 0, op_name(op::Divide)},
    {4, op::Power, 0, op_name(op::Power)},
    {5, op::Equal, 0, op_name(op::Equal)},
    {6, op::NotEqual, 0, op_name(op::NotEqual)},
    {7, op::LessEqual, 0, op_name(op::LessEqual)},
    {8, op::GreaterEqual, 0, op_name(op::GreaterEqual)},
    {9, op::Less, 0, op_name(op::Less)},
    {10, op::Greater, 0, op_name(op::Greater)},
    {11, op::And, 0, op_name(op::And)},
    {12, op::Or, 0, op_name(op::Or)},
    {13, 0, op::Not, op_name(op::Not)},
    {tok::Open, 0, 0, "("},
    {tok::Close, 0, 0, ")"},
    {tok::Comma, 0, 0, ","},
}};

}  // namespace

const std::array<OperatorToken, 17>& operator_tokens() { return kTokens; }

bool starts_with_name(std::string_view text, const char* name) {
    // Only a prefix is compared: text left over after the name is ignored, and an empty name
    // matches everything.
    std::size_t i = 0;
    for (; name[i] != '\0'; ++i)
        if (i >= text.size() || ascii_upper(text[i]) != name[i]) return false;
    return true;
}

std::optional<std::uint8_t> find_function(std::string_view text) {
    for (int opcode = op::FirstFunction; opcode <= op::LastOpcode; ++opcode) {
        const OpInfo& info = kTable[static_cast<std::size_t>(opcode)];
        // Unused slots have an empty name, which would match any text. Without this test
        // "@sum(A1)" would stop at 64 instead of reaching 80.
        if (info.shape != OpShape::Function && info.shape != OpShape::Function0) continue;
        if (starts_with_name(text, info.name)) return static_cast<std::uint8_t>(opcode);
    }
    return std::nullopt;
}

}  // namespace zel
