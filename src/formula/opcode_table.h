#pragma once
// The opcode table: one entry for each of the 256 byte values of formula
// code. It is the single description of the formula language; the compiler,
// the decompiler, the evaluator's dispatch, the dependency scan of the
// recalculation and the file translators all read it.
//
// Formula code is postfix: operands first, then the operator or function
// that consumes them, and always a final End opcode. Operand bytes follow
// their opcode, multi-byte values little-endian; a function that takes a
// variable number of arguments is followed by one count byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zel {

class Evaluator;

// An evaluator handler: runs one opcode. It finds its operand bytes (and a
// count byte) at the evaluator's code position and moves past them; the
// opcode is passed so that one handler may serve several opcodes.
using OpHandler = void (*)(Evaluator& ev, std::uint8_t opcode);

// Every opcode, once: the name code uses for it (op::Sum), its number, and
// its entry in the table below. The numbers are those of the file format
// and never change; bytes missing from the list are unused (0..97) or
// invalid (98 and above). Columns: name, opcode, text as typed, kind, n,
// evaluator handler, where n is the precedence of an operator, the
// argument count of a function (V: a count byte follows) and 1 for Parens.
// Kinds: the operands Number, Cell, Range, Integer and Function0 (a
// function without arguments); End; Parens; Unary and Binary operators;
// Function (values only) and RangeFunction (ranges allowed). The operand
// bytes follow from the kind: 8 for Number (a double), 4 for Cell (column
// word, row word), 8 for Range (four words, corners as typed), 2 for
// Integer (a signed 16-bit value).
#define ZEL_OPCODE_LIST(X) \
    X(Number,       0,  "",          Number,        0, eval::number)           \
    X(Cell,         1,  "",          Cell,          0, eval::cell)             \
    X(Range,        2,  "",          Range,         0, eval::range)            \
    X(End,          3,  "",          End,           0, nullptr)                \
    X(Parens,       4,  "",          Parens,        1, eval::nothing)          \
    X(Integer,      5,  "",          Integer,       0, eval::integer)          \
    X(Negate,       8,  "-",         Unary,         6, eval::negate)           \
    X(Add,          9,  "+",         Binary,        4, eval::arithmetic)       \
    X(Subtract,     10, "-",         Binary,        4, eval::arithmetic)       \
    X(Multiply,     11, "*",         Binary,        5, eval::arithmetic)       \
    X(Divide,       12, "/",         Binary,        5, eval::arithmetic)       \
    X(Power,        13, "^",         Binary,        7, eval::power)            \
    X(Equal,        14, "=",         Binary,        3, eval::compare)          \
    X(NotEqual,     15, "<>",        Binary,        3, eval::compare)          \
    X(LessEqual,    16, "<=",        Binary,        3, eval::compare)          \
    X(GreaterEqual, 17, ">=",        Binary,        3, eval::compare)          \
    X(Less,         18, "<",         Binary,        3, eval::compare)          \
    X(Greater,      19, ">",         Binary,        3, eval::compare)          \
    X(And,          20, "#AND#",     Binary,        1, eval::logical)          \
    X(Or,           21, "#OR#",      Binary,        1, eval::logical)          \
    X(Not,          22, "#NOT#",     Unary,         2, eval::logical_not)      \
    X(UnaryPlus,    23, "+",         Unary,         6, eval::nothing)          \
    X(Na,           31, "@NA",       Function0,     0, functions::run_na)      \
    X(Err,          32, "@ERR",      Function0,     0, functions::run_err)     \
    X(Abs,          33, "@ABS(",     Function,      1, functions::run_abs)     \
    X(Int,          34, "@INT(",     Function,      1, functions::run_int)     \
    X(Sqrt,         35, "@SQRT(",    Function,      1, functions::run_sqrt)    \
    X(Log,          36, "@LOG(",     Function,      1, functions::run_log)     \
    X(Ln,           37, "@LN(",      Function,      1, functions::run_ln)      \
    X(Pi,           38, "@PI",       Function0,     0, functions::run_pi)      \
    X(Sin,          39, "@SIN(",     Function,      1, functions::run_sin)     \
    X(Cos,          40, "@COS(",     Function,      1, functions::run_cos)     \
    X(Tan,          41, "@TAN(",     Function,      1, functions::run_tan)     \
    X(Atan2,        42, "@ATAN2(",   Function,      2, functions::run_atan2)   \
    X(Atan,         43, "@ATAN(",    Function,      1, functions::run_atan)    \
    X(Asin,         44, "@ASIN(",    Function,      1, functions::run_asin)    \
    X(Acos,         45, "@ACOS(",    Function,      1, functions::run_acos)    \
    X(Exp,          46, "@EXP(",     Function,      1, functions::run_exp)     \
    X(Mod,          47, "@MOD(",     Function,      2, functions::run_mod)     \
    X(Choose,       48, "@CHOOSE(",  Function,      V, functions::run_choose)  \
    X(IsNa,         49, "@ISNA(",    Function,      1, functions::run_isna)    \
    X(IsErr,        50, "@ISERR(",   Function,      1, functions::run_iserr)   \
    X(False,        51, "@FALSE",    Function0,     0, functions::run_false)   \
    X(True,         52, "@TRUE",     Function0,     0, functions::run_true)    \
    X(Rand,         53, "@RAND",     Function0,     0, functions::run_rand)    \
    X(Date,         54, "@DATE(",    Function,      3, functions::run_date)    \
    X(Today,        55, "@TODAY",    Function0,     0, functions::run_today)   \
    X(Pmt,          56, "@PMT(",     Function,      3, functions::run_pmt)     \
    X(Pv,           57, "@PV(",      Function,      3, functions::run_pv)      \
    X(Fv,           58, "@FV(",      Function,      3, functions::run_fv)      \
    X(If,           59, "@IF(",      Function,      3, functions::run_if)      \
    X(Day,          60, "@DAY(",     Function,      1, functions::run_day)     \
    X(Month,        61, "@MONTH(",   Function,      1, functions::run_month)   \
    X(Year,         62, "@YEAR(",    Function,      1, functions::run_year)    \
    X(Round,        63, "@ROUND(",   Function,      2, functions::run_round)   \
    X(Sum,          80, "@SUM(",     RangeFunction, V, functions::run_sum)     \
    X(Avg,          81, "@AVG(",     RangeFunction, V, functions::run_avg)     \
    X(Count,        82, "@COUNT(",   RangeFunction, V, functions::run_count)   \
    X(Min,          83, "@MIN(",     RangeFunction, V, functions::run_min)     \
    X(Max,          84, "@MAX(",     RangeFunction, V, functions::run_max)     \
    X(VLookup,      85, "@VLOOKUP(", RangeFunction, 3, functions::run_vlookup) \
    X(Npv,          86, "@NPV(",     RangeFunction, 2, functions::run_npv)     \
    X(Var,          87, "@VAR(",     RangeFunction, V, functions::run_var)     \
    X(Std,          88, "@STD(",     RangeFunction, V, functions::run_std)     \
    X(Irr,          89, "@IRR(",     RangeFunction, 2, functions::run_irr)     \
    X(HLookup,      90, "@HLOOKUP(", RangeFunction, 3, functions::run_hlookup) \
    X(DSum,         91, "@DSUM(",    RangeFunction, 3, functions::run_dsum)    \
    X(DAvg,         92, "@DAVG(",    RangeFunction, 3, functions::run_davg)    \
    X(DCount,       93, "@DCOUNT(",  RangeFunction, 3, functions::run_dcount)  \
    X(DMin,         94, "@DMIN(",    RangeFunction, 3, functions::run_dmin)    \
    X(DMax,         95, "@DMAX(",    RangeFunction, 3, functions::run_dmax)    \
    X(DVar,         96, "@DVAR(",    RangeFunction, 3, functions::run_dvar)    \
    X(DStd,         97, "@DSTD(",    RangeFunction, 3, functions::run_dstd)

// Opcode numbers by name.
namespace op {
#define ZEL_OPCODE_NAME(name, opcode, text, kind, n, handler) inline constexpr std::uint8_t name = opcode;
ZEL_OPCODE_LIST(ZEL_OPCODE_NAME)
#undef ZEL_OPCODE_NAME
inline constexpr std::uint8_t FirstFunction = Na;
inline constexpr std::uint8_t LastValueFunction = Round;
inline constexpr std::uint8_t FirstRangeFunction = Sum;
inline constexpr std::uint8_t LastOpcode = DStd;   // 98 and above are invalid
}  // namespace op

// What an opcode is, for every reader of code.
enum class OpShape : std::uint8_t {
    Invalid,    // 98..255: evaluation stops with "Formula computation error"
    Unused,     // 6, 7, 24..30, 64..79: no operand bytes, evaluates to ERR
    Number,     // operand: 8-byte double
    Cell,       // operand: cell reference
    Range,      // operand: range reference
    Integer,    // operand: 16-bit integer
    Function0,  // operand: a function without arguments (@PI)
    End,
    Parens,     // consumer of 1, no effect on the value
    Unary,      // consumer of 1
    Binary,     // consumer of 2
    Function,   // consumer of its arguments (fixed, or the count byte)
};

inline constexpr std::int8_t kVariableArgs = -1;

struct OpInfo {
    // As typed: the function name with its "(" when it takes arguments
    // ("@SUM(", "@PI"), the operator text ("+", "#AND#"), "" for none.
    const char* name;
    OpShape shape;
    std::uint8_t operand_bytes;  // bytes after the opcode, not counting a count byte
    std::int8_t args;            // values taken off the stack, or kVariableArgs
    bool takes_ranges;           // its arguments may be ranges (80..97)
    std::uint8_t precedence;     // operators: binary or unary precedence by shape
    OpHandler handler;           // null for End and Invalid (never dispatched)

    bool is_operand() const {
        return shape == OpShape::Number || shape == OpShape::Cell || shape == OpShape::Range ||
               shape == OpShape::Integer || shape == OpShape::Function0;
    }
    bool is_consumer() const {
        return shape == OpShape::Parens || shape == OpShape::Unary || shape == OpShape::Binary ||
               shape == OpShape::Function;
    }
    bool variable() const { return args == kVariableArgs; }
};

// The table itself, indexed by opcode.
extern const std::array<OpInfo, 256> kOpcodeTable;

// The entry for any byte value.
inline const OpInfo& opcode_info(std::uint8_t opcode) { return kOpcodeTable[opcode]; }

// The length of the instruction at code[pos] (opcode, operand bytes and a
// count byte), or nothing when the opcode is End or Invalid or its bytes
// run past `len`. pos must be below len.
inline std::optional<std::size_t> instruction_length(const std::uint8_t* code, std::size_t len, std::size_t pos) {
    const OpInfo& info = kOpcodeTable[code[pos]];
    if (info.shape == OpShape::End || info.shape == OpShape::Invalid) return std::nullopt;
    const std::size_t n = 1u + info.operand_bytes + (info.variable() ? 1u : 0u);
    if (n > len - pos) return std::nullopt;
    return n;
}

// The number of values the consumer at code[pos] takes: its fixed count, or
// the count byte after a variable function. The instruction must be whole
// (instruction_length gave a length).
inline int consumer_args(const std::uint8_t* code, std::size_t pos) {
    const OpInfo& info = kOpcodeTable[code[pos]];
    return info.variable() ? code[pos + 1 + info.operand_bytes] : info.args;
}

// ---------------------------------------------------------------------------
// The compiler's operator tokens, in matching order: the first text that
// matches the input wins, so "<>" and "<=" come before "<". Operators 0..13
// name the opcodes they compile to as binary and as unary operators (0 when
// not allowed in that role); their texts and precedences are those opcodes'
// entries above. Tokens 16..18 are the punctuation.
struct OperatorToken {
    std::uint8_t token;      // 0..13 operators, 16 "(", 17 ")", 18 ","
    std::uint8_t binary_op;  // opcode as a binary operator, or 0
    std::uint8_t unary_op;   // opcode as a unary operator, or 0
    const char* text;        // the text matched (the opcode's name for 0..13)
};

namespace tok {
inline constexpr std::uint8_t LastOperator = 13;
inline constexpr std::uint8_t Not = 13;
inline constexpr std::uint8_t Open = 16;
inline constexpr std::uint8_t Close = 17;
inline constexpr std::uint8_t Comma = 18;
}  // namespace tok

// All tokens, in matching order.
const std::array<OperatorToken, 17>& operator_tokens();

// The function entries in name-lookup order (opcodes 31..97, empty slots
// for 64..79 skipped). The first name with which the text begins, letters
// in either case, is the function; nothing when no name matches.
std::optional<std::uint8_t> find_function(std::string_view text);

// Whether `text` begins with `name` (NUL-terminated, upper case), letters
// compared without regard to case.
bool starts_with_name(std::string_view text, const char* name);

}  // namespace zel
