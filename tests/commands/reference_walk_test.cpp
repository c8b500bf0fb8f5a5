/*
 * Checks for_each_reference, which passes the stored cell corners of a worksheet to a callback and
 * writes back what the callback changes. It goes through formulas, range names, graphs, settings
 * and, when given one, the running macro's cell, in that order. Formula corners are words relative
 * to the formula's own cell, while the other holders keep plain zero-based numbers. The last test
 * covers the defaults that graph_block_reset puts into a graph block.
 */
#include "commands/reference_walk.h"

#include <gtest/gtest.h>

#include "command_sheet.h"
#include "commands/graph_ranges.h"
#include "files/byte_stream.h"
#include "formula/opcode_table.h"
#include "formula/reference_word.h"

namespace zel::testing {
namespace {

TEST(ReferenceWalk, VisitsEveryHolderInOrderAndSkipsUnsetCorners) {
    CommandSheet s;
    s.enter("B1", "+C1+@SUM(D1..E2)");
    s.name("N", "F1..F2");
    WorksheetSettings& set = s.sheet.settings;
    put_u16(set.current_graph.data() + 8, 6);  // A range: G1..(unset)
    put_u16(set.current_graph.data() + 10, 0);
    const NameList::Node g = s.sheet.named_graphs.add("G");
    std::uint8_t* block = s.sheet.named_graphs.payload(g);
    // Each graph range takes eight bytes, and a corner counts as unset by its column word alone,
    // so the row words need no marking.
    for (std::size_t i = 0; i < kGraphRangeCount; ++i) {
        put_u16(block + 8 * i, kUnset);
        put_u16(block + 8 * i + 4, kUnset);
    }
    put_u16(block + 0, 7);  // X range H1..H2
    put_u16(block + 2, 0);
    put_u16(block + 4, 7);
    put_u16(block + 6, 1);
    set.table.input2 = range_at("I1");
    set.distribution.bins = range_at("J1..J3");
    s.macro_running = true;
    s.macro_cell = cell_at("K1");

    std::vector<std::string> seen;
    for_each_reference(s.sheet, &s.macro_cell, [&](ReferenceCorner& c) {
        // Resolving against the origin turns a formula's relative words into an address, so all
        // holders can be compared in one form.
        const CellAddr a = resolve_cell(c.col, c.row, c.origin);
        seen.push_back(std::to_string(static_cast<int>(c.holder)) + ":" + address_text(a));
    });
    // The number is the holder: 0 formulas, 1 names, 2 graphs with the current one before the
    // named, 3 settings, 4 the macro cell. I1 comes twice because a one-cell range still has two
    // corners.
    EXPECT_EQ(seen, (std::vector<std::string>{"0:C1", "0:D1", "0:E2", "1:F1", "1:F2", "2:G1", "2:H1", "2:H2",
                                              "3:I1", "3:I1", "3:J1", "3:J3", "4:K1"}));
}

TEST(ReferenceWalk, RewritesGoBackWhereTheyCameFrom) {
    CommandSheet s;
    s.enter("A1", "+B1");
    s.name("N", "C1..C2");
    s.sheet.settings.fill.range = range_at("D1..D2");
    for_each_reference(s.sheet, nullptr, [](ReferenceCorner& c) {
        if (c.holder == ReferenceHolder::Formula) {
            // Row index 4 is row 5, so +B1 becomes +B5. The word must be built from the origin,
            // since adding to a relative word as below would not respect its encoding.
            c.row = typed_word(4, c.origin.row, false);
        } else {
            c.row = static_cast<std::uint16_t>(c.row + 10);
        }
    });
    EXPECT_EQ(s.contents("A1"), "+B5");
    EXPECT_EQ(s.named("N"), range_at("C11..C12"));
    EXPECT_EQ(s.sheet.settings.fill.range, range_at("D11..D12"));
}

TEST(ReferenceWalk, DamagedCodeStopsTheWalkInsideTheRecord) {
    CommandSheet s;
    // A cell reference whose operand bytes run past the code's end.
    const std::uint8_t code[] = {op::Cell, 0x01, 0x00};
    // The opcode is followed by two bytes only, fewer than a cell operand needs. The walk must
    // stop before calling the callback with a half-read corner.
    s.cells().store_formula(cell_at("A1"), code, sizeof code);
    int visits = 0;
    for_each_reference(s.sheet, nullptr, [&](ReferenceCorner&) { ++visits; });
    EXPECT_EQ(visits, 0);
}

TEST(GraphBlock, ResetKeepsTheLabelPlacements) {
    GraphBlock b{};
    // Filling the block with 0x55 first shows which bytes the reset leaves alone: 113 and 118
    // still hold it afterwards.
    b.fill(0x55);
    graph_block_reset(b);
    EXPECT_EQ(get_u16(b.data()), kUnset);
    EXPECT_EQ(get_u16(b.data() + 100), kUnset);
    EXPECT_EQ(b[104], 4);
    EXPECT_EQ(b[107], 3);
    EXPECT_EQ(b[113], 0x55);
    EXPECT_EQ(b[118], 0x55);
    EXPECT_EQ(b[153], 0);
    EXPECT_EQ(b[433], fmt::kGeneral);
    EXPECT_EQ(get_u16(b.data() + 435), 1);
}

}  // namespace
}  // namespace zel::testing
