/*
 * Runs recalculation on small in-memory worksheets and checks what it leaves behind: cell values,
 * the order of the formula list, the CIRC and CALC indicators, and the two flags that say whether
 * anything changed and whether the order is stale. Entering a cell or changing a setting marks
 * work, after_command() acts on the marks as the end of a command would, and calc_key()
 * recalculates on demand. Several tests use a formula that refers to itself as a counter, because
 * its value grows by one with each evaluation.
 */
#include <gtest/gtest.h>

#include "formula_test_support.h"
#include "screen/screen_writer.h"
#include "support/fake_devices.h"

namespace zel {
namespace {

using testing::at;
using testing::error_of;

// Each test gets its own fixture object, so no cells, flags or settings carry over from one test
// to the next.
class RecalcTest : public ::testing::Test {
protected:
    testing::Sheet sheet;

    void run() { sheet.recalc.after_command(); }
    // Follows the links from the head of the list, so the result is the evaluation order as last
    // arranged. Cells holding plain numbers do not appear, since only formulas are linked.
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (FormulaLink l = sheet.cells.formula_list().head; l != kNoLink;) {
            const FormulaRecord f = sheet.cells.formula_at(l);
            out.push_back(address_text(f.address()));
            l = f.next();
        }
        return out;
    }
};

TEST_F(RecalcTest, NaturalOrderEvaluatesDependenciesFirst) {
    sheet.enter("A1", "1");
    sheet.enter("C1", "+B1+1");  // entered before what it uses
    sheet.enter("B1", "+A1*2");
    run();
    EXPECT_EQ(sheet.value("C1"), 3);
    EXPECT_EQ(order(), (std::vector<std::string>{"B1", "C1"}));
    EXPECT_FALSE(sheet.recalc.circ_indicator());
    EXPECT_FALSE(sheet.cells.recalc_flags().changed);
    EXPECT_FALSE(sheet.cells.recalc_flags().order_stale);
}

TEST_F(RecalcTest, DeepChainInReverseEntryOrder) {
    // Each cell is the one before it plus 1, down column A and on into B
    // and C, entered from the last back to the first: the ordering pass needs
    // no recursion however deep the chain is.
    auto cell = [](int i) {
        // Index 0 is A1, and the row wraps to the next column after kRows cells.
        return address_text(CellAddr{static_cast<std::uint16_t>(i / kRows), static_cast<std::uint16_t>(i % kRows)});
    };
    sheet.enter("A1", "1");
    // Cell i ends up holding i + 1, because A1 is 1 and each later cell adds 1; index 4999
    // therefore gives 5000. A1 is a number, which makes A2 the first formula in the order.
    for (int i = 4999; i >= 1; --i) sheet.enter(cell(i).c_str(), "+" + cell(i - 1) + "+1");
    run();
    EXPECT_EQ(sheet.value(cell(4999).c_str()), 5000);
    EXPECT_EQ(order().front(), "A2");
    EXPECT_FALSE(sheet.recalc.circ_indicator());
}

TEST_F(RecalcTest, ColumnOrderLeavesAStaleValue) {
    sheet.settings.recalc_order = RecalcOrder::Columnwise;
    sheet.enter("B1", "5");
    sheet.enter("A2", "+B2");
    sheet.enter("B2", "+B1");
    run();
    EXPECT_EQ(sheet.value("B2"), 5);
    EXPECT_EQ(sheet.value("A2"), 0);  // evaluated before B2
    // Nothing was entered in between; the second pass is what lets A2 read the 5 that B2 received
    // after A2 had been evaluated in the first.
    sheet.recalc.calc_key();
    EXPECT_EQ(sheet.value("A2"), 5);

    testing::Sheet natural;
    natural.enter("B1", "5");
    natural.enter("A2", "+B2");
    natural.enter("B2", "+B1");
    natural.recalc.after_command();
    EXPECT_EQ(natural.value("A2"), 5);
}

TEST_F(RecalcTest, RowOrderFollowsTheRows) {
    sheet.settings.recalc_order = RecalcOrder::Rowwise;
    sheet.enter("B1", "1");  // a number: not on the list
    sheet.enter("A2", "1+0");
    sheet.enter("B2", "2+0");
    sheet.enter("A1", "3+0");
    run();
    EXPECT_EQ(order(), (std::vector<std::string>{"A1", "A2", "B2"}));
    sheet.settings.recalc_order = RecalcOrder::Columnwise;
    // Assigning the setting directly marks nothing, unlike set_order(), so the flag has to be set
    // by hand to get the list sorted again.
    sheet.cells.recalc_flags().order_stale = true;
    sheet.recalc.calc_key();
    EXPECT_EQ(order(), (std::vector<std::string>{"A1", "A2", "B2"}));
    // Until B1 is a formula, row and column order give the same list. Now they differ: by rows B1
    // would come second, by columns it follows A2. No flag is set here, so the entry itself has to
    // cause the new ordering.
    sheet.enter("B1", "4+0");
    sheet.recalc.calc_key();
    EXPECT_EQ(order(), (std::vector<std::string>{"A1", "A2", "B1", "B2"}));
}

TEST_F(RecalcTest, CycleIteratesByTheIterationCount) {
    sheet.settings.iteration_count = 5;
    sheet.enter("A1", "+A1+1");
    run();
    EXPECT_TRUE(sheet.recalc.circ_indicator());
    EXPECT_EQ(sheet.value("A1"), 5);
    sheet.recalc.calc_key();
    EXPECT_EQ(sheet.value("A1"), 10);
    // Column order turns CIRC off at the next ordering, cycle or not.
    sheet.recalc.set_order(RecalcOrder::Columnwise);
    EXPECT_TRUE(sheet.cells.recalc_flags().order_stale);
    run();
    EXPECT_FALSE(sheet.recalc.circ_indicator());
    // Column order applies the iteration count even with CIRC off, so five more passes take A1
    // from 10 to 15.
    EXPECT_EQ(sheet.value("A1"), 15);
}

TEST_F(RecalcTest, IterationCountHasNoEffectWithoutACycle) {
    sheet.settings.iteration_count = 5;
    sheet.enter("A1", "1");
    sheet.enter("B1", "+B2+A1");
    sheet.enter("B2", "+A1");
    // The range takes in B1 and B2, and B1 needs B2 as well. Reaching an already ordered formula
    // by a second path must not count as a cycle.
    sheet.enter("C1", "@SUM(A1..B2)");  // a range over formulas, no cycle
    run();
    EXPECT_FALSE(sheet.recalc.circ_indicator());
    EXPECT_EQ(sheet.value("B1"), 2);
}

TEST_F(RecalcTest, TwoCellCycleTurnsCircOn) {
    sheet.enter("A1", "+B1+1");
    sheet.enter("B1", "+A1");
    run();
    EXPECT_TRUE(sheet.recalc.circ_indicator());
    // Breaking the cycle must neither drop a formula from the list nor link it twice.
    EXPECT_EQ(order().size(), 2u);
}

TEST_F(RecalcTest, FormulaReferringToARangeComesAfterItsCells) {
    sheet.enter("A1", "1");
    sheet.enter("B1", "@COUNT(A2..A5)");  // a range reference to order by
    sheet.enter("A5", "+A4+1");
    sheet.enter("A4", "+A1+1");
    run();
    EXPECT_EQ(order(), (std::vector<std::string>{"A4", "A5", "B1"}));
    EXPECT_EQ(sheet.value("A5"), 3);
}

TEST_F(RecalcTest, DeletedReferenceMakesNoDependency) {
    sheet.enter("A1", "1");
    // +ERR (deleted) + B1, stored at C1; B1 entered after it.
    sheet.store_code("C1", {op::Cell, 0xFF, 0xFF, 0, 0x80, op::Cell, 0xFF, 0xBF, 0, 0x80, op::Add, op::End});
    sheet.enter("B1", "+A1");
    run();
    // B1 comes first although it was entered last, which shows that the ordering pass reads on
    // past the deleted operand to the reference behind it.
    EXPECT_EQ(order(), (std::vector<std::string>{"B1", "C1"}));
    // The deleted reference is ERR whatever comes after it.
    EXPECT_TRUE(testing::is_err(sheet.value("C1")));
}

TEST_F(RecalcTest, SettingsChangesMarkWhatTheyAffect) {
    // A new order re-sorts and recalculates; a new iteration count
    // recalculates; switching between automatic and manual does neither.
    RecalcFlags& flags = sheet.cells.recalc_flags();
    sheet.enter("A1", "+A1+1");
    run();
    ASSERT_FALSE(flags.changed);
    ASSERT_FALSE(flags.order_stale);
    sheet.recalc.set_automatic(false);
    EXPECT_FALSE(flags.changed);
    EXPECT_FALSE(flags.order_stale);
    EXPECT_FALSE(sheet.settings.recalc_automatic);
    sheet.recalc.set_automatic(true);
    EXPECT_FALSE(flags.changed);
    run();
    // One evaluation more would have made this 2.
    EXPECT_EQ(sheet.value("A1"), 1);  // nothing was recalculated
    sheet.recalc.set_iteration_count(3);
    EXPECT_TRUE(flags.changed);
    EXPECT_FALSE(flags.order_stale);
    run();
    EXPECT_EQ(sheet.value("A1"), 4);  // the cycle, three passes
    sheet.recalc.set_order(RecalcOrder::Rowwise);
    EXPECT_TRUE(flags.changed);
    EXPECT_TRUE(flags.order_stale);
    EXPECT_EQ(sheet.settings.recalc_order, RecalcOrder::Rowwise);
}

TEST_F(RecalcTest, ManualModeWaitsForCalc) {
    sheet.settings.recalc_automatic = false;
    sheet.enter("A1", "1");
    sheet.enter("B1", "+A1*10");  // a new formula shows its value at once
    EXPECT_EQ(sheet.value("B1"), 10);
    run();
    EXPECT_TRUE(sheet.recalc.calc_indicator());
    // In manual mode the pending change is handed over to the CALC indicator and the flag is
    // cleared. calc_key() therefore has to recalculate without relying on the flag.
    EXPECT_FALSE(sheet.cells.recalc_flags().changed);
    sheet.enter("A1", "7");
    run();
    EXPECT_EQ(sheet.value("B1"), 10);  // unchanged until CALC
    EXPECT_TRUE(sheet.recalc.calc_indicator());
    sheet.recalc.calc_key();
    EXPECT_EQ(sheet.value("B1"), 70);
    EXPECT_FALSE(sheet.recalc.calc_indicator());
}

TEST_F(RecalcTest, NothingChangedNothingEvaluated) {
    sheet.enter("A1", "+A1+1");
    run();
    EXPECT_EQ(sheet.value("A1"), 1);
    run();
    run();
    EXPECT_EQ(sheet.value("A1"), 1);
}

TEST_F(RecalcTest, CodeWithoutEndIsIllegalFormula) {
    sheet.enter("A1", "1");
    sheet.store_code("C7", {op::Integer, 1, 0, op::Integer});
    EXPECT_EQ(error_of([&] { run(); }), static_cast<int>(Error::IllegalFormula));
    // The flag is cleared on failure too; otherwise every following command would stop with the
    // same error. The cursor is moved to the faulty cell, C7, which is column 2 and row 6 counted
    // from zero.
    EXPECT_FALSE(sheet.cells.recalc_flags().changed);
    EXPECT_EQ(sheet.settings.window().cursor_column, 2);
    EXPECT_EQ(sheet.settings.window().cursor_row, 6);
}

TEST_F(RecalcTest, CodeLeavingOtherThanOneValueIsError25) {
    // A formula must leave exactly one number on the stack; here there are two, and in the second
    // sheet none.
    sheet.store_code("A1", {op::Integer, 1, 0, op::Integer, 2, 0, op::End});  // two values
    EXPECT_EQ(error_of([&] { run(); }), static_cast<int>(Error::FormulaComputation));
    EXPECT_FALSE(sheet.cells.recalc_flags().changed);
    testing::Sheet other;
    other.store_code("A1", {op::End});  // none
    EXPECT_EQ(error_of([&] { other.recalc.after_command(); }), static_cast<int>(Error::FormulaComputation));
}

TEST_F(RecalcTest, ErrorStopsWhereItIs) {
    sheet.enter("A1", "1");
    sheet.enter("A2", "+A1+1");
    sheet.store_code("A3", {op::Integer, 1, 0, 99, op::End});  // invalid opcode
    sheet.enter("A4", "+A1+3");
    EXPECT_EQ(error_of([&] { run(); }), static_cast<int>(Error::FormulaComputation));
    EXPECT_EQ(sheet.value("A2"), 2);
    // A2 keeps its new result, while A4 is never reached and stays at 0 instead of becoming 4.
    EXPECT_EQ(sheet.value("A4"), 0);  // after the failing one: old value
}

TEST_F(RecalcTest, AStackOverflowIsNotRepeatedByTheNextTurn) {
    std::string sum = "@SUM(1";
    // With the leading 1 this makes 65 arguments, all waiting on the number stack before the sum
    // is taken.
    for (int i = 0; i < 64; ++i) sum += ",1";
    sheet.enter("A1", sum + ")");
    EXPECT_EQ(error_of([&] { run(); }), static_cast<int>(Error::NumberStackFull));
    EXPECT_FALSE(sheet.cells.recalc_flags().changed);
    EXPECT_EQ(error_of([&] { run(); }), testing::kReturned);
}

TEST_F(RecalcTest, IndicatorsOnTheScreen) {
    testing::FakeDisplay display;
    ScreenWriter screen(display);
    // A second Recalc works on the fixture's cells, stack and settings but reports to this screen.
    Recalc recalc(sheet.cells, sheet.stack, sheet.settings, screen.recalc_display());
    screen.indicators().recalc = &recalc.state();
    sheet.settings.recalc_automatic = false;
    sheet.enter("A1", "+A1+1");
    // Cleared here so that the mark checked below can only come from after_command().
    screen.clear_redraw_mark();
    recalc.after_command();
    EXPECT_TRUE(recalc.calc_indicator());
    EXPECT_TRUE(screen.marked_for_redraw());
    recalc.calc_key();
    EXPECT_FALSE(recalc.calc_indicator());
    EXPECT_TRUE(recalc.circ_indicator());
    // The screen reads the recalculation's own states; an erase turns them off.
    EXPECT_TRUE(screen.indicators().recalc->circ);
    recalc.reset();
    EXPECT_FALSE(recalc.circ_indicator());
    EXPECT_FALSE(screen.indicators().recalc->circ);
}

}  // namespace
}  // namespace zel
