/*
 * Checks the CellStore, which keeps a table of 4-byte cell entries at one end of an arena and the
 * contents of numbers, labels and formulas in blocks at the other. Storing first widens the table,
 * columns before rows, and then takes a block, so either step can run out of memory. Formula
 * records also form a doubly linked list whose links are packed cell addresses, so moves, swaps
 * and clears have to relink it. The tests compare memory_available before and after to pin costs,
 * and use list_of to verify the list.
 */
#include "sheet/cell_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "base/restart.h"
#include "support/raised.h"

namespace zel {
namespace {

using testing::error_of;

// Both numbers count from zero, so at(255, 2047) is the last cell, IV2048.
constexpr CellAddr at(int col, int row) {
    return CellAddr{static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)};
}

// The error number an action raises, or -2 when it raises none.

constexpr int kMemoryFull = static_cast<int>(Error::MemoryFull);
constexpr int kWorksheetFull = static_cast<int>(Error::WorksheetFull);
constexpr int kProtected = static_cast<int>(Error::ProtectedCell);

// The formula list from head to tail, checking the back links on the way.
std::vector<CellAddr> list_of(const CellStore& s) {
    std::vector<CellAddr> out;
    // Starting with no link means the head record must have an empty back link.
    FormulaLink prev = kNoLink;
    for (FormulaLink l = s.formula_list().head; l != kNoLink;) {
        const FormulaRecord r = s.formula_at(l);
        EXPECT_TRUE(r.valid());
        // A broken record or a list that loops would keep the walk going forever, so it gives up
        // here.
        if (!r.valid() || out.size() > 100000) break;
        EXPECT_EQ(r.prev(), prev) << address_text(r.address());
        EXPECT_EQ(r.link(), l);
        out.push_back(r.address());
        prev = l;
        l = r.next();
    }
    // The tail must name the last record visited, or no link when the list is empty.
    EXPECT_EQ(s.formula_list().tail, prev);
    return out;
}

// With the 20-byte record header these make a block of 30 bytes, the cost the formula tests count
// on.
const std::uint8_t kCode[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 3};  // ten code bytes

// A full table of 256 x 2048 entries takes 2 MiB, so half of this remains for contents even at the
// largest size.
constexpr std::uint32_t kArenaBytes = 4u << 20;

struct Store : ::testing::Test {
    CellStore s{kArenaBytes};
    // This counts the gap only. Freeing a block in the middle of the heap leaves it unchanged.
    std::uint32_t avail() const { return s.memory_available(); }
};

TEST_F(Store, FreshStoreIsOneEmptyCell) {
    EXPECT_EQ(s.columns(), 1);
    EXPECT_EQ(s.rows(), 1);
    EXPECT_EQ(avail(), kArenaBytes - 4);
    const CellView a1 = s.lookup(at(0, 0));
    EXPECT_FALSE(a1.outside());
    EXPECT_TRUE(a1.empty());
    EXPECT_TRUE(s.formula_list().empty());
}

TEST(CellStoreGrowth, NumberInIV2048CostsColumnsThenRows) {
    CellStore s(4u << 20);
    const std::uint32_t before = s.memory_available();
    // 255 new columns of one row at 4 bytes each make 1020.
    s.make_addressable(at(255, 0));
    EXPECT_EQ(before - s.memory_available(), 1020u);
    // 2047 new rows across 256 columns at 4 bytes each make 2096128. The integer itself sits in
    // the table entry and adds nothing.
    s.store_integer(at(255, 2047), 7);
    EXPECT_EQ(before - s.memory_available(), 1020u + 2096128u);
    EXPECT_EQ(s.columns(), 256);
    EXPECT_EQ(s.rows(), 2048);
    EXPECT_EQ(s.lookup(at(255, 2047)).integer(), 7);
}

TEST(CellStoreGrowth, RowStepFailingLeavesTheColumns) {
    // The gap after the columns are added is exactly the rows' cost, so the
    // row step fails: a gap equal to the cost is not enough.
    CellStore s(4 + 1020 + 2096128);
    EXPECT_EQ(error_of([&] { s.store_integer(at(255, 2047), 1); }), kMemoryFull);
    // The two steps are not undone together: the wider table stays after the store has failed.
    EXPECT_EQ(s.columns(), 256);
    EXPECT_EQ(s.rows(), 1);
    EXPECT_EQ(s.memory_available(), 2096128u);

    // One byte more lets the row step pass and leaves a gap of exactly 1.
    CellStore roomier(4 + 1020 + 2096128 + 1);
    EXPECT_EQ(error_of([&] { roomier.store_integer(at(255, 2047), 1); }), -2);
    EXPECT_EQ(roomier.memory_available(), 1u);
}

TEST(CellStoreGrowth, ColumnStepMemoryFullChangesNothing) {
    CellStore s(4 + 8);  // gap 8; 2 more columns cost 8
    EXPECT_EQ(error_of([&] { s.make_addressable(at(2, 0)); }), kMemoryFull);
    EXPECT_EQ(s.columns(), 1);
    s.make_addressable(at(1, 0));  // 4 < 8
    EXPECT_EQ(s.columns(), 2);
    EXPECT_EQ(s.memory_available(), 4u);
}

TEST_F(Store, BeyondIVOr2048IsWorksheetFull) {
    // Column 255 and row 2047 are the last ones. Column 256 is refused before anything grows.
    EXPECT_EQ(error_of([&] { s.store_integer(at(256, 0), 1); }), kWorksheetFull);
    EXPECT_EQ(s.columns(), 1);
    EXPECT_EQ(error_of([&] { s.store_integer(at(3, 2048), 1); }), kWorksheetFull);
    EXPECT_EQ(s.columns(), 4);  // the column step stays
    EXPECT_EQ(s.rows(), 1);
}

TEST_F(Store, WideningKeepsEveryCellInPlace) {
    s.store_integer(at(0, 0), 1);
    s.store_label(at(1, 2), "'B3");
    s.store_double(at(0, 3), 2.5);
    // A format with no contents must survive the widening as well.
    s.entry(at(1, 1)).set_format(0x02);
    s.make_addressable(at(9, 5));
    EXPECT_EQ(s.lookup(at(0, 0)).integer(), 1);
    EXPECT_EQ(s.lookup(at(1, 2)).label(), "'B3");
    EXPECT_EQ(s.lookup(at(0, 3)).number(), 2.5);
    EXPECT_EQ(s.lookup(at(1, 1)).format(), 0x02);
    // Adding columns shifts where each row's entries lie. Counting the used cells shows that no
    // stale copy was left in the new space: three with contents and one blank with a format.
    int nonempty = 0;
    s.range_for_each(Range{0, 0, 9, 5}, WalkOrder::ByRow, [&](CellAddr, const CellView& v) {
        nonempty += !v.empty();
    });
    EXPECT_EQ(nonempty, 4);
}

// What each kind of contents costs in the accounting.
TEST_F(Store, ContentsCostWhatTheirKindGives) {
    struct Case {
        const char* what;
        std::function<void(CellStore&)> put;
        CellKind kind;
        std::uint32_t cost;
    };
    // Integers and blanks live in the entry. A label costs its text and terminator, at least 6:
    // 'ab needs 4 and is raised to 6, while 'abcde needs 7. A formula costs 20 + 10.
    const Case cases[] = {
        {"32767", [](CellStore& c) { c.store_integer(at(0, 0), 32767); }, CellKind::Integer, 0},
        {"-32767", [](CellStore& c) { c.store_integer(at(0, 0), -32767); }, CellKind::Integer, 0},
        {"32768", [](CellStore& c) { c.store_double(at(0, 0), 32768); }, CellKind::Number, 8},
        {"-32768", [](CellStore& c) { c.store_double(at(0, 0), -32768); }, CellKind::Number, 8},
        {"0.5", [](CellStore& c) { c.store_double(at(0, 0), 0.5); }, CellKind::Number, 8},
        {"label 'ab", [](CellStore& c) { c.store_label(at(0, 0), "'ab"); }, CellKind::Label, 6},
        {"label 'abcde", [](CellStore& c) { c.store_label(at(0, 0), "'abcde"); }, CellKind::Label, 7},
        {"formula", [](CellStore& c) { c.store_formula(at(0, 0), kCode, 10); }, CellKind::Formula, 30},
        {"blank", [](CellStore& c) { c.store_blank(at(0, 0)); }, CellKind::Blank, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh 1 x 1 table makes the difference below the cost of the contents alone.
        s.reset();
        const std::uint32_t before = avail();
        c.put(s);
        EXPECT_EQ(s.lookup(at(0, 0)).kind(), c.kind);
        EXPECT_EQ(before - avail(), c.cost);
        s.clear(at(0, 0));
        EXPECT_EQ(avail(), before);  // the only block was the lowest
    }
}

TEST_F(Store, ValuesReadBack) {
    s.store_integer(at(0, 0), -32767);
    s.store_double(at(0, 1), -1e300);
    // The explicit length carries the inner NUL into the store. A plain literal would already be
    // cut there.
    s.store_label(at(0, 2), std::string_view("^mid\0tail", 9));
    EXPECT_EQ(s.lookup(at(0, 0)).integer(), -32767);
    EXPECT_TRUE(s.lookup(at(0, 0)).is_number());
    EXPECT_EQ(s.lookup(at(0, 1)).number(), -1e300);
    EXPECT_TRUE(s.lookup(at(0, 1)).is_number());
    EXPECT_EQ(s.lookup(at(0, 2)).label(), "^mid");  // text ends at its NUL
    const FormulaRecord r = s.store_formula(at(0, 3), kCode, 10);
    const CellView f = s.lookup(at(0, 3));
    EXPECT_EQ(f.formula(), r);
    // A new record holds 0 until a value is set.
    EXPECT_EQ(r.value(), 0.0);
    EXPECT_EQ(r.code_length(), 10);
    EXPECT_EQ(std::vector<std::uint8_t>(r.code(), r.code() + 10), std::vector<std::uint8_t>(kCode, kCode + 10));
    EXPECT_EQ(r.address(), at(0, 3));
    EXPECT_FALSE(r.in_progress());
    EXPECT_FALSE(r.ordered());
}

TEST(CellStoreMemory, ContentsNeedAGapStrictlyLargerThanTheBlock) {
    CellStore s(4 + 8);  // gap 8
    // A format other than the default is set first, so that the reset after the failure can be
    // seen.
    s.entry(at(0, 0)).set_format(0x71);
    EXPECT_EQ(error_of([&] { s.store_double(at(0, 0), 0.5); }), kMemoryFull);
    const CellView v = s.lookup(at(0, 0));
    EXPECT_EQ(v.kind(), CellKind::Blank);
    EXPECT_EQ(v.format(), fmt::kDefault);  // the failed cell is made empty
    s.store_integer(at(0, 0), 5);          // needs no block
    EXPECT_EQ(s.lookup(at(0, 0)).integer(), 5);

    // A gap of 9 exceeds the 8 bytes of a number, which a gap of 8 did not.
    CellStore t(4 + 9);
    t.store_double(at(0, 0), 0.5);
    EXPECT_EQ(t.memory_available(), 1u);
}

TEST_F(Store, HolesAreReusedBeforeTheGap) {
    s.store_double(at(0, 0), 1);
    s.store_double(at(0, 1), 2);
    s.store_double(at(0, 2), 3);
    const std::uint32_t full = avail();
    s.clear(at(0, 1));  // a middle block: memory available stays
    EXPECT_EQ(avail(), full);
    // Only the 3 new entries of 4 bytes come out of the gap. The number itself goes into the hole
    // left by the cleared cell.
    s.store_double(at(1, 0), 4);  // exact fit, table grows by 3 entries
    EXPECT_EQ(avail(), full - 12);
    EXPECT_EQ(s.lookup(at(1, 0)).number(), 4);
    EXPECT_EQ(s.lookup(at(0, 0)).number(), 1);
    EXPECT_EQ(s.lookup(at(0, 2)).number(), 3);
}

TEST_F(Store, ClearKeepsTheFormat) {
    s.store_label(at(2, 2), "'x");
    s.entry(at(2, 2)).set_format(0x02);
    s.clear(at(2, 2));
    const CellView v = s.lookup(at(2, 2));
    EXPECT_EQ(v.kind(), CellKind::Blank);
    EXPECT_EQ(v.format(), 0x02);
    // A blank counts as empty only while its format is the default.
    EXPECT_FALSE(v.empty());
    // Storing keeps the format byte too.
    s.store_integer(at(2, 2), 9);
    EXPECT_EQ(s.lookup(at(2, 2)).format(), 0x02);
}

TEST_F(Store, OutsideAddressesReadEmptyAndCountAsProtected) {
    const CellView v = s.lookup(at(5, 5));
    EXPECT_TRUE(v.outside());
    EXPECT_EQ(v.kind(), CellKind::Blank);
    EXPECT_EQ(v.format(), 0xFF);
    // An address beyond the largest possible table reads the same way, without an error.
    EXPECT_EQ(s.lookup(at(300, 3000)).format(), 0xFF);
    EXPECT_EQ(error_of([&] { s.clear(at(5, 5)); }), -2);  // protection off: nothing to do
    s.set_protection(true);
    // With protection on, an outside cell counts as protected, even where a clear would have had
    // nothing to do.
    EXPECT_EQ(error_of([&] { s.clear(at(5, 5)); }), kProtected);
    EXPECT_EQ(error_of([&] { s.store_integer(at(5, 5), 1); }), kProtected);
    // The protection check comes before the growth, so a refused store leaves the table as it was.
    EXPECT_EQ(s.columns(), 1);
    // entry hands out an existing table entry and does not grow the table to make one.
    EXPECT_EQ(error_of([&] { s.entry(at(5, 5)); }), kWorksheetFull);
}

TEST_F(Store, ProtectedCellIsLeftUnchanged) {
    s.store_label(at(0, 0), "'keep");
    s.store_formula(at(1, 0), kCode, 10);
    s.store_integer(at(2, 0), 3);
    s.entry(at(2, 0)).set_format(0x71);  // unprotected
    s.set_protection(true);
    const std::uint32_t before = avail();
    // Storing the formula set this flag. Lowering it here shows that the refused changes do not
    // raise it again.
    s.recalc_flags().order_stale = false;
    EXPECT_EQ(error_of([&] { s.store_integer(at(0, 0), 1); }), kProtected);
    EXPECT_EQ(error_of([&] { s.clear(at(1, 0)); }), kProtected);
    EXPECT_EQ(s.lookup(at(0, 0)).label(), "'keep");
    EXPECT_EQ(s.lookup(at(1, 0)).kind(), CellKind::Formula);
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{at(1, 0)}));
    EXPECT_FALSE(s.recalc_flags().order_stale);
    EXPECT_EQ(avail(), before);
    s.store_integer(at(2, 0), 4);  // unprotected: allowed
    EXPECT_EQ(s.lookup(at(2, 0)).integer(), 4);
}

TEST_F(Store, LabelPrefixChangesInPlace) {
    s.store_label(at(0, 0), "'left");
    // The prefix is the first character of the stored text, so it is overwritten in its block and
    // the rest stays.
    s.entry(at(0, 0)).set_label_prefix('"');
    EXPECT_EQ(s.lookup(at(0, 0)).label(), "\"left");
    s.store_label(at(0, 1), "");
    // The first byte here is the terminator, and writing a prefix over it would leave text without
    // an end.
    s.entry(at(0, 1)).set_label_prefix('^');  // no text to change
    EXPECT_EQ(s.lookup(at(0, 1)).label(), "");
    s.store_integer(at(0, 2), 1);
    // An integer cell has no text block, so the call must leave it alone.
    s.entry(at(0, 2)).set_label_prefix('^');
    EXPECT_EQ(s.lookup(at(0, 2)).integer(), 1);
}

TEST_F(Store, OddSizesAreMadeSafe) {
    // A number always takes 8 bytes, a kind without contents none, a label
    // block comes terminated, and a formula shorter than its header is refused.
    s.store(at(0, 0), CellKind::Number, 2);
    EXPECT_EQ(s.lookup(at(0, 0)).number(), 0.0);
    const std::uint32_t before = avail();
    // A null result tells the caller that there is no block to fill. The requested size is ignored
    // for such kinds.
    EXPECT_EQ(s.store(at(0, 1), CellKind::Integer, 50), nullptr);
    EXPECT_EQ(s.store(at(0, 2), static_cast<CellKind>(9), 50), nullptr);
    EXPECT_EQ(before - avail(), 8u);  // only the two new rows
    std::uint8_t* p = s.store(at(0, 3), CellKind::Label, 10);
    p[0] = '\'';
    // Only the first byte was written, so the text can end there only because the block came
    // zeroed after it.
    EXPECT_EQ(s.lookup(at(0, 3)).label(), "'");
    std::memset(p, 'x', 10);  // no terminator: the text stops at the block's end
    EXPECT_EQ(s.lookup(at(0, 3)).label(), "xxxxxxxxxx");
    s.store_label(at(0, 4), "'x");
    // The header alone is 20 bytes. The size is checked before the old contents are released, so
    // the label survives.
    EXPECT_EQ(error_of([&] { s.store(at(0, 4), CellKind::Formula, 19); }), static_cast<int>(Error::IllegalFormula));
    EXPECT_EQ(s.lookup(at(0, 4)).label(), "'x");
    // This fails later than the short formula does: the old label is already gone, and the cell is
    // left empty.
    EXPECT_EQ(error_of([&] { s.store(at(0, 4), CellKind::Label, 70000); }), kMemoryFull);
    EXPECT_TRUE(s.lookup(at(0, 4)).empty());
}

// --- trimming and walking ---------------------------------------------

TEST_F(Store, TrimPullsBackToTheLastUsedRowThenColumn) {
    s.store_integer(at(1, 2), 1);  // B3
    s.store_integer(at(3, 0), 1);  // D1
    s.make_addressable(at(7, 9));
    struct Case {
        Range in;
        std::optional<Range> out;
    };
    // The start corner stays as given and only the end corner moves. The last used row is found
    // first, then the last used column within the rows that remain, so D1 counts only for ranges
    // that include row 1.
    const Case cases[] = {
        {Range{0, 0, 5, 9}, Range{0, 0, 3, 2}},      // last row 3, then column D (found in row 1)
        {Range{0, 1, 5, 9}, Range{0, 1, 1, 2}},      // rows 2..: only B3
        {Range{2, 0, 200, 2000}, Range{2, 0, 3, 0}},  // clipped to the table
        {Range{4, 0, 7, 9}, std::nullopt},           // nothing used
        {Range{8, 0, 9, 9}, std::nullopt},           // starts outside the table
        {Range::unset(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.in.c1 << "," << c.in.r1 << ".." << c.in.c2 << "," << c.in.r2);
        EXPECT_EQ(s.range_trim_to_used(c.in), c.out);
    }
}

TEST_F(Store, TrimCountsFormattedBlanksAsUsed) {
    s.store_integer(at(0, 0), 1);
    s.store_integer(at(4, 6), 1);
    // The table keeps its size after the clear, so the trim has to look at the cells and not at
    // the extent.
    s.clear(at(4, 6));  // blank with format 255 again: empty
    EXPECT_EQ(s.range_trim_to_used(Range{0, 0, 9, 9}), (Range{0, 0, 0, 0}));
    s.entry(at(4, 6)).set_format(0x7F);  // unprotected blank
    EXPECT_EQ(s.range_trim_to_used(Range{0, 0, 9, 9}), (Range{0, 0, 4, 6}));
}

TEST_F(Store, WalksGoColumnByColumnOrRowByRowInsideTheTable) {
    s.make_addressable(at(1, 1));  // 2 x 2
    std::vector<CellAddr> seen;
    auto note = [&](CellAddr a, const CellView&) { seen.push_back(a); };
    // The range reaches one column and one row past the table, and the walk is cut to the four
    // cells that exist.
    s.range_for_each(Range{0, 0, 2, 2}, WalkOrder::ByColumn, note);
    EXPECT_EQ(seen, (std::vector<CellAddr>{at(0, 0), at(0, 1), at(1, 0), at(1, 1)}));
    seen.clear();
    s.range_for_each(Range{0, 0, 2, 2}, WalkOrder::ByRow, note);
    EXPECT_EQ(seen, (std::vector<CellAddr>{at(0, 0), at(1, 0), at(0, 1), at(1, 1)}));
    seen.clear();
    // A range that starts outside the table, or is unset, yields no calls at all.
    s.range_for_each(Range{2, 0, 3, 1}, WalkOrder::ByColumn, note);
    s.range_for_each(Range::unset(), WalkOrder::ByRow, note);
    s.range_for_each(Range{0, 0, 255, 2047}, WalkOrder::ByRow, [&](CellAddr a, const CellView& v) {
        EXPECT_FALSE(v.outside()) << address_text(a);
    });
    EXPECT_TRUE(seen.empty());
}

TEST_F(Store, WalkSeesTheTableGrowWhileItRuns) {
    std::vector<CellAddr> seen;
    // The table is 1 x 1 when the walk starts. Limits fixed at that point would end it after one
    // cell, so it has to follow the growth to see all 8.
    s.range_for_each(Range{0, 0, 1, 3}, WalkOrder::ByColumn, [&](CellAddr a, const CellView&) {
        seen.push_back(a);
        if (a == at(0, 0)) s.store_integer(at(1, 3), 1);  // grows to 2 x 4
    });
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen.back(), at(1, 3));
}

// --- the formula list --------------------------------------------------

TEST_F(Store, FormulasJoinTheListInOrderAndLeaveItWhenCleared) {
    // These are not in address order, which shows that the list follows the order of storing.
    const CellAddr cells[] = {at(2, 0), at(0, 5), at(1, 1), at(3, 3)};
    for (CellAddr c : cells) s.store_formula(c, kCode, 10);
    EXPECT_TRUE(s.recalc_flags().order_stale);
    EXPECT_FALSE(s.recalc_flags().changed);  // left to whoever changes cells
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>(std::begin(cells), std::end(cells))));

    // Lowered so that the clear alone can be seen to raise it.
    s.recalc_flags().order_stale = false;
    s.clear(at(0, 5));  // a middle record
    EXPECT_TRUE(s.recalc_flags().order_stale);
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{at(2, 0), at(1, 1), at(3, 3)}));
    s.store_integer(at(2, 0), 1);  // the head, overwritten by a number
    s.store_label(at(3, 3), "'t");  // the tail
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{at(1, 1)}));
    // The old record leaves the list before the new one joins, so the cell appears once.
    s.store_formula(at(1, 1), kCode, 4);  // a formula over a formula
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{at(1, 1)}));
    s.clear(at(1, 1));
    EXPECT_TRUE(s.formula_list().empty());
    EXPECT_EQ(s.formula_list().tail, kNoLink);
}

TEST_F(Store, LinksSurviveTableGrowth) {
    s.store_formula(at(0, 0), kCode, 10);
    s.store_formula(at(1, 1), kCode, 10);
    const FormulaRecord r = s.formula_at(at(1, 1));
    // Links name cells by address and not by position in the table, so they stay true when the
    // table is laid out anew.
    s.make_addressable(at(200, 2000));
    EXPECT_EQ(s.formula_at(at(1, 1)), r);  // the record did not move
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{at(0, 0), at(1, 1)}));
}

TEST_F(Store, FailedFormulaStoreLeavesTheListIntact) {
    // The first record leaves a gap of 18, and the new row takes 4 of it, which leaves 14 for a
    // block of 30.
    CellStore small(4 + 48);  // room for one 30-byte record, not two
    small.store_formula(at(0, 0), kCode, 10);
    EXPECT_EQ(error_of([&] { small.store_formula(at(0, 1), kCode, 10); }), kMemoryFull);
    EXPECT_EQ(list_of(small), (std::vector<CellAddr>{at(0, 0)}));
    // The failed cell must hold no formula, since it was not linked into the list.
    EXPECT_TRUE(small.lookup(at(0, 1)).empty());
}

TEST_F(Store, ChainsRelinkInPlace) {
    const CellAddr a = at(0, 0), b = at(0, 1), c = at(0, 2);
    for (CellAddr x : {a, b, c}) s.store_formula(x, kCode, 10);
    // Move c to the front, then build a second chain from the list's head,
    // as an ordering pass does.
    s.chain_unlink(s.formula_list(), s.formula_at(c));
    // A record has a single pair of links and can be on one chain at a time, so it is unlinked
    // before it is pushed.
    s.chain_push_front(s.formula_list(), s.formula_at(c));
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{c, a, b}));

    FormulaChain ordered;
    // Taking from the head and pushing to the front reverses the order: c, a, b becomes b, a, c.
    while (!s.formula_list().empty()) {
        const FormulaRecord head = s.formula_at(s.formula_list().head);
        s.chain_unlink(s.formula_list(), head);
        head.set_ordered(true);
        s.chain_push_front(ordered, head);
    }
    // A chain is only its two ends, since the links live in the records, so assigning it hands
    // over the whole list.
    s.formula_list() = ordered;
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{b, a, c}));
    EXPECT_TRUE(s.formula_at(a).ordered());
    EXPECT_EQ(s.formula_at(a).address(), a);  // marks leave the column intact
    s.formula_at(a).clear_marks();
    // The marks share a word with the column. For column 0 with both cleared the word is 0.
    EXPECT_EQ(s.formula_at(a).column_word(), 0);
}

TEST_F(Store, MovingEntriesRelinksFormulas) {
    s.store_formula(at(0, 0), kCode, 10);  // head
    s.store_formula(at(0, 1), kCode, 10);  // middle
    s.store_formula(at(0, 2), kCode, 10);  // tail
    s.store_label(at(1, 0), "'lab");
    s.entry(at(1, 0)).set_format(0x03);
    // The table is widened before the memory is noted, so that the comparison at the end measures
    // the moves alone.
    s.make_addressable(at(3, 3));
    const FormulaRecord middle = s.formula_at(at(0, 1));
    const std::uint32_t before = avail();

    s.move_entry(at(0, 1), at(3, 1));
    // The record keeps its place in the list. As links are addresses, both neighbours have to be
    // changed to the new one.
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{at(0, 0), at(3, 1), at(0, 2)}));
    EXPECT_EQ(s.formula_at(at(3, 1)), middle);  // the contents did not move
    EXPECT_EQ(middle.address(), at(3, 1));
    EXPECT_TRUE(s.lookup(at(0, 1)).empty());
    // Moving the first and the last record must also update the head and the tail of the list.
    s.move_entry(at(0, 0), at(2, 0));
    s.move_entry(at(0, 2), at(2, 2));
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{at(2, 0), at(3, 1), at(2, 2)}));

    // Over a formula: the destination's record is freed and leaves the list.
    s.move_entry(at(1, 0), at(3, 1));
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{at(2, 0), at(2, 2)}));
    EXPECT_EQ(s.lookup(at(3, 1)).label(), "'lab");
    EXPECT_EQ(s.lookup(at(3, 1)).format(), 0x03);
    // The source gets the default format back, so it is empty and not a formatted blank.
    EXPECT_EQ(s.lookup(at(1, 0)).format(), 0xFF);
    EXPECT_EQ(avail(), before);  // a middle block was freed

    // From outside the table: the destination becomes empty.
    s.move_entry(at(9, 9), at(2, 2));
    EXPECT_TRUE(s.lookup(at(2, 2)).empty());
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{at(2, 0)}));
}

TEST_F(Store, MovingABlockDownKeepsTheList) {
    // A column of formulas moved down by one, bottom first, as a move does.
    for (int r = 0; r < 5; ++r) s.store_formula(at(0, r), kCode, 10);
    s.make_addressable(at(0, 5));
    // Going from the bottom, each destination is empty by the time it is used. From the top, the
    // first move would free the formula in the row below.
    for (int r = 4; r >= 0; --r) s.move_entry(at(0, r), at(0, r + 1));
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{at(0, 1), at(0, 2), at(0, 3), at(0, 4), at(0, 5)}));
}

TEST_F(Store, SwappingEntriesKeepsTheListInStep) {
    // Rows exchanged as a sort does: neighbours, ends of the list, a formula
    // with a label, and a formula with an empty cell.
    const CellAddr a1 = at(0, 0), a2 = at(0, 1), a3 = at(0, 2), a4 = at(0, 3), b1 = at(1, 0);
    for (CellAddr c : {a1, a2, a3}) s.store_formula(c, kCode, 10);
    s.store_label(b1, "'b1");
    s.make_addressable(at(1, 4));
    // These handles show that a swap exchanges table entries while the records stay where they
    // are.
    const FormulaRecord r1 = s.formula_at(a1), r2 = s.formula_at(a2), r3 = s.formula_at(a3);

    // The hard case for relinking: each record's link names the other, and both addresses change
    // at once. The records keep their order r1, r2, r3, so the addresses read a2, a1, a3.
    s.swap_entries(a1, a2);  // list neighbours, head included
    EXPECT_EQ(s.formula_at(a2), r1);
    EXPECT_EQ(s.formula_at(a1), r2);
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{a2, a1, a3}));

    // r1, now at a2, goes to a3, and r3 goes to a2, so both ends of the list change in one call.
    s.swap_entries(a3, a2);  // tail and head
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{a3, a1, a2}));
    EXPECT_EQ(r3.address(), a2);

    // Only one side is on the list, so r2 keeps its place and is now named by b1.
    s.swap_entries(a1, b1);  // formula and label
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{a3, b1, a2}));
    EXPECT_EQ(s.lookup(a1).label(), "'b1");
    EXPECT_EQ(s.formula_at(b1), r2);

    s.swap_entries(a2, a4);  // formula and an empty cell
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{a3, b1, a4}));
    EXPECT_TRUE(s.lookup(a2).empty());
    EXPECT_EQ(s.formula_at(a4), r3);
}

TEST_F(Store, ASetAsideEntryComesBackExactlyWhateverTheCellHeldMeanwhile) {
    const CellAddr a1 = at(0, 0), a2 = at(0, 1), a3 = at(0, 2);
    s.store_formula(a1, kCode, 10);
    const FormulaRecord r = s.store_formula(a2, kCode, 10);
    // The value and format differ from those of a new formula, so the test can tell a restored
    // record from a fresh one.
    r.set_value(12.5);
    s.entry(a2).set_format(0x12);
    s.store_formula(a3, kCode, 10);
    const std::uint32_t before = avail();

    s.recalc_flags().order_stale = false;
    // The record leaves the list and the cell, but its block stays allocated. Otherwise the
    // contents stored meanwhile could overwrite it.
    const CellStore::SetAside kept = s.set_aside(a2);
    EXPECT_EQ(s.lookup(a2).kind(), CellKind::Blank);
    EXPECT_EQ(s.lookup(a2).format(), 0x12);  // a blank with its format
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{a1, a3}));
    EXPECT_TRUE(s.recalc_flags().order_stale);

    // Meanwhile the cell holds other things, protection on: nothing stops
    // the entry from coming back, and what stood there is freed.
    s.store_label(a2, "'a long label standing in for a while");
    s.entry(a2).set_format(0x80);
    s.set_protection(true);
    s.put_back(a2, kept);
    EXPECT_EQ(s.formula_at(a2), r);
    EXPECT_EQ(r.value(), 12.5);
    EXPECT_EQ(r.address(), a2);
    EXPECT_EQ(s.lookup(a2).format(), 0x12);
    // Its former place between the two others is not remembered, so the order has to be worked out
    // again.
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{a1, a3, a2}));  // back at the tail
    EXPECT_EQ(avail(), before);
    // The label's block was the lowest in the heap, so freeing it returned it to the gap and left
    // no hole.
    EXPECT_TRUE(s.arena().free_blocks().empty());

    // Outside the table there is nothing to set aside.
    EXPECT_EQ(error_of([&] { s.set_aside(at(9, 9)); }), kWorksheetFull);
}

TEST_F(Store, ResetEmptiesEverything) {
    s.store_formula(at(10, 10), kCode, 10);
    s.store_label(at(3, 3), "'x");
    s.set_protection(true);
    s.recalc_flags().changed = true;
    s.reset();
    EXPECT_EQ(s.columns(), 1);
    EXPECT_EQ(s.rows(), 1);
    EXPECT_EQ(avail(), kArenaBytes - 4);
    EXPECT_TRUE(s.arena().free_blocks().empty());
    EXPECT_TRUE(s.formula_list().empty());
    EXPECT_FALSE(s.recalc_flags().order_stale);
    // The flag for changed cells outlives a reset, while the one for a stale order is lowered with
    // the list it describes.
    EXPECT_TRUE(s.recalc_flags().changed);
    EXPECT_TRUE(s.lookup(at(3, 3)).outside());
    s.set_protection(false);
    s.store_formula(at(1, 1), kCode, 10);
    // The new record stands alone, so no link to the earlier formula survived the reset.
    EXPECT_EQ(list_of(s), (std::vector<CellAddr>{at(1, 1)}));
}

TEST(FormulaRecordLayout, HeaderFieldsAndLinks) {
    // 20 bytes of header and 4 of code. The record works on any plain bytes, with no arena behind
    // it.
    std::uint8_t bytes[24] = {};
    const FormulaRecord r = FormulaRecord::init(bytes, at(255, 2047), 4);
    EXPECT_EQ(r.size(), 24u);
    EXPECT_EQ(r.address(), at(255, 2047));
    EXPECT_EQ(r.next(), kNoLink);
    EXPECT_EQ(r.prev(), kNoLink);
    r.set_in_progress(true);
    // The top bit marks work in progress and the next one an ordered record, with the column in
    // the low byte: 0x80FF here and 0x40FF once the marks are exchanged.
    EXPECT_EQ(r.column_word(), 0x80FF);
    r.set_ordered(true);
    r.set_in_progress(false);
    EXPECT_EQ(r.column_word(), 0x40FF);
    r.set_address(at(7, 9));
    // Changing the address replaces the column but keeps the marks in the same word.
    EXPECT_TRUE(r.ordered());
    EXPECT_EQ(r.address(), at(7, 9));
    r.set_next(pack_link(at(255, 2047)));
    r.set_prev(pack_link(at(0, 0)));
    EXPECT_EQ(unpack_link(r.next()), at(255, 2047));
    EXPECT_EQ(unpack_link(r.prev()), at(0, 0));
    // The largest address must not pack to the value that means no link, or the last cell could
    // not be on the list.
    EXPECT_NE(pack_link(at(255, 2047)), kNoLink);
    r.set_value(-2.25);
    EXPECT_EQ(r.value(), -2.25);
    EXPECT_EQ(r.code_length(), 4);  // the other fields were not disturbed
    EXPECT_EQ(r.row(), 9);
}

}  // namespace
}  // namespace zel
