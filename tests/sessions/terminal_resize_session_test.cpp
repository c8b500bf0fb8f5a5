// The real program on a terminal (tmux) that is resized while it runs: a
// worksheet with frozen titles and a vertical split, laid out again for
// 80 x 25, 100 x 30 and back at 132 x 43; a terminal too small for it shows
// the notice and takes no keys; the worksheet saved afterwards is the one
// saved before, but for the sizes in its window blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/session.h"
#include "support/tmux.h"

namespace zel::testing {
namespace {

// The spans [first, last) of screen columns in reverse video on a line
// captured with its escape sequences.
std::vector<std::pair<int, int>> reverse_spans(const std::string& line) {
    std::vector<std::pair<int, int>> spans;
    bool reverse = false;
    int col = 0;
    auto set = [&](bool on) {
        if (on && !reverse) spans.push_back({col, -1});
        if (!on && reverse) spans.back().second = col;
        reverse = on;
    };
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == '\033' && i + 1 < line.size() && line[i + 1] == '[') {
            const std::size_t end = line.find_first_of("ABCDEFGHJKSTfmnsu", i + 2);
            if (end == std::string::npos) break;
            if (line[end] == 'm') {
                const std::string params = line.substr(i + 2, end - i - 2) + ";";
                for (std::size_t p = 0; p < params.size();) {
                    const std::size_t q = params.find(';', p);
                    const std::string n = params.substr(p, q - p);
                    if (n == "7") set(true);
                    if (n.empty() || n == "0" || n == "27") set(false);
                    p = q + 1;
                }
            }
            i = end + 1;
            continue;
        }
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c & 0xC0) != 0x80) ++col;  // one column per character, not per byte
        ++i;
    }
    set(false);
    return spans;
}

// A border line: each column's letter at (width 9 - 1) / 2 past its start.
std::string border(int width, const std::vector<std::pair<int, char>>& letters) {
    std::string s(static_cast<std::size_t>(width), ' ');
    for (auto [x, letter] : letters) s[static_cast<std::size_t>(x + 4)] = letter;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The records of a worksheet file up to its end record, with the window
// blocks' sizes (columns_shown, rows_shown, screen_left, screen_top,
// window_width) blanked out, and then the bytes after them.
std::vector<std::vector<std::uint8_t>> records_without_window_sizes(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::vector<std::uint8_t>> out;
    std::size_t p = 0;
    while (p + 4 <= bytes.size()) {
        const int type = bytes[p] | bytes[p + 1] << 8;
        const std::size_t len = static_cast<std::size_t>(bytes[p + 2] | bytes[p + 3] << 8);
        if (p + 4 + len > bytes.size()) break;
        std::vector<std::uint8_t> rec(bytes.begin() + static_cast<std::ptrdiff_t>(p),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(p + 4 + len));
        if ((type == 7 || type == 9) && rec.size() >= 4 + 30)
            for (std::size_t off : {8u, 9u, 10u, 11u, 24u, 25u, 26u, 27u, 28u, 29u}) rec[4 + off] = 0;
        out.push_back(rec);
        p += 4 + len;
        if (type == 1) break;  // the end record; what follows is kept as it is
    }
    out.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(p), bytes.end());
    return out;
}

TEST(TerminalResizeSession, TheScreenFollowsTheTerminalAndTheWorksheetStaysAsItWas) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    Session s;
    SessionResult setup = Session::run_program(program_path("zelsetup"), {"--config"}, s.home());
    ASSERT_EQ(setup.exit_status, 0) << setup.output;
    const std::string h = "'" + s.home() + "'";
    s.write_file("run.sh", "cd " + h + "\nZEL_DRIVE_A=" + h + " ZEL_DRIVE_B='" + s.work() + "' '" +
                               program_path("zel") + "'\necho $? > " + h + "/STATUS\nsleep 30\n");
    TmuxPane t(s.home());
    t.start(s.home() + "/run.sh", 132, 43);
    ASSERT_TRUE(t.wait_for_text("(Press Any Key To Continue)")) << t.screen();
    t.keys("x");
    ASSERT_TRUE(t.wait_for_text("READY")) << t.screen();

    // Rows 1 to 4 of columns A to M: names across, a label and numbers down.
    const char* heads[] = {"Item", "North", "South", "East", "West", "Inner", "Outer",
                           "Upper", "Lower", "Left", "Right", "Mid", "Total"};
    for (int r = 1; r <= 4; ++r) {
        t.keys("F5");
        t.keys("-l A" + std::to_string(r));
        t.keys("Enter");
        for (int c = 0; c < 13; ++c) {
            t.keys("-l '" + (r == 1 ? std::string(heads[c])
                                    : c == 0 ? "Row" + std::to_string(r) : std::to_string(r * 100 + c)) + "'");
            t.keys("Enter");
            t.keys("Right");
        }
    }
    // Titles: row 1 and column A; the split at column E, the pointer in D2.
    for (const char* k : {"Home", "F5", "-l B2", "Enter", "/", "w", "t", "b", "Right", "Right", "Right", "/", "w", "w", "v"})
        t.keys(k);
    ASSERT_TRUE(t.wait_for_text("D2: 203")) << t.screen();
    for (const char* k : {"/", "f", "s", "-l BEFORE", "Enter"}) t.keys(k);
    ASSERT_TRUE(wait_for([&] { return !read_bytes(s.work() + "/BEFORE.WKS").empty(); })) << t.screen();
    ASSERT_TRUE(t.wait_for_text("READY")) << t.screen();

    // The first window keeps A to D (36 characters) and the second, from
    // screen column 44 on, gets the rest of each width.
    struct Layout {
        int cols, rows;
        const char* last_letter;  // of the second window
    };
    std::vector<std::string> first_screen;
    for (const Layout& size : {Layout{132, 43, "M"}, Layout{80, 25, "H"}, Layout{100, 30, "J"},
                               Layout{132, 43, "M"}}) {
        SCOPED_TRACE(std::to_string(size.cols) + "x" + std::to_string(size.rows));
        t.resize(size.cols, size.rows);
        // Laid out: the mode indicator at the new right edge and the last
        // row number on the line above the status line.
        const std::string last_row = std::to_string(size.rows - 5);
        ASSERT_TRUE(wait_for([&] {
            const std::vector<std::string> l = t.lines();
            return static_cast<int>(l.size()) >= size.rows && static_cast<int>(l[0].size()) == size.cols &&
                   l[0].substr(static_cast<std::size_t>(size.cols - 5)) == "READY" &&
                   l[static_cast<std::size_t>(size.rows - 2)].rfind(last_row, 0) == 0;
        })) << t.screen();
        const std::vector<std::string> l = t.lines();
        const std::vector<std::string> e = t.lines(true);
        EXPECT_EQ(l[0].substr(0, 8), "D2: 203 ");
        EXPECT_EQ(l[1], "");
        EXPECT_EQ(l[2], "");
        std::vector<std::pair<int, char>> letters = {{4, 'A'}, {13, 'B'}, {22, 'C'}, {31, 'D'}};
        for (char c = 'E'; c <= size.last_letter[0]; ++c) letters.push_back({44 + (c - 'E') * 9, c});
        EXPECT_EQ(l[3], border(size.cols, letters));
        EXPECT_EQ(l[4].substr(0, 13), "1   Item     ");
        EXPECT_EQ(l[4].substr(40, 13), "1   West     ");
        EXPECT_EQ(l[5], "2   Row2          201      202      203 2        204      205      206      207" +
                            std::string(size.last_letter[0] >= 'J' ? "      208      209" : "") +
                            std::string(size.last_letter[0] >= 'M' ? "      210      211      212" : ""));
        EXPECT_EQ(l[static_cast<std::size_t>(size.rows - 1)], "");
        // Reverse video: the first window's row border, then the pointer on
        // D2 (columns 31 to 39) running into the second window's row border.
        EXPECT_EQ(reverse_spans(e[5]), (std::vector<std::pair<int, int>>{{0, 4}, {31, 44}})) << e[5];
        if (size.cols == 80) {
            for (const char* k : {"/", "f", "s", "-l SMALL", "Enter"}) t.keys(k);
            ASSERT_TRUE(wait_for([&] { return !read_bytes(s.work() + "/SMALL.WKS").empty(); })) << t.screen();
            ASSERT_TRUE(wait_for([&] { return t.lines() == l; })) << t.screen();
        }
        if (first_screen.empty()) {
            first_screen = l;
        } else if (size.cols == 132) {
            EXPECT_EQ(l, first_screen);
        }
    }

    // Too small: the notice, and keys typed then change nothing.
    t.resize(30, 8);
    ASSERT_TRUE(t.wait_for_text("Terminal too small")) << t.screen();
    for (const char* k : {"-l 999", "Enter", "/", "w", "e", "y"}) t.keys(k);
    t.resize(132, 43);
    ASSERT_TRUE(wait_for([&] { return t.lines() == first_screen; })) << t.screen();

    for (const char* k : {"/", "f", "s", "-l AFTER", "Enter"}) t.keys(k);
    ASSERT_TRUE(wait_for([&] { return !read_bytes(s.work() + "/AFTER.WKS").empty(); })) << t.screen();
    // Saved at 80 x 25: the worksheet as it was, the window sizes that
    // screen's; saved back at 132 x 43: the very file.
    const auto before = read_bytes(s.work() + "/BEFORE.WKS");
    const auto small = read_bytes(s.work() + "/SMALL.WKS");
    EXPECT_EQ(records_without_window_sizes(small), records_without_window_sizes(before));
    EXPECT_NE(small, before);
    EXPECT_EQ(read_bytes(s.work() + "/AFTER.WKS"), before);

    for (const char* k : {"/", "q", "y"}) t.keys(k);
    ASSERT_TRUE(wait_for([&] { return !s.read_file("STATUS").empty(); })) << t.screen();
    EXPECT_EQ(s.read_file("STATUS"), "0\n");
}

}  // namespace
}  // namespace zel::testing
