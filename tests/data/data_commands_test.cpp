// The /Data menus' prompts and the TABLE and QUERY keys, driven in-process
// through the program's objects.
#include <gtest/gtest.h>

#include <string>

#include "commands/command_session.h"
#include "commands/command_sheet.h"

namespace zel::testing {
namespace {

// A script is typed as keys: ~ is Enter, names in braces are special keys, and {SNAP} records the
// screen and the beep count at that moment. The snapshots start over with each run, while the
// worksheet and its settings carry on, so later scripts in a test build on earlier ones.
class DataCommandsTest : public CommandSession {
protected:
    // Each run counts its own beeps.
    void run(std::string_view script) {
        d.reset_counts();
        CommandSession::run(script);
    }
    SortSettings& sort() { return sheet.settings.sort; }
    QuerySettings& query() { return sheet.settings.query; }
    TableSettings& table() { return sheet.settings.table; }
};

TEST_F(DataCommandsTest, TheSortOrderPromptTakesAOrDOnlyAndEscGoesBackToTheKey) {
    // The key B3 is typed but its order is never confirmed with Enter, so leaving with Esc must
    // store neither. The order prompt shares the line with the key prompt and begins at column 40.
    run("/dspB3~{SNAP}x{SNAP}a{SNAP}d{SNAP}{ESC}{SNAP}{ESC}{SNAP}{ESC}{ESC}");
    ASSERT_GE(snaps.size(), 6u);
    EXPECT_EQ(snaps[0].line(1).substr(40), "Enter Sort order (A or D): D") << snaps[0].dump();
    EXPECT_EQ(snaps[1].beeps, snaps[0].beeps + 1);  // x beeps
    EXPECT_EQ(snaps[2].line(1).substr(40), "Enter Sort order (A or D): A");
    EXPECT_EQ(snaps[3].line(1).substr(40), "Enter Sort order (A or D): D");
    EXPECT_EQ(snaps[4].line(1), "Enter Primary sort key address: B3") << snaps[4].dump();  // back at the key
    EXPECT_EQ(snaps[5].line(1).rfind("Data-Range  Primary-Key", 0), 0u) << snaps[5].dump();
    EXPECT_FALSE(sort().primary_key.is_set());  // nothing taken

    run("/dssC1..C9~a~q");
    EXPECT_EQ(sort().secondary_key, range_at("C1..C9"));
    // 0xFF stands for ascending, the A just typed.
    EXPECT_EQ(sort().secondary_order, 0xFF);
    run("/dsdA1..C9~r{SNAP}q");
    EXPECT_FALSE(sort().data.is_set());
    EXPECT_FALSE(sort().secondary_key.is_set());
    EXPECT_EQ(sort().secondary_order, 0xFF);  // Reset keeps the orders
}

TEST_F(DataCommandsTest, ARangeThatLostACornerToARowDeleteIsNotWorkedOn) {
    // The pointer is still on A3 after the entries, so /wdr removes the row of the range's last
    // corner.
    run("3~{DOWN}2~{DOWN}1~/dsdA1..A3~pA1~a~q/wdr~/dsg{SNAP}q");  // row 3, the range's last, deleted
    ASSERT_GE(snaps.size(), 1u);
    EXPECT_EQ(sort().data.c2, kUnset);
    EXPECT_EQ(snaps[0].beeps, 1) << snaps[0].dump();
    // An ascending sort of 3 and 2 would have put 2 first, so the 3 shows that nothing was sorted.
    EXPECT_EQ(contents("A1"), "3");

    // The same rule for a query: the pointer goes to E3, the last row of the output range, before
    // that row is deleted, and Extract then beeps.
    run("/dqiA1..A2~cC1..C2~oE1..E3~q{GOTO}E3~/wdr~{HOME}/dqeq{SNAP}");
    ASSERT_GE(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].beeps, 1);  // the output range lost its last corner
}

TEST_F(DataCommandsTest, TheQueryKeyRepeatsTheLastOperationOrBeeps) {
    run("{QUERY}{SNAP}");
    ASSERT_GE(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].beeps, 1);

    // Records a, b, a stand under the heading in A1, and the criterion asks for a. Extract writes
    // the two matches to E2 and E3, below the heading in E1.
    run("Name~{DOWN}a~{DOWN}b~{DOWN}a~{GOTO}C1~Name~{DOWN}a~{GOTO}E1~Name~{HOME}/dqiA1..A4~cC1..C2~oE1~eq");
    EXPECT_EQ(contents("E3"), "'a");
    // The remembered operation is 2 for Extract, 3 for Delete and 0 for none.
    EXPECT_EQ(query().last_operation, 2);
    // A3 changes from b to a, so a repeated Extract finds three records and reaches E4.
    run("{GOTO}A3~a~{QUERY}");  // the Extract again, over the changed records
    EXPECT_EQ(contents("E4"), "'a");

    run("/dqd{ESC}q");  // the Delete menu left with Esc: not an operation yet
    EXPECT_EQ(query().last_operation, 2);
    run("/dqdcq");      // Cancel: neither
    EXPECT_EQ(query().last_operation, 2);
    run("/dqddq");
    // All three records match by now, so the input range shrinks to its heading row.
    EXPECT_EQ(query().input, range_at("A1"));  // every record went
    EXPECT_EQ(query().last_operation, 3);
    // Repeating a Delete still asks first; the closing c cancels it.
    run("{QUERY}{SNAP}c");  // the QUERY key shows the Cancel/Delete menu
    ASSERT_GE(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].line(1), "Cancel  Delete") << snaps[0].dump();

    // Reset forgets the last operation together with the ranges, so the QUERY key has nothing to
    // repeat and beeps.
    run("/dqrq{QUERY}{SNAP}");
    EXPECT_FALSE(query().input.is_set());
    EXPECT_EQ(query().last_operation, 0);
    EXPECT_EQ(snaps[0].beeps, 1);
}

TEST_F(DataCommandsTest, FindBeepsWhenNothingMatchesOrARangeIsUnset) {
    run("/dqf{SNAP}q");
    ASSERT_GE(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].beeps, 1);
    EXPECT_EQ(snaps[0].mode(), "MENU ");
    // Here all the ranges are set, but no record equals zz. As with the unset ranges above, Find
    // beeps and stays in the menu.
    run("Name~{DOWN}a~{GOTO}C1~Name~{DOWN}zz~{HOME}/dqiA1..A2~cC1..C2~f{SNAP}q");
    ASSERT_GE(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].beeps, 1);
    EXPECT_EQ(snaps[0].mode(), "MENU ");
}

TEST_F(DataCommandsTest, TableRangesArePromptedInTurnAndTheTableKeyNeedsThem) {
    run("{TABLE}{SNAP}");
    EXPECT_EQ(snaps[0].beeps, 1);  // no table yet
    // The prompts follow one another on a single line, the later ones beginning at columns 26 and
    // 53. Esc goes back to the previous prompt with its typed answer, here B9, and leaving this
    // way stores no table.
    run("/dt2A1..C3~{SNAP}B9~{SNAP}{ESC}{SNAP}{ESC}{ESC}{ESC}{SNAP}{ESC}{ESC}");
    ASSERT_GE(snaps.size(), 4u);
    EXPECT_EQ(snaps[0].line(1).substr(0, 26), "Enter Table range: A1..C3 ") << snaps[0].dump();
    EXPECT_EQ(snaps[0].line(1).substr(26), "Enter Input cell 1: A1");
    EXPECT_EQ(snaps[1].line(1).substr(53), "Enter Input cell 2: A1") << snaps[1].dump();
    EXPECT_EQ(snaps[2].line(1).substr(26), "Enter Input cell 1: B9") << snaps[2].dump();  // Esc: one back
    EXPECT_EQ(snaps[3].line(1).rfind("1  2  Reset", 0), 0u) << snaps[3].dump();
    EXPECT_EQ(table().kind, 0);

    // The settings are stored before the table is worked out, so a range too narrow to calculate
    // is still remembered, and the TABLE key beeps over it again.
    run("/dt1A1..A5~B1~");  // one column: a beep, but the table is set
    EXPECT_EQ(table().kind, 1);
    EXPECT_EQ(table().range, range_at("A1..A5"));
    run("{TABLE}{SNAP}");
    EXPECT_EQ(snaps[0].beeps, 1);
    run("/dtr{TABLE}{SNAP}");
    EXPECT_EQ(table().kind, 0);
    EXPECT_FALSE(table().input1.is_set());
    EXPECT_EQ(snaps[0].beeps, 1);
}

TEST_F(DataCommandsTest, FillAndDistributionRemember) {
    run("/dfA1..A3~5~2~100~");
    EXPECT_EQ(contents("A3"), "9");
    // Each prompt offers the value of the last fill, and a bare Enter accepts it.
    run("/df{SNAP}~{SNAP}~{SNAP}~{SNAP}~");
    ASSERT_GE(snaps.size(), 4u);
    EXPECT_EQ(snaps[0].line(1), "Enter Fill range: A1..A3") << snaps[0].dump();
    EXPECT_EQ(snaps[1].line(2), "Start: 5") << snaps[1].dump();
    EXPECT_EQ(snaps[3].line(2).substr(53), "Stop: 100");

    // With no values range stored, the prompt starts at the pointer's cell. Esc from the bins
    // returns to the typed A1..A3, and since the command is never finished nothing is stored.
    run("/dd{SNAP}A1..A3~{SNAP}{ESC}{SNAP}{ESC}{ESC}{ESC}");
    ASSERT_GE(snaps.size(), 3u);
    EXPECT_EQ(snaps[0].line(1), "Enter Values range: A1");
    EXPECT_EQ(snaps[1].line(1).substr(40), "Enter Bin range: A1") << snaps[1].dump();
    EXPECT_EQ(snaps[2].line(1), "Enter Values range: A1..A3") << snaps[2].dump();  // Esc at the bins: back
    EXPECT_FALSE(sheet.settings.distribution.values.is_set());

    // The column still holds 5, 7 and 9 from the fill. Counts go to the right of the bins: D1
    // takes values up to and including 7, and D2, one row past the last bin, takes those above it.
    run("{GOTO}C1~7~/ddA1..A3~C1~");
    EXPECT_EQ(contents("D1"), "2");  // 5 and 7
    EXPECT_EQ(contents("D2"), "1");  // 9
    EXPECT_EQ(sheet.settings.distribution.bins, range_at("C1"));
}

TEST_F(DataCommandsTest, AFillValueThatIsNoNumberAbandonsTheCommand) {
    // The bad start value ends the whole command with a message, and A1 stays empty.
    run("/dfA1..A3~2*~{SNAP}~");
    ASSERT_GE(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].line(24), "Illegal number input") << snaps[0].dump();
    EXPECT_EQ(contents("A1"), "");
    // The formula is worked out once, 3 times 2, and the result 6 is entered as a plain number.
    // The two bare Enters take the offered step and stop, and the step of 1 gives 7 in A2.
    run("{GOTO}B5~3~/dfA1..A3~+B5*2~~~");  // a formula's value at that moment
    EXPECT_EQ(contents("A1"), "6");
    EXPECT_EQ(contents("A2"), "7");
}

}  // namespace
}  // namespace zel::testing
