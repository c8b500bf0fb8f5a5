// The terminal drivers on a real terminal: the test runs this test program
// again as a probe inside a detached tmux session, types keys into it with
// tmux and reads the screen back. Skipped when tmux is not installed.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "drivers/devices.h"
#include "support/scratch_dir.h"
#include "support/tmux.h"

namespace zel {
namespace {

void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void put(DisplayDriver& d, int col, int row, const std::string& s, std::uint8_t attr = 0) {
    d.put_text(row * d.width() + col, reinterpret_cast<const std::uint8_t*>(s.data()), static_cast<int>(s.size()),
               attr);
}

// The probe: loads the terminal drivers from the driver files in `dir`,
// shows a screen, then logs every raw key code to dir/KEYS until "q". Mode
// "exit" then leaves through exit() and "term" through SIGTERM, without
// shutting the drivers down.
int run_probe(const std::string& dir, const std::string& mode) {
    Devices devices(dir);
    if (!devices.load(DriverKind::Keyboard, dir + "/KB.DRV") || !devices.load(DriverKind::Printer, dir + "/PR.DRV") ||
        !devices.load(DriverKind::Display, dir + "/TD.DRV")) {
        write_file(dir + "/READY", "load failed");
        return 3;
    }
    DisplayDriver& d = *devices.display();
    d.init();
    put(d, 0, 0, "Zelkon probe");
    put(d, 0, 1, std::string("\x01\x02\xB0\xDB\xE0\x7F\x00x", 8));
    put(d, 0, 2, "rev", kAttrHighlight);
    put(d, 5, 2, "unp", kAttrUnprotected);
    put(d, 10, 2, "WAIT", kAttrWait);
    put(d, 0, 3, "\x1B\x07\x0D\x0A\x08|");  // control bytes show as their symbols
    put(d, d.width() - 3, d.height() - 1, "END");
    d.set_cursor(5, 6);
    d.show();
    put(d, 0, 5, "not shown");
    write_file(dir + "/READY", std::to_string(d.width()) + "x" + std::to_string(d.height()));
    std::string log;
    for (;;) {
        const std::uint16_t k = devices.keyboard()->take(6);
        log += std::to_string(k) + " ";
        write_file(dir + "/KEYS", log);
        if (k == 'q') break;
    }
    if (mode == "term") ::raise(SIGTERM);
    if (mode == "exit") std::exit(0);
    devices.shutdown();
    return 0;
}

// Runs as the probe, before any test, when the environment asks for it.
const bool kProbeRun = [] {
    if (const char* dir = std::getenv("ZEL_TERMINAL_PROBE")) {
        const char* mode = std::getenv("ZEL_TERMINAL_PROBE_MODE");
        std::exit(run_probe(dir, mode ? mode : ""));
    }
    return false;
}();

std::string self_path() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

using zel::testing::have_tmux;
using zel::testing::wait_for;

// Starts the probe in the pane; afterwards the pane's shell records the
// exit status and the terminal modes.
// `env` is put before the probe's command ("NAME=value "); NO_COLOR is
// unset unless it says so.
void start_probe(const zel::testing::TmuxPane& t, const testing::ScratchDir& dir, const std::string& mode,
                 const std::string& env = "") {
    const std::string d = "'" + dir.root() + "'";
    dir.write_file("probe.sh", "unset NO_COLOR\n" + env + "ZEL_TERMINAL_PROBE=" + d + " ZEL_TERMINAL_PROBE_MODE=" + mode + " '" + self_path() +
                              "'\necho $? > " + d + "/STATUS\nstty -a > " + d + "/STTY\nsleep 30\n");
    t.start(dir.root() + "/probe.sh");
}

void write_driver_files(const testing::ScratchDir& dir) {
    dir.write_file("TD.DRV", driver_file_bytes(DriverKind::Display, "terminal", 0, 0));
    dir.write_file("KB.DRV", driver_file_bytes(DriverKind::Keyboard, "terminal"));
    dir.write_file("PR.DRV", driver_file_bytes(DriverKind::Printer, "file OUT.PRN"));
}

// The terminal modes are back to the shell's: line editing and echo on.
void expect_terminal_restored(const testing::ScratchDir& dir) {
    ASSERT_TRUE(wait_for([&] { return dir.exists("STTY") && !dir.read_file("STTY").empty(); }));
    const std::string modes = " " + dir.read_file("STTY");
    EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
    EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
    EXPECT_EQ(modes.find("-icanon"), std::string::npos) << modes;
}

TEST(TerminalInTmux, ShowsTheScreenAndReadsTheKeys) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    testing::ScratchDir dir;
    write_driver_files(dir);
    zel::testing::TmuxPane t(dir.root());
    start_probe(t, dir, "");
    ASSERT_TRUE(wait_for([&] { return dir.exists("READY") && !dir.read_file("READY").empty(); }));
    ASSERT_EQ(dir.read_file("READY"), "80x25");  // size 0: the terminal's
    ASSERT_TRUE(wait_for([&] { return t.screen().find("Zelkon probe") != std::string::npos; }));
    const std::string screen = t.screen();
    EXPECT_NE(screen.find("\u263A\u263B\u2591\u2588\u03B1\u2302 x"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\u2190\u2022\u266A\u25D9\u25D8|"), std::string::npos) << screen;
    EXPECT_NE(screen.find("END"), std::string::npos);
    EXPECT_EQ(screen.find("not shown"), std::string::npos);
    // Reverse video for the highlight; where the terminal has colours,
    // cyan for unprotected cells and black on yellow for WAIT.
    const std::string escaped = t.screen(true);
    EXPECT_NE(escaped.find("\033[7mrev"), std::string::npos) << escaped;
    EXPECT_NE(escaped.find("\033[36munp"), std::string::npos) << escaped;
    EXPECT_NE(escaped.find("\033[30m\033[43mWAIT"), std::string::npos) << escaped;

    for (const char* k : {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "Up", "Down",
                          "Left", "Right", "PPage", "NPage", "Home", "End", "DC", "BSpace", "Tab", "BTab",
                          "C-Left", "C-Right", "Enter", "Escape", "M-a", "M-Z", "C-c", "-l x", "-l \u00e9",
                          "-l \u20ac", "q"})
        t.keys(k);
    const std::string expected =
        "142 143 144 145 146 147 148 149 150 151 152 128 129 130 131 132 133 136 137 141 8 9 139 134 135 13 "
        "27 162 187 138 120 386 113 ";
    ASSERT_TRUE(wait_for([&] { return !dir.read_file("STATUS").empty(); })) << dir.read_file("KEYS");
    EXPECT_EQ(dir.read_file("KEYS"), expected);
    EXPECT_EQ(dir.read_file("STATUS"), "0\n");
    expect_terminal_restored(dir);
}

// The keypad in application mode, Home and End in the forms terminals
// send them, and a sequence of no known key, under terminal types that
// name these keys differently (or not at all).
class TerminalTypeInTmux : public ::testing::TestWithParam<std::string> {};

TEST_P(TerminalTypeInTmux, KeypadKeysAndEscapeSequencesGiveTheirKeys) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    const std::string term = GetParam();
    if (std::system(("infocmp " + term + " >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "no terminal description " << term;
    testing::ScratchDir dir;
    write_driver_files(dir);
    zel::testing::TmuxPane t(dir.root());
    start_probe(t, dir, "", "TERM=" + term + " ");
    ASSERT_TRUE(wait_for([&] { return dir.exists("READY") && !dir.read_file("READY").empty(); }));
    ASSERT_TRUE(wait_for([&] { return t.screen().find("Zelkon probe") != std::string::npos; }));

    struct Key {
        const char* tmux;  // send-keys arguments
        const char* codes;
    };
    const Key keys[] = {
        {"KPEnter", "13 "},
        {"KP0 KP1 KP2 KP3 KP4 KP5 KP6 KP7 KP8 KP9", "48 49 50 51 52 53 54 55 56 57 "},
        {"'KP*' KP+ KP- KP. KP/", "42 43 45 46 47 "},
        {"-H 1b 4f 4d", "13 "},                // Esc O M
        {"-H 1b 4f 75", "53 "},                // Esc O u
        {"Home End", "136 137 "},
        {"-H 1b 5b 31 7e", "136 "},            // Esc [ 1 ~
        {"-H 1b 5b 34 7e", "137 "},            // Esc [ 4 ~
        {"-H 1b 5b 48", "136 "},               // Esc [ H
        {"-H 1b 5b 46", "137 "},               // Esc [ F
        {"-H 1b 4f 48", "136 "},               // Esc O H
        {"-H 1b 4f 46", "137 "},               // Esc O F
        {"-H 1b 5b 39 39 7e", ""},             // Esc [ 99 ~: no key
        {"x", "120 "},
    };
    std::string expected;
    for (const Key& k : keys) {
        t.keys(k.tmux);
        expected += k.codes;
        // One key at a time, so that no two run together into one sequence.
        ASSERT_TRUE(wait_for([&] { return dir.read_file("KEYS") == expected; }))
            << k.tmux << ": " << dir.read_file("KEYS");
    }
    t.keys("M-O");  // Esc O and nothing more: Alt-O
    expected += "176 ";
    ASSERT_TRUE(wait_for([&] { return dir.read_file("KEYS") == expected; })) << dir.read_file("KEYS");
    t.keys("q");
    ASSERT_TRUE(wait_for([&] { return dir.exists("STATUS"); })) << dir.read_file("KEYS");
    EXPECT_EQ(dir.read_file("KEYS"), expected + "113 ");
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, TerminalTypeInTmux,
                         ::testing::Values("tmux-256color", "screen", "xterm-256color"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });


TEST(TerminalInTmux, NoColorTurnsTheColoursOff) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    testing::ScratchDir dir;
    write_driver_files(dir);
    zel::testing::TmuxPane t(dir.root());
    start_probe(t, dir, "", "NO_COLOR= ");
    ASSERT_TRUE(wait_for([&] { return t.screen().find("WAIT") != std::string::npos; })) << t.screen();
    const std::string escaped = t.screen(true);
    EXPECT_NE(escaped.find("\033[7mrev"), std::string::npos) << escaped;
    EXPECT_NE(escaped.find("\033[1munp"), std::string::npos) << escaped;
    // WAIT blinks in reverse video: the attributes set just before it.
    const std::size_t wait = escaped.find("WAIT");
    ASSERT_NE(wait, std::string::npos);
    const std::size_t sgr = escaped.rfind("\033[", wait);
    const std::string params = ";" + escaped.substr(sgr + 2, wait - sgr - 3) + ";";
    EXPECT_NE(params.find(";5;"), std::string::npos) << params;
    EXPECT_NE(params.find(";7;"), std::string::npos) << params;
    for (const char* colour : {"\033[36m", "\033[43m", "\033[30m"}) EXPECT_EQ(escaped.find(colour), std::string::npos) << escaped;
    t.keys("q");
    ASSERT_TRUE(wait_for([&] { return dir.exists("STATUS"); }));
    EXPECT_EQ(dir.read_file("STATUS"), "0\n");
}

TEST(TerminalInTmux, TheTerminalIsRestoredAtExitAndOnAFatalSignal) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    for (const std::string mode : {"exit", "term"}) {
        SCOPED_TRACE(mode);
        testing::ScratchDir dir;
        write_driver_files(dir);
        zel::testing::TmuxPane t(dir.root());
        start_probe(t, dir, mode);
        ASSERT_TRUE(wait_for([&] { return dir.exists("READY") && !dir.read_file("READY").empty(); }));
        ASSERT_TRUE(wait_for([&] { return t.screen().find("Zelkon probe") != std::string::npos; }));
        t.keys("q");
        ASSERT_TRUE(wait_for([&] { return !dir.read_file("STATUS").empty(); }));
        EXPECT_EQ(dir.read_file("STATUS"), mode == "exit" ? "0\n" : "143\n");
        expect_terminal_restored(dir);
        // The screen the shell is back on is the one from before the probe.
        EXPECT_EQ(t.screen().find("Zelkon probe"), std::string::npos);
    }
}

}  // namespace
}  // namespace zel
