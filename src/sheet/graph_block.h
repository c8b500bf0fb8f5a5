#pragma once
// The layout of a graph settings block (437 bytes, stored unchanged in the
// worksheet file) and typed access to its fields. Multi-byte fields are
// little-endian; a range is four 16-bit words (start column, start row,
// end column, end row) and is unset when either column word is 0xFFFF;
// texts are NUL-terminated within their field.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/byte_order.h"
#include "sheet/cell_types.h"
#include "sheet/worksheet_settings.h"

namespace zel::graph_block {

// Range slots: X, A..F, then the data-label ranges of A..F.
inline constexpr int kXRange = 0;
inline constexpr int kDataRange = 1;    // + series 0..5
inline constexpr int kLabelRange = 7;   // + series 0..5
inline constexpr int kRangeSlots = 13;
inline constexpr int kSeries = 6;

inline constexpr std::size_t kType = 104;
inline constexpr std::size_t kGrid = 105;         // bit 0 horizontal, bit 1 vertical
inline constexpr std::size_t kColour = 106;       // 0x00 B&W, 0xFF Color
inline constexpr std::size_t kFormats = 107;      // six bytes: bit 0 lines, bit 1 symbols
inline constexpr std::size_t kPlacements = 113;   // six bytes: data-label placements
inline constexpr std::size_t kXMode = 119;        // 0x00 automatic, 0xFF manual
inline constexpr std::size_t kXLower = 120;
inline constexpr std::size_t kXUpper = 128;
inline constexpr std::size_t kYMode = 136;
inline constexpr std::size_t kYLower = 137;
inline constexpr std::size_t kYUpper = 145;
inline constexpr std::size_t kTitleFirst = 153;
inline constexpr std::size_t kTitleSecond = 193;
inline constexpr std::size_t kTitleX = 233;
inline constexpr std::size_t kTitleY = 273;
inline constexpr std::size_t kTitleSize = 40;
inline constexpr std::size_t kLegends = 313;      // six fields
inline constexpr std::size_t kLegendSize = 20;
inline constexpr std::size_t kXFormat = 433;
inline constexpr std::size_t kYFormat = 434;
inline constexpr std::size_t kSkip = 435;         // 16-bit, 1..2048

enum Type : std::uint8_t { kXY = 0, kBar = 1, kPie = 2, kLine = 4, kStackedBar = 5 };
inline constexpr std::uint8_t kManual = 0xFF;
inline constexpr std::uint8_t kColourOn = 0xFF;
inline constexpr std::uint8_t kLinesBit = 1, kSymbolsBit = 2;
inline constexpr std::uint8_t kGridHorizontal = 1, kGridVertical = 2;

inline std::uint8_t* slot(GraphBlock& b, int s) { return b.data() + 8 * s; }
inline const std::uint8_t* slot(const GraphBlock& b, int s) { return b.data() + 8 * s; }

// The range of a slot as stored (unset or not).
inline Range stored_range(const GraphBlock& b, int s) {
    const std::uint8_t* p = slot(b, s);
    return Range{get_u16(p), get_u16(p + 2), get_u16(p + 4), get_u16(p + 6)};
}

// The cells of a slot when it is set and names cells of the worksheet in
// order; nothing otherwise (a damaged block from a file draws nothing).
inline std::optional<Range> cells_of(const GraphBlock& b, int s) {
    const Range r = stored_range(b, s);
    if (r.c1 == kUnset || r.c2 == kUnset) return std::nullopt;
    if (r.c1 > r.c2 || r.r1 > r.r2 || r.c2 >= kColumns || r.r2 >= kRows) return std::nullopt;
    return r;
}

inline bool is_set(const GraphBlock& b, int s) {
    const Range r = stored_range(b, s);
    return r.c1 != kUnset && r.c2 != kUnset;
}

inline void set_range(GraphBlock& b, int s, const Range& r) {
    std::uint8_t* p = slot(b, s);
    put_u16(p, r.c1);
    put_u16(p + 2, r.r1);
    put_u16(p + 4, r.c2);
    put_u16(p + 6, r.r2);
}

// Cancelling keeps the row words.
inline void unset_range(GraphBlock& b, int s) {
    put_u16(slot(b, s), kUnset);
    put_u16(slot(b, s) + 4, kUnset);
}

inline double number(const GraphBlock& b, std::size_t at) { return get_f64(b.data() + at); }
inline void set_number(GraphBlock& b, std::size_t at, double v) { put_f64(b.data() + at, v); }

// A text field up to its NUL (or its end, should a file leave none).
inline std::string text(const GraphBlock& b, std::size_t at, std::size_t size) {
    std::string s;
    for (std::size_t i = 0; i < size && b[at + i] != 0; ++i) s.push_back(static_cast<char>(b[at + i]));
    return s;
}

inline std::size_t legend(int series) { return kLegends + kLegendSize * static_cast<std::size_t>(series); }

inline int skip_factor(const GraphBlock& b) {
    const int k = get_u16(b.data() + kSkip);
    return k < 1 ? 1 : k;
}

}  // namespace zel::graph_block
