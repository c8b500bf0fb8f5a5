// The real program on a real terminal (tmux): the start-up screen, READY
// after a key, Ctrl-C acting as Esc in ERROR mode, an entry, a menu opened
// and left, and the terminal left sane after Quit.
#include <gtest/gtest.h>

#include "support/session.h"
#include "support/tmux.h"

namespace zel::testing {
namespace {

TEST(TerminalSession, StartupReadyErrorAndQuit) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    Session s;
    // Terminal display and keyboard; no ZEL.CNF, so the program starts with an error.
    SessionResult setup = Session::run_program(program_path("zelsetup"), {}, s.home());
    ASSERT_EQ(setup.exit_status, 0) << setup.output;
    const std::string h = "'" + s.home() + "'";
    s.write_file("run.sh", "cd " + h + "\nZEL_DRIVE_A=" + h + " ZEL_DRIVE_B='" + s.work() + "' '" +
                               program_path("zel") + "'\necho $? > " + h + "/STATUS\nstty -a > " + h +
                               "/STTY\nsleep 30\n");
    TmuxPane t(s.home());
    t.start(s.home() + "/run.sh");
    ASSERT_TRUE(t.wait_for_text("(Press Any Key To Continue)")) << t.screen();
    EXPECT_NE(t.screen().find("Release 1A"), std::string::npos);
    t.keys("x");
    ASSERT_TRUE(t.wait_for_text("Missing or illegal configuration file")) << t.screen();
    EXPECT_NE(t.screen().find("ERROR"), std::string::npos);
    t.keys("C-c");
    ASSERT_TRUE(t.wait_for_text("READY")) << t.screen();
    EXPECT_EQ(t.screen().find("Missing or illegal"), std::string::npos);
    t.keys("-l 4567");
    t.keys("Enter");
    ASSERT_TRUE(t.wait_for_text("A1: 4567")) << t.screen();
    EXPECT_NE(t.screen().find("1       4567"), std::string::npos) << t.screen();
    t.keys("/");
    ASSERT_TRUE(t.wait_for_text("Worksheet  Range  Copy")) << t.screen();
    t.keys("w");
    ASSERT_TRUE(t.wait_for_text("Global  Insert  Delete")) << t.screen();
    t.keys("Escape");
    t.keys("Escape");
    ASSERT_TRUE(t.wait_for_text("READY")) << t.screen();
    EXPECT_EQ(t.screen().find("Global  Insert"), std::string::npos);
    t.keys("/");
    ASSERT_TRUE(t.wait_for_text("Worksheet  Range  Copy")) << t.screen();
    t.keys("q");
    t.keys("y");
    ASSERT_TRUE(wait_for([&] { return !s.read_file("STATUS").empty(); })) << t.screen();
    EXPECT_EQ(s.read_file("STATUS"), "0\n");
    ASSERT_TRUE(wait_for([&] { return !s.read_file("STTY").empty(); }));
    const std::string modes = " " + s.read_file("STTY");
    EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
    EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
}

}  // namespace
}  // namespace zel::testing
