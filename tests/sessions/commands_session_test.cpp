// Scripted sessions of the worksheet commands through the real program:
// the worked examples of Copy, Move, Insert, Delete, range names, Justify,
// column widths, windows, the status screens and the default settings,
// read back from screen snapshots.
#include <gtest/gtest.h>

#include <string>

#include "support/session_test.h"

namespace zel::testing {
namespace {

class CommandsSession : public SessionTest {};

TEST_F(CommandsSession, CopyARelativeFormulaDownAColumn) {
    // The lone ~ after /c accepts the pointer's cell A1 as the source. Going from A to C shifts
    // the reference by two columns, B1 to D1, and each row down adds one, so C5 refers to D5.
    auto r = run("+B1~{RIGHT}1~{LEFT}/c~C1..C5~{RIGHT}{RIGHT}{SNAP}{DOWN}{DOWN}{DOWN}{DOWN}{SNAP}");
    ASSERT_GE(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].text(0, 0, 7), "C1: +D1") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].text(0, 0, 7), "C5: +D5") << r.snaps[1].dump();
}

TEST_F(CommandsSession, CopyAColumnAcrossAndAnOverlapDown) {
    // The second copy overlaps its source: A1..A5 goes to A2..A6. Cells are copied from the top
    // down and each is read after it was overwritten, so the 1 in A1 runs through to A6.
    auto r = run("1~{DOWN}2~{DOWN}3~{HOME}/c.{DOWN}{DOWN}~C1..E1~{SNAP}/cA1..A5~A2~{SNAP}");
    ASSERT_GE(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].text(6, 40, 9), "       3 ") << r.snaps[0].dump();  // E3
    EXPECT_EQ(r.snaps[0].text(7, 22, 9), "         ");                         // C4 empty
    for (int line = 4; line <= 9; ++line) EXPECT_EQ(r.snaps[1].text(line, 4, 9), "       1 ") << r.snaps[1].dump();
}

TEST_F(CommandsSession, MoveFollowsReferencesAndOverwrittenCellsShowErr) {
    // B2 holds 100, C1 is +A1+A3 and D1 is +B2 before the move. C1 follows its cells to column B
    // and still gives 1 + 3 = 4. D1 pointed at a cell the move overwrote, so it becomes ERR
    // although B2 now holds 2.
    auto r = run("1~{DOWN}2~{DOWN}3~{RIGHT}{UP}100~{RIGHT}{UP}+A1+A3~{RIGHT}+B2~/mA1..A3~B1~{LEFT}{SNAP}{RIGHT}{SNAP}");
    ASSERT_GE(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].text(0, 0, 10), "C1: +B1+B3") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].text(4, 22, 9), "       4 ");
    EXPECT_EQ(r.snaps[1].text(0, 0, 8), "D1: +ERR") << r.snaps[1].dump();
    EXPECT_EQ(r.snaps[1].text(4, 31, 9), "     ERR ");
}

TEST_F(CommandsSession, InsertAndDeleteColumnC) {
    // The new column goes in at C, so references to C1 and D1 shift by one, and the sum widens
    // because C lies inside B1..D1. The last snapshot is taken while the delete prompt lists the
    // names; the ESC keys then leave it.
    auto r = run("+C1~{DOWN}+D1~{DOWN}@SUM(B1..D1)~/rnccolc~C1..C5~{HOME}{RIGHT}{RIGHT}/wic~{HOME}{SNAP}{DOWN}{SNAP}"
                 "{DOWN}{SNAP}/rnd{SNAP}{ESC}{ESC}{ESC}");
    ASSERT_GE(r.snaps.size(), 4u);
    EXPECT_EQ(r.snaps[0].text(0, 0, 7), "A1: +D1") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].text(0, 0, 7), "A2: +E1") << r.snaps[1].dump();
    EXPECT_EQ(r.snaps[2].text(0, 0, 16), "A3: @SUM(B1..E1)") << r.snaps[2].dump();
    EXPECT_EQ(r.snaps[3].line(2), "COLC") << r.snaps[3].dump();

    // Deleting C instead leaves A1 with no cell to refer to, moves D1 to C1 and shrinks the sum by
    // one column.
    r = run("+C1~{DOWN}+D1~{DOWN}@SUM(B1..D1)~{HOME}{RIGHT}{RIGHT}/wdc~{HOME}{SNAP}{DOWN}{SNAP}{DOWN}{SNAP}");
    ASSERT_GE(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[0].text(0, 0, 8), "A1: +ERR") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].text(0, 0, 7), "A2: +C1") << r.snaps[1].dump();
    EXPECT_EQ(r.snaps[2].text(0, 0, 16), "A3: @SUM(B1..C1)") << r.snaps[2].dump();
}

TEST_F(CommandsSession, ChangingANamesRangeRewritesTheEqualRangesOnly) {
    // C2..C5 lies inside the old range but is not equal to it, so it stays. The name is deleted
    // before the snapshots, which shows that the new addresses are held by the formula itself.
    auto r = run("/rncdata~C1..C5~@SUM(C1..C5)~{DOWN}@SUM(C2..C5)~/rncdata~D1..D10~/rndDATA~{SNAP}{UP}{SNAP}");
    ASSERT_GE(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].text(0, 0, 16), "A2: @SUM(C2..C5)") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].text(0, 0, 17), "A1: @SUM(D1..D10)") << r.snaps[1].dump();
}

TEST_F(CommandsSession, LabelsRightNamesTheCellsBeside) {
    auto r = run("Jan~{DOWN}Feb~{DOWN}Mar~{HOME}/rnlr.{DOWN}{DOWN}~/rnd{SNAP}");
    ASSERT_GE(r.snaps.size(), 1u);
    // Names are stored in capitals and listed alphabetically, 16 characters apart, not in the
    // order of the cells.
    EXPECT_EQ(r.snaps[0].line(2), "FEB             JAN             MAR") << r.snaps[0].dump();
}

TEST_F(CommandsSession, JustifyReflowsThreeLabelsIntoFive) {
    auto r = run("/wcs10~The quick brown~{DOWN}fox jumps~{DOWN}over the lazy dog~{DOWN}{DOWN}5~{HOME}/rj~{SNAP}");
    ASSERT_GE(r.snaps.size(), 1u);
    // A line holds at most nine characters, one less than the column: "jumps over" is exactly ten,
    // so "over" goes to the next line.
    const char* want[] = {"The quick", "brown fox", "jumps", "over the", "lazy dog"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.snaps[0].text(4 + i, 4, 10), std::string(want[i]).append(10 - std::string(want[i]).size(), ' ')) << r.snaps[0].dump();
    // Three labels became five, so the 5 moves down two rows, from A5 to A7, and the blank row
    // above it is kept.
    EXPECT_EQ(r.snaps[0].text(10, 4, 10), "        5 ");
}

TEST_F(CommandsSession, ColumnWidthChangesShowAtOnceAndEscPutsThemBack) {
    auto r = run("/wcs{RIGHT}{SNAP}{RIGHT}{SNAP}{RIGHT}{SNAP}{ESC}{ESC}{ESC}{ESC}{SNAP}");
    ASSERT_GE(r.snaps.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.snaps[static_cast<std::size_t>(i)].line(1), "Enter column width (1..72): " + std::to_string(10 + i));
        // B's letter sits after the four-character row border, A's width of 10 + i, and four more
        // to the middle of B. It moves before the width is confirmed.
        EXPECT_EQ(r.snaps[static_cast<std::size_t>(i)].text(3, 4 + 10 + i + 4, 1), "B")
            << r.snaps[static_cast<std::size_t>(i)].dump();
    }
    EXPECT_EQ(r.snaps[3].text(3, 4 + 9 + 4, 1), "B") << r.snaps[3].dump();
}

TEST_F(CommandsSession, WindowHorizontalOnTheTopScrollingRowOnlyBeeps) {
    // The window is split at the pointer's row, and A1 has no row above it to give to an upper
    // window.
    auto r = run("/wwh{SNAP}");
    ASSERT_GE(r.snaps.size(), 1u);
    EXPECT_EQ(r.snaps[0].beeps, 1) << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].text(0, 75, 5), "READY");
}

TEST_F(CommandsSession, StatusMemoryFallsAndRises) {
    auto r = run("/ws{SNAP}~A long label to take some memory~/ws{SNAP}~/re~/ws{SNAP}~");
    ASSERT_GE(r.snaps.size(), 3u);
    const auto memory = [&](std::size_t i) { return std::stol(r.snaps[i].text(2, 50, 10)); };
    EXPECT_EQ(r.snaps[0].text(2, 0, 10), "AUTO      ") << r.snaps[0].dump();
    EXPECT_LT(memory(1), memory(0));
    EXPECT_GT(memory(2), memory(1));
}

TEST_F(CommandsSession, UpdatedDefaultsAreReadBackAtTheNextStart) {
    // The margins are set first and then saved with u; the second run reads them from what was
    // saved. The snapshot only proves that the script got that far.
    auto r = run("/wgdpl10~t5~qu{SNAP}q");
    ASSERT_GE(r.snaps.size(), 1u);
    r = run("/wgds{SNAP}");
    ASSERT_GE(r.snaps.size(), 1u);
    EXPECT_EQ(r.snaps[0].line(8), "     Left margin: 10") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].line(10), "     Top margin: 5");
}

}  // namespace
}  // namespace zel::testing
