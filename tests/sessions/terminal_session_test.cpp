// The real program on a real terminal (tmux): the start-up screen, READY
// after a key, Ctrl-C acting as Esc in ERROR mode, an entry, a menu opened
// and left, and the terminal left sane after Quit; the keypad and escape
// sequences under several terminal types.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#include "support/session.h"
#include "support/tmux.h"

namespace zel::testing {
namespace {

// Starts zel in the pane, under terminal type `term` when one is given,
// with the terminal drivers and no ZEL.CNF, and takes it to READY past the
// start-up screen and the configuration error. Afterwards the pane's shell
// records the exit status and the terminal modes.
void start_zel(Session& s, const TmuxPane& t, const std::string& term = "") {
    SessionResult setup = Session::run_program(program_path("zelsetup"), {}, s.home());
    ASSERT_EQ(setup.exit_status, 0) << setup.output;
    const std::string h = "'" + s.home() + "'";
    s.write_file("run.sh", "cd " + h + "\n" + (term.empty() ? "" : "TERM=" + term + " ") + "ZEL_DRIVE_A=" + h +
                               " ZEL_DRIVE_B='" + s.work() + "' '" + program_path("zel") + "'\necho $? > " + h +
                               "/STATUS\nstty -a > " + h + "/STTY\nsleep 30\n");
    t.start(s.home() + "/run.sh");
    ASSERT_TRUE(t.wait_for_text("(Press Any Key To Continue)")) << t.screen();
    EXPECT_NE(t.screen().find("Release 1A"), std::string::npos);
    t.keys("x");
    ASSERT_TRUE(t.wait_for_text("Missing or illegal configuration file")) << t.screen();
    EXPECT_NE(t.screen().find("ERROR"), std::string::npos);
    t.keys("C-c");
    ASSERT_TRUE(t.wait_for_text("READY")) << t.screen();
    EXPECT_EQ(t.screen().find("Missing or illegal"), std::string::npos);
}

// Quits through the menu: the program ends with status 0 and leaves the
// terminal sane.
void quit(Session& s, const TmuxPane& t) {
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

TEST(TerminalSession, StartupReadyErrorAndQuit) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    Session s;
    TmuxPane t(s.home());
    start_zel(s, t);
    if (HasFatalFailure()) return;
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
    quit(s, t);
}

// Keypad keys in application mode and keys in escape sequences the
// terminal description may not name: keypad Enter ends an entry, keypad
// digits are typed, Home moves in each of its forms, and a sequence of no
// known key types nothing into the cell.
class TerminalTypeSession : public ::testing::TestWithParam<std::string> {};

TEST_P(TerminalTypeSession, KeypadAndEscapeSequencesNeverTypeIntoACell) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    const std::string term = GetParam();
    if (std::system(("infocmp " + term + " >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "no terminal description " << term;
    Session s;
    TmuxPane t(s.home());
    start_zel(s, t, term);
    if (HasFatalFailure()) return;
    t.keys("-l 123");
    t.keys("KPEnter");
    ASSERT_TRUE(t.wait_for_text("A1: 123")) << t.screen();
    EXPECT_EQ(t.screen().find("123M"), std::string::npos) << t.screen();
    t.keys("Down");
    t.keys("KP5 KP7 KP. KP5");
    t.keys("-H 1b 4f 4d");  // Esc O M
    ASSERT_TRUE(t.wait_for_text("A2: 57.5")) << t.screen();
    for (const char* home : {"Home", "-H 1b 5b 31 7e", "-H 1b 5b 48", "-H 1b 4f 48"}) {
        SCOPED_TRACE(home);
        t.keys(home);
        ASSERT_TRUE(t.wait_for_text("A1: 123")) << t.screen();
        t.keys("Down");
        ASSERT_TRUE(t.wait_for_text("A2: 57.5")) << t.screen();
    }
    t.keys("Up");
    ASSERT_TRUE(t.wait_for_text("A1: 123")) << t.screen();
    t.keys("-H 1b 5b 39 39 7e");  // Esc [ 99 ~
    t.keys("-H 1b 4f 7a");        // Esc O z
    t.keys("Enter");
    t.keys("Down");
    ASSERT_TRUE(t.wait_for_text("A2: 57.5")) << t.screen();
    t.keys("Up");
    ASSERT_TRUE(t.wait_for_text("A1: 123")) << t.screen();
    const std::string screen = t.screen();
    EXPECT_NE(screen.find("READY"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("99~"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Oz"), std::string::npos) << screen;
    quit(s, t);
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, TerminalTypeSession,
                         ::testing::Values("tmux-256color", "screen", "xterm-256color"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace zel::testing
