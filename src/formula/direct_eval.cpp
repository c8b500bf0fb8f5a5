/*
 * Builds the table through which direct_value reaches the evaluation of each common formula shape,
 * indexed by the shape's tag. A lone cell, a range sum and five operand pairings with four
 * operators each have an entry. Tags below CellOnly stay null, so a code must carry one of the
 * direct tags before it is looked up.
 */
#include "formula/direct_eval.h"

namespace zel {

namespace direct {

std::uint64_t range_sum(const std::uint8_t* p, const CellStore& cells, CellAddr origin) {
    const std::uint16_t c1 = get_u16(p + 1), c2 = get_u16(p + 5);
    if (c1 == kDeletedWord || c2 == kDeletedWord) return kErrBits;
    StoredSum sum;
    cells.range_values(resolve_range(c1, get_u16(p + 3), c2, get_u16(p + 7), origin),
                       [&](std::uint64_t bits) { sum.add_bits(bits); });
    return sum.value().to_bits();
}

namespace {

std::uint64_t cell_only(const std::uint8_t* code, const CellStore& cells, CellAddr cell) {
    return WorkingValue::from_bits(operand<Operand::Cell>(code, cells, cell)).to_bits();
}

constexpr std::array<DirectPath, code_tag::Last + 1> make_paths() {
    constexpr Operand C = Operand::Cell, I = Operand::Integer, N = Operand::Number;
    std::array<DirectPath, code_tag::Last + 1> t{};
    t[code_tag::CellOnly] = cell_only;
    // The offset from base is the template's operator number, so a shape's four tags must be
    // consecutive in the order + - * /: base + 2 multiplies.
    const auto four = [&]<Operand L, Operand R>(std::uint8_t base) {
        t[base + 0] = binary<L, R, 0>;
        t[base + 1] = binary<L, R, 1>;
        t[base + 2] = binary<L, R, 2>;
        t[base + 3] = binary<L, R, 3>;
    };
    four.template operator()<C, I>(code_tag::CellInteger);
    four.template operator()<I, C>(code_tag::IntegerCell);
    four.template operator()<C, N>(code_tag::CellNumber);
    four.template operator()<N, C>(code_tag::NumberCell);
    four.template operator()<C, C>(code_tag::CellCell);
    t[code_tag::SumOfRange] = range_sum;
    return t;
}

}  // namespace

}  // namespace direct

const std::array<DirectPath, code_tag::Last + 1> kDirectPaths = direct::make_paths();

}  // namespace zel
