#pragma once
// Reference words: how formula code names a cell. A cell reference, or a
// corner of a range, is a column word and a row word. Bit 15 clear: the
// absolute column (0..255) or row (0..2047). Bit 15 set: an offset from
// the cell that holds the formula, added to its column modulo 256 or to
// its row modulo 2048, so a relative reference wraps round the worksheet's
// edge. A column word of 65535 marks a reference whose cells were deleted.
#include <cstdint>

#include "base/byte_order.h"
#include "sheet/cell_types.h"
#include "sheet/range_ops.h"

namespace zel {

inline constexpr std::uint16_t kRelativeBit = 0x8000;
inline constexpr std::uint16_t kDeletedWord = 0xFFFF;

constexpr bool is_relative(std::uint16_t w) { return (w & kRelativeBit) != 0; }

// The word for a typed address: absolute, or the offset modulo 16384.
constexpr std::uint16_t typed_word(int target, int current, bool absolute) {
    if (absolute) return static_cast<std::uint16_t>(target);
    return static_cast<std::uint16_t>(kRelativeBit | ((target - current) & 0x3FFF));
}
// The relative words a range name gives: offsets modulo 256 (columns) and 2048 (rows).
constexpr std::uint16_t name_column_word(int target, int current) {
    return static_cast<std::uint16_t>(kRelativeBit | ((target - current) & 0xFF));
}
constexpr std::uint16_t name_row_word(int target, int current) {
    return static_cast<std::uint16_t>(kRelativeBit | ((target - current) & 0x7FF));
}

// The column or row a word stands for, seen from the formula's cell. An
// absolute word is used as it is (a damaged one may lie outside the
// worksheet; it then reads as a cell outside the table).
constexpr std::uint16_t resolve_column(std::uint16_t w, std::uint16_t origin_col) {
    return is_relative(w) ? static_cast<std::uint16_t>((w + origin_col) & 0xFF) : w;
}
constexpr std::uint16_t resolve_row(std::uint16_t w, std::uint16_t origin_row) {
    return is_relative(w) ? static_cast<std::uint16_t>((w + origin_row) & 0x7FF) : w;
}
constexpr CellAddr resolve_cell(std::uint16_t col_word, std::uint16_t row_word, CellAddr origin) {
    return CellAddr{resolve_column(col_word, origin.col), resolve_row(row_word, origin.row)};
}

// The cells of a range reference, corners put in order. As the number
// stack resolves a range taken off it: every word is kept modulo 256
// (columns) or 2048 (rows), relative or not. The caller tests for deleted
// words (the first or third word 65535) first.
constexpr Range resolve_range(std::uint16_t c1w, std::uint16_t r1w, std::uint16_t c2w, std::uint16_t r2w,
                              CellAddr origin) {
    auto col = [&](std::uint16_t w) {
        return static_cast<std::uint16_t>((w + (is_relative(w) ? origin.col : 0)) % kColumns);
    };
    auto row = [&](std::uint16_t w) {
        return static_cast<std::uint16_t>((w + (is_relative(w) ? origin.row : 0)) % kRows);
    };
    return ordered(Range{col(c1w), row(r1w), col(c2w), row(r2w)});
}

}  // namespace zel
