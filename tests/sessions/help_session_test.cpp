// The help screens in the real program, with the help file the build made
// in its home: HELP in READY, in a menu, at a range prompt and on an error
// screen, a topic followed and left again; no help without the file; and
// the launcher of the build putting the file into the home.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/session.h"

namespace zel::testing {
namespace {

// The help file the build made.
std::string built_help() {
    const std::vector<std::uint8_t> bytes = read_bytes(program_path("ZEL.HLP"));
    return std::string(bytes.begin(), bytes.end());
}

class HelpSession : public ::testing::Test {
protected:
    void SetUp() override {
        s.setup();
        s.write_file("ZEL.HLP", built_help());
    }
    SessionResult run(const std::string& script) {
        SessionResult r = s.run("x" + script);
        EXPECT_EQ(r.exit_status, 0) << r.output;
        return r;
    }
    // The help screen's first line, as far as the test needs it.
    static bool shows(const Snapshot& sn, const std::string& title) {
        return sn.line(3).rfind(title, 0) == 0 && sn.text(0, 75, 5) == "HELP ";
    }
    Session s;
};

TEST_F(HelpSession, EachPlaceShowsItsOwnScreen) {
    const SessionResult r = run(
        "{HELP}{SNAP}{ESC}{SNAP}"
        "/wg{HELP}{SNAP}{ESC}{SNAP}{ESC}{ESC}{ESC}"
        "/re{RIGHT}{HELP}{SNAP}{ESC}{SNAP}{ESC}{ESC}"
        "/ri~{HELP}{SNAP}{ESC}{SNAP}{ESC}");
    ASSERT_EQ(r.snaps.size(), 9u);  // and the one at the end of the script
    EXPECT_TRUE(shows(r.snaps[0], "READY mode")) << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].text(0, 75, 5), "READY");
    EXPECT_EQ(r.snaps[1].text(3, 4, 9), "    A    ") << "the window border is back";
    EXPECT_TRUE(shows(r.snaps[2], "/Worksheet Global: settings")) << r.snaps[2].dump();
    EXPECT_EQ(r.snaps[3].text(0, 75, 5), "MENU ");
    EXPECT_EQ(r.snaps[3].line(1).rfind("Format  Label-Prefix", 0), 0u) << r.snaps[3].dump();
    EXPECT_TRUE(shows(r.snaps[4], "/Range Erase: empty cells")) << r.snaps[4].dump();
    EXPECT_EQ(r.snaps[5].line(1), "Enter range to erase: A1..B1") << r.snaps[5].dump();
    EXPECT_EQ(r.snaps[5].text(0, 75, 5), "POINT");
    EXPECT_TRUE(shows(r.snaps[6], "An error stopped the command")) << r.snaps[6].dump();
    EXPECT_EQ(r.snaps[7].text(0, 75, 5), "ERROR");
    EXPECT_EQ(r.snaps[7].line(24), "No unprotected cells in range");
}

TEST_F(HelpSession, ATopicLeadsToItsScreenAndBackspaceComesBack) {
    // The READY screen's first topic is LABEL mode.
    const SessionResult r = run("{HELP}~{SNAP}{BS}{SNAP}{BS}{SNAP}{ESC}");
    ASSERT_EQ(r.snaps.size(), 4u);
    EXPECT_TRUE(shows(r.snaps[0], "LABEL mode")) << r.snaps[0].dump();
    EXPECT_TRUE(shows(r.snaps[1], "READY mode")) << r.snaps[1].dump();
    EXPECT_EQ(r.snaps[2].beeps - r.snaps[1].beeps, 1);
}

TEST(HelpSessionWithoutFile, HelpDoesNothingWithoutAHelpFileOrWithAnother) {
    for (const char* file : {"", "not a help file"}) {
        SCOPED_TRACE(file);
        Session s;
        s.setup();
        if (*file) s.write_file("ZEL.HLP", file);
        const SessionResult r = s.run("x{SNAP}{HELP}{SNAP}");
        ASSERT_EQ(r.exit_status, 0) << r.output;
        ASSERT_EQ(r.snaps.size(), 3u);
        EXPECT_EQ(r.snaps[2].lines, r.snaps[1].lines);
        EXPECT_EQ(r.snaps[2].beeps, r.snaps[1].beeps);
    }
}

TEST(HelpSessionLauncher, TheBuildsLauncherPutsTheHelpFileIntoTheHome) {
    ScratchDir dir;
    const std::string home = dir.make_dir("home");
    const std::string work = dir.make_dir("work");
    const SessionResult setup = Session::run_program(
        program_path("zelsetup"), {"--display", "dump:S.TXT", "--keyboard", "script:K.TXT", "--config"}, home);
    ASSERT_EQ(setup.exit_status, 0) << setup.output;
    dir.write_file("home/K.TXT", "x{HELP}{SNAP}");
    const SessionResult r = Session::run_program(program_path("bin/zel"), {}, work, {{"ZEL_HOME", home}});
    EXPECT_EQ(r.exit_status, 0) << r.output;
    EXPECT_EQ(dir.read_file("home/ZEL.HLP"), built_help());
    const std::vector<Snapshot> snaps = parse_snapshots(dir.read_file("home/S.TXT"));
    ASSERT_FALSE(snaps.empty()) << r.output;
    EXPECT_EQ(snaps[0].line(3).rfind("READY mode", 0), 0u) << snaps[0].dump();
}

}  // namespace
}  // namespace zel::testing
