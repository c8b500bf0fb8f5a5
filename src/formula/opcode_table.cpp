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
constexpr std::int8_t V = kVariableArgs;

constexpr OpInfo invalid() { return {"", S::Invalid, 0, 0, false, 0, nullptr}; }
constexpr OpInfo unused() { return {"", S::Unused, 0, 0, false, 0, eval::unused}; }
constexpr OpInfo unary(const char* t, std::uint8_t prec, OpHandler h) { return {t, S::Unary, 0, 1, false, prec, h}; }
constexpr OpInfo binary(const char* t, std::uint8_t prec, OpHandler h) { return {t, S::Binary, 0, 2, false, prec, h}; }
constexpr OpInfo fn0(const char* t, OpHandler h) { return {t, S::Function0, 0, 0, false, 0, h}; }
constexpr OpInfo fn(const char* t, std::int8_t args, OpHandler h) { return {t, S::Function, 0, args, false, 0, h}; }
constexpr OpInfo fnr(const char* t, std::int8_t args, OpHandler h) { return {t, S::Function, 0, args, true, 0, h}; }

constexpr std::array<OpInfo, 256> make_table() {
    std::array<OpInfo, 256> t{};
    for (auto& e : t) e = invalid();
    t[0] = {"", S::Number, 8, 0, false, 0, eval::number};
    t[1] = {"", S::Cell, 4, 0, false, 0, eval::cell};
    t[2] = {"", S::Range, 8, 0, false, 0, eval::range};
    t[3] = {"", S::End, 0, 0, false, 0, nullptr};
    t[4] = {"", S::Parens, 0, 1, true, 0, eval::nothing};
    t[5] = {"", S::Integer, 2, 0, false, 0, eval::integer};
    t[6] = unused();
    t[7] = unused();
    t[8] = unary("-", 6, eval::negate);
    t[9] = binary("+", 4, eval::arithmetic);
    t[10] = binary("-", 4, eval::arithmetic);
    t[11] = binary("*", 5, eval::arithmetic);
    t[12] = binary("/", 5, eval::arithmetic);
    t[13] = binary("^", 7, eval::power);
    t[14] = binary("=", 3, eval::compare);
    t[15] = binary("<>", 3, eval::compare);
    t[16] = binary("<=", 3, eval::compare);
    t[17] = binary(">=", 3, eval::compare);
    t[18] = binary("<", 3, eval::compare);
    t[19] = binary(">", 3, eval::compare);
    t[20] = binary("#AND#", 1, eval::logical);
    t[21] = binary("#OR#", 1, eval::logical);
    t[22] = unary("#NOT#", 2, eval::logical_not);
    t[23] = unary("+", 6, eval::nothing);
    for (int i = 24; i <= 30; ++i) t[i] = unused();
    t[31] = fn0("@NA", functions::run_na);
    t[32] = fn0("@ERR", functions::run_err);
    t[33] = fn("@ABS(", 1, functions::run_abs);
    t[34] = fn("@INT(", 1, functions::run_int);
    t[35] = fn("@SQRT(", 1, functions::run_sqrt);
    t[36] = fn("@LOG(", 1, functions::run_log);
    t[37] = fn("@LN(", 1, functions::run_ln);
    t[38] = fn0("@PI", functions::run_pi);
    t[39] = fn("@SIN(", 1, functions::run_sin);
    t[40] = fn("@COS(", 1, functions::run_cos);
    t[41] = fn("@TAN(", 1, functions::run_tan);
    t[42] = fn("@ATAN2(", 2, functions::run_atan2);
    t[43] = fn("@ATAN(", 1, functions::run_atan);
    t[44] = fn("@ASIN(", 1, functions::run_asin);
    t[45] = fn("@ACOS(", 1, functions::run_acos);
    t[46] = fn("@EXP(", 1, functions::run_exp);
    t[47] = fn("@MOD(", 2, functions::run_mod);
    t[48] = fn("@CHOOSE(", V, functions::run_choose);
    t[49] = fn("@ISNA(", 1, functions::run_isna);
    t[50] = fn("@ISERR(", 1, functions::run_iserr);
    t[51] = fn0("@FALSE", functions::run_false);
    t[52] = fn0("@TRUE", functions::run_true);
    t[53] = fn0("@RAND", functions::run_rand);
    t[54] = fn("@DATE(", 3, functions::run_date);
    t[55] = fn0("@TODAY", functions::run_today);
    t[56] = fn("@PMT(", 3, functions::run_pmt);
    t[57] = fn("@PV(", 3, functions::run_pv);
    t[58] = fn("@FV(", 3, functions::run_fv);
    t[59] = fn("@IF(", 3, functions::run_if);
    t[60] = fn("@DAY(", 1, functions::run_day);
    t[61] = fn("@MONTH(", 1, functions::run_month);
    t[62] = fn("@YEAR(", 1, functions::run_year);
    t[63] = fn("@ROUND(", 2, functions::run_round);
    for (int i = 64; i <= 79; ++i) t[i] = unused();
    t[80] = fnr("@SUM(", V, functions::run_sum);
    t[81] = fnr("@AVG(", V, functions::run_avg);
    t[82] = fnr("@COUNT(", V, functions::run_count);
    t[83] = fnr("@MIN(", V, functions::run_min);
    t[84] = fnr("@MAX(", V, functions::run_max);
    t[85] = fnr("@VLOOKUP(", 3, functions::run_vlookup);
    t[86] = fnr("@NPV(", 2, functions::run_npv);
    t[87] = fnr("@VAR(", V, functions::run_var);
    t[88] = fnr("@STD(", V, functions::run_std);
    t[89] = fnr("@IRR(", 2, functions::run_irr);
    t[90] = fnr("@HLOOKUP(", 3, functions::run_hlookup);
    t[91] = fnr("@DSUM(", 3, functions::run_dsum);
    t[92] = fnr("@DAVG(", 3, functions::run_davg);
    t[93] = fnr("@DCOUNT(", 3, functions::run_dcount);
    t[94] = fnr("@DMIN(", 3, functions::run_dmin);
    t[95] = fnr("@DMAX(", 3, functions::run_dmax);
    t[96] = fnr("@DVAR(", 3, functions::run_dvar);
    t[97] = fnr("@DSTD(", 3, functions::run_dstd);
    return t;
}


}  // namespace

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
    std::size_t i = 0;
    for (; name[i] != '\0'; ++i)
        if (i >= text.size() || ascii_upper(text[i]) != name[i]) return false;
    return true;
}

std::optional<std::uint8_t> find_function(std::string_view text) {
    for (int opcode = op::FirstFunction; opcode <= op::LastOpcode; ++opcode) {
        const OpInfo& info = kTable[static_cast<std::size_t>(opcode)];
        if (info.shape != OpShape::Function && info.shape != OpShape::Function0) continue;
        if (starts_with_name(text, info.name)) return static_cast<std::uint8_t>(opcode);
    }
    return std::nullopt;
}

}  // namespace zel
