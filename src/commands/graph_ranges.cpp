#include "commands/graph_ranges.h"

#include <algorithm>

#include "files/byte_stream.h"

namespace zel {

namespace {

constexpr std::size_t kType = 104, kGrid = 105, kColour = 106, kFormats = 107;
constexpr std::size_t kXMode = 119, kYMode = 136, kXFormat = 433, kYFormat = 434, kSkip = 435;
constexpr std::uint8_t kLine = 4, kBothLinesAndSymbols = 3;

void visit_corner(std::uint8_t* p, FunctionRef<void(std::uint16_t&, std::uint16_t&)> visit) {
    std::uint16_t col = get_u16(p), row = get_u16(p + 2);
    if (col == kUnset) return;
    const std::uint16_t c0 = col, r0 = row;
    visit(col, row);
    if (col != c0) put_u16(p, col);
    if (row != r0) put_u16(p + 2, row);
}

}  // namespace

void graph_block_ranges_visit(std::uint8_t* bytes, FunctionRef<void(std::uint16_t&, std::uint16_t&)> visit) {
    for (std::size_t i = 0; i < kGraphRangeCount; ++i) {
        visit_corner(bytes + 8 * i, visit);
        visit_corner(bytes + 8 * i + 4, visit);
    }
}

void graph_ranges_visit(GraphBlock& current, NameList& named_graphs,
                        FunctionRef<void(std::uint16_t&, std::uint16_t&)> visit) {
    graph_block_ranges_visit(current.data(), visit);
    if (named_graphs.payload_size() < kGraphBlockSize) return;
    for (NameList::Node n = named_graphs.first(); n != NameList::kNone; n = named_graphs.next(n))
        graph_block_ranges_visit(named_graphs.payload(n), visit);
}

void graph_block_reset(GraphBlock& b) {
    std::uint8_t placements[6];
    std::copy_n(b.begin() + kGraphLabelPlacementOffset, 6, placements);
    b.fill(0);
    for (std::size_t i = 0; i < kGraphRangeCount; ++i) {
        put_u16(b.data() + 8 * i, kUnset);
        put_u16(b.data() + 8 * i + 4, kUnset);
    }
    b[kType] = kLine;
    b[kGrid] = 0;
    b[kColour] = 0;
    std::fill_n(b.begin() + kFormats, 6, kBothLinesAndSymbols);
    std::copy_n(placements, 6, b.begin() + kGraphLabelPlacementOffset);
    b[kXMode] = 0;
    b[kYMode] = 0;
    // The limits (0.0), the titles and the legends stay all zero bytes.
    b[kXFormat] = fmt::kGeneral;
    b[kYFormat] = fmt::kGeneral;
    put_u16(b.data() + kSkip, 1);
}

}  // namespace zel
