#pragma once
// The direct paths: formulas of the common shapes that the formula check
// names (formula/code_check.h) worked out without the loop and the stack.
// Each gives the bit pattern of the double the recalculation stores, the
// very bits the loop would leave: operands are read as the loop reads them
// (a reference to deleted cells is ERR), and the arithmetic is the working
// arithmetic, with the processor's addition where the sum is exact (see
// stored_sum in sheet/number.h).
#include <array>
#include <bit>
#include <cstdint>

#include "base/byte_order.h"
#include "formula/code_check.h"
#include "formula/reference_word.h"
#include "sheet/cell_store.h"
#include "sheet/number.h"

namespace zel {

namespace direct {

enum class Operand : std::uint8_t { Cell, Integer, Number };

// The bytes an operand takes, opcode included.
constexpr std::size_t operand_size(Operand k) {
    return k == Operand::Cell ? 5 : k == Operand::Integer ? 3 : 9;
}

// The value of the operand whose opcode is at p, as a stored double's bits.
template <Operand K>
[[gnu::always_inline]] inline std::uint64_t operand(const std::uint8_t* p, const CellStore& cells, CellAddr origin) {
    if constexpr (K == Operand::Cell) {
        const std::uint16_t c = get_u16(p + 1);
        if (c == kDeletedWord) return kErrBits;
        return cells.value_bits(resolve_cell(c, get_u16(p + 3), origin));
    } else if constexpr (K == Operand::Integer) {
        return std::bit_cast<std::uint64_t>(static_cast<double>(get_i16(p + 1)));
    } else {
        return get_u64(p + 1);
    }
}

// `a op b` (op 0..3: + - * /) as the working arithmetic gives it; an
// integer operand is a plain double already, so only the others are
// tested for one.
template <Operand L, Operand R, int Op>
[[gnu::always_inline]] inline std::uint64_t apply(std::uint64_t a, std::uint64_t b) {
    if constexpr (Op <= 1) {
        double x, y, s;
        const bool plain_x = L == Operand::Integer ? (x = std::bit_cast<double>(a), true) : detail::plain_double(a, &x);
        const bool plain_y = R == Operand::Integer ? (y = std::bit_cast<double>(b), true) : detail::plain_double(b, &y);
        if (plain_x && plain_y && detail::exact_double_sum(x, Op == 0 ? y : -y, &s)) return std::bit_cast<std::uint64_t>(s);
        const WorkingValue l = WorkingValue::from_bits(a), r = WorkingValue::from_bits(b);
        return (Op == 0 ? wv_add(l, r) : wv_sub(l, r)).to_bits();
    } else if constexpr (Op == 2) {
        return wv_mul(WorkingValue::from_bits(a), WorkingValue::from_bits(b)).to_bits();
    } else {
        return wv_div(WorkingValue::from_bits(a), WorkingValue::from_bits(b)).to_bits();
    }
}

template <Operand L, Operand R, int Op>
std::uint64_t binary(const std::uint8_t* code, const CellStore& cells, CellAddr cell) {
    return apply<L, R, Op>(operand<L>(code, cells, cell), operand<R>(code + operand_size(L), cells, cell));
}

// @SUM of the range reference whose opcode is at p: the cells of the range
// column by column, a reference to deleted cells ERR.
std::uint64_t range_sum(const std::uint8_t* p, const CellStore& cells, CellAddr origin);

}  // namespace direct

// A direct path: the stored value, as a double's bits, of `code` in the
// formula held in `cell`.
using DirectPath = std::uint64_t (*)(const std::uint8_t* code, const CellStore& cells, CellAddr cell);

// The direct path of each shape's tag (code_tag::CellOnly and up; null for
// the tags below them).
extern const std::array<DirectPath, code_tag::Last + 1> kDirectPaths;

inline std::uint64_t direct_value(std::uint8_t tag, const std::uint8_t* code, const CellStore& cells, CellAddr cell) {
    return kDirectPaths[tag](code, cells, cell);
}

}  // namespace zel
