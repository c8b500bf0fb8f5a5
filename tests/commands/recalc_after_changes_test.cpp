// Every kind of change that can leave the recalculation's evaluation order
// behind (entry, erase, copy, move, insert, delete, sort, retrieve,
// combine), made after a recalculation has built that order and followed
// by another recalculation, leaves the very values that the worksheet gets
// when it is saved, retrieved afresh and recalculated there. The worksheets
// are free of cycles and recalculated in natural order, so their values
// depend on nothing but their cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "command_sheet.h"
#include "commands/copy_move.h"
#include "commands/insert_delete.h"
#include "data/row_sort.h"
#include "files/byte_stream.h"
#include "files/worksheet_read.h"
#include "files/worksheet_write.h"

namespace zel::testing {
namespace {

std::vector<std::uint8_t> saved(const Worksheet& w) {
    VectorSink out;
    write_worksheet(out, w, whole_worksheet(w.cells), true);
    return out.bytes;
}

// Every cell of the table: its kind, format and value bits.
struct CellState {
    CellKind kind;
    std::uint8_t format;
    std::uint64_t bits;
    friend bool operator==(const CellState&, const CellState&) = default;
};

// Every cell of `cols` x `rows` (outside the table: empty).
std::vector<CellState> cells_of(const CellStore& cells, int cols, int rows) {
    std::vector<CellState> out;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            const CellAddr a{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)};
            const CellView v = cells.lookup(a);
            std::uint64_t bits = 0;
            if (v.kind() == CellKind::Formula) bits = std::bit_cast<std::uint64_t>(v.formula().value());
            if (v.kind() == CellKind::Number) bits = std::bit_cast<std::uint64_t>(v.number());
            if (v.kind() == CellKind::Integer) bits = static_cast<std::uint16_t>(v.integer());
            out.push_back({v.kind(), v.format(), bits});
        }
    return out;
}

struct ChangedSheet : CommandSheet {
    // Chains down and across, references up and down, sums over blocks,
    // numbers and labels among them.
    void build() {
        enter("A1", "1");
        for (int r = 2; r <= 40; ++r) enter("A" + std::to_string(r), "+A" + std::to_string(r - 1) + "+1");
        for (int r = 1; r <= 39; ++r) enter("B" + std::to_string(r), "+A" + std::to_string(r + 1) + "*0.5");
        enter("C1", "@SUM(A1..B40)");
        enter("C2", "@AVG(A1..A10)-$C$1/7");
        for (char c = 'D'; c <= 'H'; ++c) enter(std::string(1, c) + "1", "+" + std::string(1, c - 1) + "1+$A$3");
        enter("D5", "'label");
        enter("D6", "2.75");
        enter("E6", "+D6*D5+@MAX(A1..A40)");
        enter("F10", "@IF(A7>3,B8,@NA)+@COUNT(D1..D9)");
        recalc.run();  // the evaluation order is made here
    }

    // After the change: recalculated, then compared with the worksheet
    // saved, retrieved afresh and recalculated.
    void check(const std::string& what) {
        recalc.run();
        ASSERT_FALSE(recalc.circ_indicator()) << what << ": a cycle makes the values depend on the order";
        const std::vector<std::uint8_t> bytes = saved(sheet);
        Worksheet fresh(1u << 22);
        NumberStack fresh_stack;
        Recalc fresh_recalc(fresh.cells, fresh_stack, fresh.settings);
        MemorySource in(bytes);
        read_worksheet(in, ReadTarget{fresh, fresh_stack, 80, 25});
        fresh_recalc.run();
        // The live table never shrinks; the retrieved one is as large as
        // the cells the file holds.
        const int cols = std::max(sheet.cells.columns(), fresh.cells.columns());
        const int rows = std::max(sheet.cells.rows(), fresh.cells.rows());
        const std::vector<CellState> here = cells_of(sheet.cells, cols, rows), there = cells_of(fresh.cells, cols, rows);
        for (std::size_t i = 0; i < here.size(); ++i) {
            const CellAddr a{static_cast<std::uint16_t>(i / rows), static_cast<std::uint16_t>(i % rows)};
            ASSERT_TRUE(here[i] == there[i]) << what << ": " << address_text(a) << " holds kind "
                                            << static_cast<int>(here[i].kind) << " value bits " << std::hex
                                            << here[i].bits << ", retrieved afresh kind "
                                            << static_cast<int>(there[i].kind) << " bits " << there[i].bits;
        }
    }

    // The bytes of a small worksheet for Retrieve and Combine.
    std::vector<std::uint8_t> other_file() {
        CommandSheet other;
        other.enter("A1", "10");
        other.enter("A2", "+A1*3");
        other.enter("B2", "+A2+A1+B1");
        other.enter("B1", "@SUM(A1..A2)");
        other.recalc.run();
        return saved(other.sheet);
    }
};

TEST(RecalcAfterChanges, EveryKindOfChangeLeavesWhatAFreshRetrieveGives) {
    const struct {
        const char* what;
        std::function<void(ChangedSheet&)> change;
    } changes[] = {
        {"a number entered where the chain starts", [](auto& t) { t.enter("A1", "100"); }},
        {"a formula entered over a number", [](auto& t) { t.enter("D6", "+H1/2"); }},
        {"a formula entered over a formula", [](auto& t) { t.enter("A20", "+B10-1"); }},
        {"a formula in a new cell", [](auto& t) { t.enter("K50", "+A40+C1"); }},
        {"a range erased", [](auto& t) { range_erase(t.edit, range_at("A5..B8")); }},
        {"the worksheet erased and filled again",
         [](auto& t) {
             t.sheet.cells.reset();
             t.sheet.range_names.forget();
             t.enter("B2", "+A2*2");
             t.enter("A2", "21");
         }},
        {"a block copied", [](auto& t) { copy_block(t.edit, range_at("A1..B20"), range_at("J5"), false); }},
        {"a formula copied over a block", [](auto& t) { copy_block(t.edit, range_at("A2"), range_at("L1..M30"), false); }},
        {"values copied", [](auto& t) { copy_block(t.edit, range_at("A1..C9"), range_at("A30"), true); }},
        {"a block moved", [](auto& t) { move_block(t.edit, range_at("A25..B35"), cell_at("J25"), true); }},
        {"rows inserted", [](auto& t) { insert_lines(t.edit, Axis::Rows, 4, 6); }},
        {"a column inserted", [](auto& t) { insert_lines(t.edit, Axis::Columns, 1, 1); }},
        {"rows deleted", [](auto& t) { delete_lines(t.edit, Axis::Rows, 2, 3); }},
        {"a column deleted", [](auto& t) { delete_lines(t.edit, Axis::Columns, 0, 0); }},
        {"rows sorted",
         [](auto& t) {
             t.sheet.cells.recalc_flags().order_stale = true;
             t.sheet.cells.recalc_flags().changed = true;
             sort_rows(t.sheet.cells, 0, 1, 0, 39, SortKey{1, false}, std::nullopt);
         }},
        {"a file retrieved",
         [](auto& t) {
             const auto bytes = t.other_file();
             t.sheet.cells.reset();
             t.sheet.range_names.forget();
             MemorySource in(bytes);
             read_worksheet(in, ReadTarget{t.sheet, t.stack, 80, 25});
         }},
        {"a file combined",
         [](auto& t) {
             const auto bytes = t.other_file();
             MemorySource in(bytes);
             combine_worksheet(in, ReadTarget{t.sheet, t.stack, 80, 25}, cell_at("A3"), std::nullopt, CombineKind::Copy);
         }},
        {"a file combined by adding",
         [](auto& t) {
             const auto bytes = t.other_file();
             MemorySource in(bytes);
             combine_worksheet(in, ReadTarget{t.sheet, t.stack, 80, 25}, cell_at("D5"), std::nullopt, CombineKind::Add);
         }},
    };
    for (const auto& c : changes) {
        ChangedSheet t;
        t.build();
        c.change(t);
        t.check(c.what);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace zel::testing
