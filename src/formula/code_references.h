#pragma once
// The references in a block of formula code: every cell reference and every
// range reference, found by the one walk that the recalculation's ordering
// pass, the worksheet reader (shifting a combined file's references) and
// the commands that move cells or rename ranges all use.
//
// The walk reads the code instruction by instruction, lengths from the
// opcode table, and stops at the first of: the end of the block, the end
// opcode, an invalid opcode, or an instruction whose operand bytes run past
// the block. Nothing after damaged code is read, and no reference is handed
// on whose words are not wholly inside the block. What a reference holds
// (relative or absolute words, a deleted column word) is left to the
// visitor: the walk hands on every one, deleted or not.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "base/byte_order.h"
#include "formula/opcode_table.h"

namespace zel {

// One reference inside formula code: its operand bytes, little-endian
// words. A cell reference has two (column, row); a range reference four
// (first corner's column and row, then the second corner's), as typed.
// With a non-const Byte the visitor may rewrite them in place.
template <class Byte>
struct BasicCodeReference {
    Byte* bytes;
    bool is_range;

    std::uint16_t word(int i) const { return get_u16(bytes + 2 * i); }
};

using CodeReference = BasicCodeReference<std::uint8_t>;
using ConstCodeReference = BasicCodeReference<const std::uint8_t>;

// Hands each reference in code[0, len) to visit(BasicCodeReference<Byte>),
// in code order. A template, so that the recalculation's dependency scan
// gets the walk and its visitor inlined.
template <class Byte, class Visit>
inline void code_references_visit(Byte* code, std::size_t len, Visit&& visit) {
    static_assert(std::is_same_v<std::remove_const_t<Byte>, std::uint8_t>, "formula code is bytes");
    for (std::size_t pos = 0; pos < len;) {
        const std::optional<std::size_t> n = instruction_length(code, len, pos);
        if (!n) return;
        const OpShape shape = opcode_info(code[pos]).shape;
        if (shape == OpShape::Cell || shape == OpShape::Range)
            visit(BasicCodeReference<Byte>{code + pos + 1, shape == OpShape::Range});
        pos += *n;
    }
}

}  // namespace zel
