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

// Opcode numbers that code refers to by name.
namespace op {
inline constexpr std::uint8_t Number = 0;      // 8 bytes: a double
inline constexpr std::uint8_t Cell = 1;        // 4 bytes: column word, row word
inline constexpr std::uint8_t Range = 2;       // 8 bytes: four words, corners as typed
inline constexpr std::uint8_t End = 3;
inline constexpr std::uint8_t Parens = 4;
inline constexpr std::uint8_t Integer = 5;     // 2 bytes: a signed 16-bit value
inline constexpr std::uint8_t Negate = 8;
inline constexpr std::uint8_t Add = 9;
inline constexpr std::uint8_t Subtract = 10;
inline constexpr std::uint8_t Multiply = 11;
inline constexpr std::uint8_t Divide = 12;
inline constexpr std::uint8_t Power = 13;
inline constexpr std::uint8_t Equal = 14;
inline constexpr std::uint8_t NotEqual = 15;
inline constexpr std::uint8_t LessEqual = 16;
inline constexpr std::uint8_t GreaterEqual = 17;
inline constexpr std::uint8_t Less = 18;
inline constexpr std::uint8_t Greater = 19;
inline constexpr std::uint8_t And = 20;
inline constexpr std::uint8_t Or = 21;
inline constexpr std::uint8_t Not = 22;
inline constexpr std::uint8_t UnaryPlus = 23;
inline constexpr std::uint8_t FirstFunction = 31;   // @NA
inline constexpr std::uint8_t LastValueFunction = 63;
inline constexpr std::uint8_t FirstRangeFunction = 80;  // @SUM
inline constexpr std::uint8_t LastOpcode = 97;      // @DSTD; 98 and above are invalid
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
