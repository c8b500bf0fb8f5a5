// Print files byte for byte, printed through the /Print menus: the page
// layout, Unformatted output, headers, strips of a wide range with their
// border rows, Cell-Formulas, and the line count that follows the paper
// from one command to the next.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <utility>

#include "base/error_table.h"
#include "print/print_commands.h"
#include "print/print_session.h"

namespace zel::testing {
namespace {

using namespace printed;

// A disk that takes this many more bytes, then is full.
std::size_t g_bytes_allowed = 0;
ssize_t failing_write(int fd, const void* buf, size_t n) {
    if (g_bytes_allowed == 0) {
        errno = ENOSPC;
        return -1;
    }
    n = std::min(n, g_bytes_allowed);
    g_bytes_allowed -= n;
    return ::write(fd, buf, n);
}

// A line with texts at their columns, without trailing blanks.
std::string placed(std::initializer_list<std::pair<int, std::string_view>> texts) {
    std::string s;
    for (const auto& [x, text] : texts) {
        if (static_cast<int>(s.size()) < x) s.resize(static_cast<std::size_t>(x), ' ');
        s.replace(static_cast<std::size_t>(x), text.size(), text);
    }
    return line(s);
}

class PrintFiles : public PrintSession {
protected:
    void fill_a(int rows) {
        for (int r = 0; r < rows; ++r) put_number(0, r, r + 1);
    }
};

TEST_F(PrintFiles, TheDefaultPageHoldsTopMarginHeaderRangeFooterAndBottomMargin) {
    fill_a(60);
    run("/pfout~ra1..a60~ohH~fF~qgq");
    ASSERT_EQ(last_error, -1);
    const std::string page_top = lines(2) + line("    H") + lines(2);
    const std::string page_end = lines(2) + line("    F") + lines(2);
    EXPECT_EQ(work_file("OUT.PRN"), finished(page_top + numbers_in_a(1, 56) + page_end + page_top + numbers_in_a(57, 60)));
}

TEST_F(PrintFiles, UnformattedPrintsOnlyTheRangeWhileLineAndPageCountAgainstThePageLength) {
    fill_a(3);
    // Go (3 lines), Page (the rest of the 66 lines), Go, Line, Line.
    run("/pfout~ra1..a3~oouqgpgllq");
    ASSERT_EQ(last_error, -1);
    EXPECT_EQ(work_file("OUT.PRN"), finished(numbers_in_a(1, 3) + lines(63) + numbers_in_a(1, 3) + lines(2)));
}

TEST_F(PrintFiles, AHeaderSplitAtBarsShowsThePageNumberAndTheDate) {
    fill_a(13);
    // 20 lines a page: the top (5 lines), 10 rows, the end (5 lines).
    run("/pfout~ra1..a13~ohleft|#|@~p20~qgq");
    ASSERT_EQ(last_error, -1);
    const auto header = [](std::string_view page) { return placed({{4, "left"}, {39, page}, {66, "05-Jan-85"}}); };
    EXPECT_EQ(work_file("OUT.PRN"), finished(lines(2) + header("1") + lines(2) + numbers_in_a(1, 10) + lines(5) +
                                             lines(2) + header("2") + lines(2) + numbers_in_a(11, 13)));
}

TEST_F(PrintFiles, ARangeWiderThanTheMarginsPrintsTwoStripsEachWithItsBorderRows) {
    // Row 1 names the columns; rows 2 and 3 hold numbers; A..L are 12
    // columns of 9, eight of which fit between the margins.
    const std::string names = "ABCDEFGHIJKL";
    for (int c = 0; c < 12; ++c) {
        put_label(c, 0, std::string("'col") + names[static_cast<std::size_t>(c)]);
        put_number(c, 1, c + 1);
        put_number(c, 2, 100 + c);
    }
    run("/pfout~ra2..l3~obra1..a1~qgq");
    ASSERT_EQ(last_error, -1);
    const auto strip = [&](int first, int count) {
        std::string s, head, row2, row3;
        for (int i = 0; i < count; ++i) {
            const int c = first + i, x = 4 + 9 * i;
            const std::string n2 = std::to_string(c + 1), n3 = std::to_string(100 + c);
            head.resize(static_cast<std::size_t>(x), ' ');
            head += std::string("col") + names[static_cast<std::size_t>(c)];
            row2.resize(static_cast<std::size_t>(x + 8) - n2.size(), ' ');
            row2 += n2;
            row3.resize(static_cast<std::size_t>(x + 8) - n3.size(), ' ');
            row3 += n3;
            if (i + 1 < count) {
                row2 += ' ';
                row3 += ' ';
            }
        }
        return line(head) + line(row2) + line(row3);
    };
    const std::string top = lines(5);  // top margin, empty header, two lines
    // The first strip fills its page with empty lines; the second starts a page.
    EXPECT_EQ(work_file("OUT.PRN"), finished(top + strip(0, 8) + lines(61 - 8) + lines(5) + top + strip(8, 4)));
}

TEST_F(PrintFiles, AColumnWiderThanTheMarginsIsPrintedAsAStripsFirstColumn) {
    put_label(0, 0, "'a");
    put_label(1, 0, "'b");
    put_label(2, 0, "'wide");
    put_number(2, 1, 5);
    sheet.settings.window().widths[2] = 72;  // C: 72 columns, the margins leave 66
    run("/pfout~ra1..c2~oml10~qgq");
    ASSERT_EQ(last_error, -1);
    // Strip 1: A and B; strip 2: C alone, its number ending beyond the right margin.
    const std::string first = placed({{10, "a"}, {19, "b"}}) + lines(1);
    const std::string second = placed({{10, "wide"}}) + placed({{80, "5"}});
    EXPECT_EQ(work_file("OUT.PRN"), finished(lines(5) + first + lines(61 - 7) + lines(5) + lines(5) + second));
}

TEST_F(PrintFiles, CellFormulasListsEachFilledCellAsTheControlPanelShowsIt) {
    // A1: 5 in Fixed 2, unprotected; A2 empty; B1 a formula; A3 a formatted blank.
    run("5~{DOWN}{DOWN}/rfc0~~{UP}{UP}/rff2~~/ru~{RIGHT}+A1*2~"
        "/pfout~ra1..b3~oocqgq");
    ASSERT_EQ(last_error, -1);
    EXPECT_EQ(work_file("OUT.PRN"), finished(lines(5) + line("    A1: (F2) U 5") + line("    B1: +A1*2")));
}

TEST_F(PrintFiles, TwoGosContinueThePageAndAlignStartsAFreshOne) {
    fill_a(2);
    run("/pfout~ra1..a2~oh|#~qggagq");
    ASSERT_EQ(last_error, -1);
    // The header is only the page number, centred at (4 + 76) / 2 - 1.
    const std::string top = lines(2) + placed({{39, "1"}}) + lines(2);
    EXPECT_EQ(work_file("OUT.PRN"), finished(top + numbers_in_a(1, 2) + numbers_in_a(1, 2) + top + numbers_in_a(1, 2)));
}

TEST_F(PrintFiles, TheLineCountFollowsThePaperFromOnePrintCommandToTheNext) {
    fill_a(5);
    // Page length 20 (15 usable lines): Go prints 8, two Lines make 10, a
    // second /Print File goes on from there: 5 more lines end the page.
    run("/pfone~ra1..a3~op20~qgllq" "/pftwo~ra1..a5~gq");
    ASSERT_EQ(last_error, -1);
    EXPECT_EQ(work_file("ONE.PRN"), finished(lines(5) + numbers_in_a(1, 3) + lines(2)));
    EXPECT_EQ(work_file("TWO.PRN"), finished(numbers_in_a(1, 5) + lines(5)));
    EXPECT_EQ(objects.printing.paper().line, 0);
    EXPECT_EQ(objects.printing.paper().page, 2);
}

TEST_F(PrintFiles, EachPrintStartsAtPageOneWhileTheLineCountGoesOn) {
    fill_a(1);
    // Page ends page 1 (and counts page 2); the next /Print is on page 1 again.
    run("/pfone~oh|#~qpq" "/pftwo~ra1..a1~gq");
    ASSERT_EQ(last_error, -1);
    EXPECT_EQ(work_file("ONE.PRN"), finished(lines(66)));
    EXPECT_EQ(work_file("TWO.PRN"), finished(lines(2) + placed({{39, "1"}}) + lines(2) + numbers_in_a(1, 1)));
}

TEST_F(PrintFiles, PageAtTheTopOfAPageProducesAWholeEmptyPage) {
    run("/pfout~op20~qpq");
    ASSERT_EQ(last_error, -1);
    // 15 empty lines, then the page end's two lines, empty footer and two lines.
    EXPECT_EQ(work_file("OUT.PRN"), finished(lines(20)));
}

TEST_F(PrintFiles, APrintFileOnAFullDiskKeepsTheEarlierFileOfThatName) {
    OpenFile failing(disk, HostWriteCalls{&failing_write, &::fsync});
    PrintCommands commands(objects.context, defaults, disk, failing, &printer);
    commands.register_commands(objects.interaction.commands);
    tree_.write_file("work/OUT.PRN", "the earlier print");
    fill_a(2048);
    g_bytes_allowed = 10000;
    run("/pfout~rra1..a2048~g{SNAP}");
    EXPECT_EQ(last_error, static_cast<int>(Error::DiskFull));
    EXPECT_EQ(work_file("OUT.PRN"), "the earlier print");
    EXPECT_EQ(tree_.names("work"), std::vector<std::string>{"OUT.PRN"});
    EXPECT_FALSE(failing.is_open());
    // The program goes on: the next print file is written whole.
    g_bytes_allowed = 1u << 20;
    run("~/pfnext~ra1..a2~agq");
    EXPECT_EQ(work_file("NEXT.PRN"), finished(lines(5) + numbers_in_a(1, 2)));
}

}  // namespace
}  // namespace zel::testing
