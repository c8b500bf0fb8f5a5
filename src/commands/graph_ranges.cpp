/*
 * Walks the cell ranges held in graph settings blocks and puts such a block back to its reset
 * values. The visitor gets pointers into the live blocks, so what it writes changes the graphs
 * directly.
 */
#include "commands/graph_ranges.h"

#include <algorithm>

#include "base/byte_order.h"
#include "sheet/graph_block.h"

namespace zel {

namespace {

using namespace graph_block;
constexpr std::uint8_t kBothLinesAndSymbols = kLinesBit | kSymbolsBit;

}  // namespace

void graph_ranges_visit(GraphBlock& current, NameList& named_graphs, FunctionRef<void(std::uint8_t* range)> visit) {
    const auto block = [&](std::uint8_t* b) {
        for (std::size_t i = 0; i < kGraphRangeCount; ++i) visit(b + 8 * i);
    };
    block(current.data());
    // Payloads smaller than a whole block are not walked, as reading thirteen ranges from them
    // could run past their end.
    if (named_graphs.payload_size() < kGraphBlockSize) return;
    for (NameList::Node n = named_graphs.first(); n != NameList::kNone; n = named_graphs.next(n))
        block(named_graphs.payload(n));
}

void graph_block_reset(GraphBlock& b) {
    // Set aside because the fill below wipes the whole block, placements included.
    std::uint8_t placements[6];
    std::copy_n(b.begin() + kPlacements, 6, placements);
    b.fill(0);
    for (std::size_t i = 0; i < kGraphRangeCount; ++i) {
        // Only the two column words mark a range as unset; its row words stay 0.
        put_u16(b.data() + 8 * i, kUnset);
        put_u16(b.data() + 8 * i + 4, kUnset);
    }
    b[kType] = graph_block::kLine;
    b[kGrid] = 0;
    b[kColour] = 0;
    std::fill_n(b.begin() + kFormats, 6, kBothLinesAndSymbols);
    std::copy_n(placements, 6, b.begin() + kPlacements);
    b[kXMode] = 0;
    b[kYMode] = 0;
    // The limits (0.0), the titles and the legends stay all zero bytes.
    b[kXFormat] = fmt::kGeneral;
    b[kYFormat] = fmt::kGeneral;
    put_u16(b.data() + kSkip, 1);
}

}  // namespace zel
