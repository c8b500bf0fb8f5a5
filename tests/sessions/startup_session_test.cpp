/*
 * Runs the real program from a scripted key sequence and checks its start and end: the start-up
 * screen, READY, a configuration error, driver files that cannot be loaded, and Quit. Each run
 * gets its own Session, and setup() comes before any driver file is overwritten. The scripts send
 * x to leave the start-up screen; a run not ended by Quit adds a last snapshot after those the
 * script asks for.
 */
#include <gtest/gtest.h>

#include "support/session.h"

namespace zel::testing {
namespace {

TEST(StartupSession, StartupBlockThenReadyWithEmptyFrame) {
    Session s;
    s.setup();
    auto r = s.run("{SNAP}x");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    ASSERT_EQ(r.snaps.size(), 2u);
    const Snapshot& first = r.snaps[0];
    // A blank field gives npos, which is not below 32, so this fails unless some text lies in
    // columns 24 to 55.
    EXPECT_EQ(first.text(8, 24, 32).find_first_not_of(' ') < 32, true) << first.dump();
    EXPECT_NE(first.line(8).find("Zelkon"), std::string::npos);
    EXPECT_EQ(first.text(13, 24, 32).find("Release 1A") != std::string::npos, true) << first.dump();
    EXPECT_NE(first.line(17).find("(Press Any Key To Continue)"), std::string::npos);
    // Lines count from 0, so 25 is one past the bottom line, 24: the cursor is off the text.
    EXPECT_EQ(first.cursor_y, 25);
    EXPECT_EQ(first.line(0), "");  // no indicator on the start-up screen
    EXPECT_EQ(first.line(24), "");
    const Snapshot& last = r.last();
    EXPECT_EQ(last.text(0, 75, 5), "READY") << last.dump();
    EXPECT_EQ(last.attr(0, 75), '1');
    EXPECT_EQ(last.text(3, 4, 9), "    A    ");
    EXPECT_EQ(last.text(4, 0, 4), "1   ");
    EXPECT_EQ(last.text(23, 0, 4), "20  ");
    EXPECT_EQ(last.line(24), "");
}

TEST(StartupSession, MissingConfigurationShowsErrorThenReady) {
    Session s;
    s.setup({}, false);
    auto r = s.run("x{SNAP}{ESC}");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].line(24), "Missing or illegal configuration file") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].text(0, 75, 5), "ERROR");
    EXPECT_EQ(r.last().text(0, 75, 5), "READY");
    EXPECT_EQ(r.last().line(24), "");
}

TEST(StartupSession, BrokenOrMissingDriversEndWithErrorLoadingDriver) {
    for (const char* file : {"KB.DRV", "PR.DRV", "TD.DRV"}) {
        for (bool remove : {true, false}) {
            Session s;
            s.setup();
            if (remove)
                s.write_file(file, "");
            else
                s.write_file(file, std::string(200, '\x01'));
            auto r = s.run("x");
            // The match is on the whole output, so the message must come with no screen drawing
            // around it.
            EXPECT_EQ(r.output, "Error loading driver") << file;
            EXPECT_NE(r.exit_status, 0) << file;
        }
    }
}

TEST(StartupSession, MissingGraphicsDriverIsNoError) {
    Session s;
    s.setup();
    // Unlike the three drivers above, a GD.DRV with unusable contents must not stop the program
    // from reaching READY.
    s.write_file("GD.DRV", "garbage");
    auto r = s.run("x");
    EXPECT_EQ(r.exit_status, 0) << r.output;
    EXPECT_EQ(r.last().text(0, 75, 5), "READY");
}

TEST(StartupSession, QuitYesEndsTheProgramAndNoReturnsToReady) {
    Session s;
    s.setup();
    // Enter takes the menu's first choice, No, and the snapshot shows READY; the second /q is
    // answered with y.
    auto r = s.run("x/q~{SNAP}/qy", {});
    EXPECT_EQ(r.exit_status, 0) << r.output;
    // Quit ends the run itself: no last snapshot follows the one taken in READY.
    ASSERT_EQ(r.snaps.size(), 1u);
    EXPECT_EQ(r.snaps[0].text(0, 75, 5), "READY") << r.snaps[0].dump();
}

}  // namespace
}  // namespace zel::testing
