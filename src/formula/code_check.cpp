#include "formula/code_check.h"

#include <optional>

#include "formula/opcode_table.h"
#include "sheet/number_stack.h"

namespace zel {

namespace {

// The operator of a binary shape: 0..3 for + - * /, or -1.
int operator_index(std::uint8_t opcode) {
    switch (opcode) {
        case op::Add: return 0;
        case op::Subtract: return 1;
        case op::Multiply: return 2;
        case op::Divide: return 3;
        default: return -1;
    }
}

// The direct shape of `code` (len bytes, ending with the end opcode), or
// Trusted. Shapes are matched by their exact bytes (the words and constants
// vary); parentheses just before the end (as in "(A1+1)") change no value
// and are passed over. Code of a shape passes the check by its bytes alone:
// its instructions are whole, it takes two numbers at most and leaves one.
std::uint8_t shape_of(const std::uint8_t* c, std::size_t len) {
    using namespace code_tag;
    std::size_t n = len - 1;  // without the end opcode
    while (n > 0 && c[n - 1] == op::Parens) --n;
    const auto binary = [](std::uint8_t shape, std::uint8_t opcode) {
        const int k = operator_index(opcode);
        return k < 0 ? Trusted : static_cast<std::uint8_t>(shape + k);
    };
    switch (n) {
        case 5:
            if (c[0] == op::Cell) return CellOnly;
            break;
        case 9:
            if (c[0] == op::Cell && c[5] == op::Integer) return binary(CellInteger, c[8]);
            if (c[0] == op::Integer && c[3] == op::Cell) return binary(IntegerCell, c[8]);
            break;
        case 11:
            if (c[0] == op::Cell && c[5] == op::Cell) return binary(CellCell, c[10]);
            if (c[0] == op::Range && c[9] == op::Sum && c[10] == 1) return SumOfRange;
            break;
        case 15:
            if (c[0] == op::Cell && c[5] == op::Number) return binary(CellNumber, c[14]);
            if (c[0] == op::Number && c[9] == op::Cell) return binary(NumberCell, c[14]);
            break;
        default:
            break;
    }
    return Trusted;
}

}  // namespace

std::uint8_t check_code(const std::uint8_t* code, std::size_t len) {
    if (len == 0 || code[len - 1] != op::End) return code_tag::Checked;
    if (const std::uint8_t shape = shape_of(code, len); shape != code_tag::Trusted) return shape;
    // The stack as the code leaves it: its depth, and which entries are
    // ranges (bit k: the entry k places above the bottom).
    int depth = 0;
    std::uint64_t ranges = 0;
    const auto top_is_range = [&](int k) { return ((ranges >> (depth - 1 - k)) & 1) != 0; };
    for (std::size_t pos = 0; pos < len;) {
        const std::uint8_t opcode = code[pos];
        const OpInfo& info = opcode_info(opcode);
        if (info.shape == OpShape::End) {
            if (depth != 1 || top_is_range(0)) return code_tag::Checked;
            return code_tag::Trusted;
        }
        const std::optional<std::size_t> n = instruction_length(code, len, pos);
        if (!n) return code_tag::Checked;  // invalid, or cut short
        if (info.is_consumer()) {
            const int args = consumer_args(code, pos);
            if (args > depth) return code_tag::Checked;
            bool range_arg = false;
            for (int k = 0; k < args; ++k) range_arg = range_arg || top_is_range(k);
            if (range_arg && !info.takes_ranges) return code_tag::Checked;
            // Parentheses leave their value as it is (a range stays one);
            // everything else leaves a number.
            const bool keeps_range = info.shape == OpShape::Parens && top_is_range(0);
            depth = depth - args + 1;
            const std::uint64_t bit = std::uint64_t{1} << (depth - 1);
            ranges = (ranges & (bit - 1)) | (keeps_range ? bit : 0);
        } else {
            // Operands, and the unused opcodes (which push ERR).
            ++depth;
            if (depth > NumberStack::kLimit) return code_tag::Checked;
            const std::uint64_t bit = std::uint64_t{1} << (depth - 1);
            ranges = (ranges & (bit - 1)) | (info.shape == OpShape::Range ? bit : 0);
        }
        pos += *n;
    }
    return code_tag::Checked;  // the walk never met an end opcode
}

}  // namespace zel
