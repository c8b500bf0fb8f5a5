// The programs as a user installs them: `cmake --install` of this build into
// a fresh prefix, then the installed zel started in another directory (its
// home set up on first use, drives A: and B: mapped), the installed
// translators and zelsetup, and a man page beside every installed program.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/scratch_dir.h"
#include "support/session.h"
#include "support/tmux.h"

namespace zel::testing {
namespace {

namespace fs = std::filesystem;

const std::set<std::string> kInstalledPrograms = {"zel",    "zelsetup", "zelhelp", "brevin",
                                                  "dorval", "sapnor",   "ketrin",  "lumbra"};

class Installed : public ::testing::Test {
protected:
    // cmake writes its install manifest into the build directory, so tests
    // that run at the same time install one after another.
    void SetUp() override {
        const std::string lock_path = std::string(ZEL_BIN_DIR) + "/install.lock";
        const int lock = open(lock_path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
        ASSERT_GE(lock, 0) << lock_path;
        // This blocks until the holder closes its descriptor. The kernel also drops the lock when
        // a process dies, so a crashed test leaves nothing to clear up.
        flock(lock, LOCK_EX);
        // CMake puts DESTDIR in front of the prefix. Setting it empty keeps an inherited value
        // from moving the tree out of prefix.
        const SessionResult r = Session::run_program(
            ZEL_CMAKE_COMMAND, {"--install", ZEL_BIN_DIR, "--prefix", prefix}, dir.root(), {{"DESTDIR", ""}}, 120);
        // The lock is released before the status is asserted, because a failed ASSERT returns from
        // SetUp at once and would leave the descriptor open and locked.
        close(lock);
        ASSERT_EQ(r.exit_status, 0) << r.output;
    }

    std::string bin(const std::string& name) const { return prefix + "/bin/" + name; }

    // dir must stay ahead of the three paths: members are initialised in declaration order, and
    // the paths call dir.make_dir.
    ScratchDir dir;
    const std::string prefix = dir.make_dir("prefix");
    const std::string work = dir.make_dir("work");   // where the user starts zel
    const std::string user = dir.make_dir("user");   // HOME
};

TEST_F(Installed, ZelStartedElsewhereSavesWhereItWasStartedUnlessBIsMapped) {
    // A home prepared for a scripted session; ZEL_HOME points at it.
    const std::string home = dir.make_dir("home");
    // zelsetup runs with the home as its working directory. S.TXT and K.TXT are relative names
    // that zel later resolves in ZEL_HOME, which is why the script is written to home and the dump
    // is read from it, though zel starts in work.
    const SessionResult setup = Session::run_program(
        bin("zelsetup"), {"--display", "dump:S.TXT", "--keyboard", "script:K.TXT", "--config"}, home);
    ASSERT_EQ(setup.exit_status, 0) << setup.output;
    // x passes the startup screen. 21 goes into A1 as DOWN moves to A2, which gets +A1*2, so the
    // snapshot shows 42; /fs saves the sheet as SUM before the snapshot is taken.
    dir.write_file("home/K.TXT", "x21{DOWN}+A1*2~/fsSUM~{SNAP}");

    const std::string other = dir.make_dir("other");
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::string saved_in, not_in;
    };
    const Case cases[] = {
        {"B: is the start directory", {}, work, other},
        {"a B: mapping of the user's is kept", {{"ZEL_DRIVE_B", other}}, other, work},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> env = {{"ZEL_HOME", home}, {"HOME", user}, {"ZEL_TODAY", "2026-12-18"}};
        env.insert(c.env.begin(), c.env.end());
        const SessionResult r = Session::run_program(bin("zel"), {}, work, env);
        EXPECT_EQ(r.exit_status, 0) << r.output;
        const std::vector<Snapshot> snaps = parse_snapshots(dir.read_file("home/S.TXT"));
        ASSERT_FALSE(snaps.empty()) << r.output;
        EXPECT_EQ(snaps.front().text(0, 0, 9), "A2: +A1*2") << snaps.front().dump();
        EXPECT_NE(snaps.front().line(5).find("42"), std::string::npos) << snaps.front().dump();
        EXPECT_TRUE(fs::exists(c.saved_in + "/SUM.WKS"));
        EXPECT_FALSE(fs::exists(c.not_in + "/SUM.WKS"));
        EXPECT_FALSE(dir.exists("home/SUM.WKS"));
        // The second case expects no SUM.WKS in work, which is where the first one saved it, so
        // the file has to go before the next turn.
        fs::remove(c.saved_in + "/SUM.WKS");
    }
    // ZEL_HOME named the home: nothing was set up in ~/.zelkon.
    EXPECT_FALSE(dir.exists("user/.zelkon"));
}

TEST_F(Installed, FirstUseOnATerminalSetsUpTheHomeInHomeDotZelkon) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    // PATH puts the installed bin first and ZEL_HOME is not set here, so the home comes from HOME.
    // The sleep keeps the pane alive after zel ends, so its screen can still be shown when a check
    // fails.
    dir.write_file("run.sh", "cd '" + work + "'\nHOME='" + user + "' PATH='" + prefix +
                                 "/bin':\"$PATH\" zel\necho $? > '" + dir.path("STATUS") + "'\nsleep 30\n");
    TmuxPane t(dir.root());
    t.start(dir.path("run.sh"));
    ASSERT_TRUE(t.wait_for_text("(Press Any Key To Continue)")) << t.screen();
    t.keys("x");
    ASSERT_TRUE(t.wait_for_text("READY")) << t.screen();
    // ZEL.CNF was written with the driver files: no configuration error.
    EXPECT_EQ(t.screen().find("configuration file"), std::string::npos) << t.screen();
    t.keys("7");
    t.keys("Enter");
    t.keys("/");
    t.keys("f");
    t.keys("s");
    t.keys("FIRST");
    t.keys("Enter");
    // tmux delivers keys without waiting for zel to act on them, so the save is awaited by polling
    // before the quit keys are sent.
    ASSERT_TRUE(wait_for([&] { return fs::exists(work + "/FIRST.WKS"); })) << t.screen();
    t.keys("/");
    t.keys("q");
    t.keys("y");
    // The shell creates STATUS before echo fills it, so the wait is for content, not for the file.
    ASSERT_TRUE(wait_for([&] { return !dir.read_file("STATUS").empty(); })) << t.screen();
    EXPECT_EQ(dir.read_file("STATUS"), "0\n");
    EXPECT_EQ(dir.names("user/.zelkon"),
              (std::vector<std::string>{"KB.DRV", "PR.DRV", "TD.DRV", "ZEL.CNF", "ZEL.HLP"}));
}

TEST_F(Installed, TheHelpFileReachesTheHomeAndHelpShowsItsScreens) {
    const std::string installed = prefix + "/share/zelkon/ZEL.HLP";
    ASSERT_TRUE(fs::exists(installed));
    const std::string home = dir.make_dir("home");
    const SessionResult setup = Session::run_program(
        bin("zelsetup"), {"--display", "dump:S.TXT", "--keyboard", "script:K.TXT", "--config"}, home);
    ASSERT_EQ(setup.exit_status, 0) << setup.output;
    // The first HELP is pressed in READY mode and the second with the main menu open, so the two
    // snapshots show help chosen by context. The program ends with status 0 once the script runs
    // out.
    dir.write_file("home/K.TXT", "x{HELP}{SNAP}{ESC}/{HELP}{SNAP}");
    // An older help file in the home is replaced by the installed one.
    dir.write_file("home/ZEL.HLP", "old");
    // Freshly written, the old file would be newer than the installed one, and the replacement
    // would not be put to the test.
    fs::last_write_time(dir.path("home/ZEL.HLP"), fs::last_write_time(installed) - std::chrono::hours(1));
    const SessionResult r = Session::run_program(bin("zel"), {}, work, {{"ZEL_HOME", home}, {"HOME", user}});
    EXPECT_EQ(r.exit_status, 0) << r.output;
    EXPECT_EQ(dir.read_file("home/ZEL.HLP"), dir.read_file("prefix/share/zelkon/ZEL.HLP"));
    const std::vector<Snapshot> snaps = parse_snapshots(dir.read_file("home/S.TXT"));
    ASSERT_GE(snaps.size(), 2u) << r.output;
    EXPECT_EQ(snaps[0].line(3).rfind("READY mode", 0), 0u) << snaps[0].dump();
    EXPECT_EQ(snaps[0].text(0, 75, 5), "HELP ");
    EXPECT_EQ(snaps[1].line(3).rfind("The main menu", 0), 0u) << snaps[1].dump();
}

TEST_F(Installed, ProgramsPrintTheirUsage) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
        int status;
        const char* text;
    };
    // Asking for help gives status 0 and a wrong call gives 2. The newline after "usage: zel" pins
    // that nothing follows the name.
    const Case cases[] = {
        {"brevin", {}, 2, "brevin input output"},
        {"dorval", {}, 2, "dorval <inputfile> <outputfile> <flags>"},
        {"sapnor", {}, 2, "sapnor input output"},
        {"ketrin", {}, 2, "ketrin <inputfile> [<outputfile>] [<rangename>]"},
        {"lumbra", {}, 2, "lumbra <input> [<output>]"},
        {"zelsetup", {"--help"}, 0, "usage: zelsetup [--display"},
        {"zelsetup", {"--bogus"}, 2, "usage: zelsetup [--display"},
        {"zel", {"--help"}, 0, "usage: zel\n"},
        {"zel", {"A:BUDGET"}, 2, "zel: takes no arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const SessionResult r = Session::run_program(bin(c.program), c.args, work, {{"HOME", user}});
        EXPECT_EQ(r.exit_status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.text), std::string::npos) << r.output;
    }
    // Nothing was set up for a usage.
    EXPECT_FALSE(dir.exists("user/.zelkon"));
    EXPECT_TRUE(dir.names("work").empty());
}

TEST_F(Installed, EveryProgramInBinHasItsManPageAndZelItselfIsInLibexec) {
    std::set<std::string> in_bin;
    for (const auto& e : fs::directory_iterator(prefix + "/bin")) in_bin.insert(e.path().filename().string());
    for (const std::string& p : kInstalledPrograms) EXPECT_EQ(in_bin.count(p), 1u) << p;
    // Walking what was really installed, not the list of expected names, makes a newly added
    // program fail here until it has a page.
    for (const std::string& p : in_bin)
        EXPECT_TRUE(fs::exists(prefix + "/share/man/man1/" + p + ".1")) << "no man page man/" << p << ".1";
    EXPECT_EQ(access((prefix + "/libexec/zelkon/zel").c_str(), X_OK), 0);
}

}  // namespace
}  // namespace zel::testing
