// The print engine without the screen: pages over an output that records
// its lines (and can be aborted), the layout of a strip's columns and the
// text of its lines, and ranges as a worksheet file may hold them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/page_writer.h"
#include "support/raised.h"
#include "print/print_range.h"
#include "print/strip_lines.h"
#include "print/recording_printer.h"

namespace zel {
namespace {

// Keeps every line; aborted after `abort_after` lines.
class RecordingOutput final : public PrintOutput {
public:
    bool send_line(std::string_view text) override {
        if (aborted_ || (abort_after >= 0 && static_cast<int>(lines.size()) >= abort_after)) {
            aborted_ = true;
            return false;
        }
        lines.emplace_back(text);
        return true;
    }
    void send_setup(std::span<const std::uint8_t>) override {}
    void page_ended() override { ++pages_ended; }
    bool aborted() const override { return aborted_; }
    void resume() override { aborted_ = false; }

    std::vector<std::string> lines;
    int abort_after = -1;
    int pages_ended = 0;

private:
    bool aborted_ = false;
};

PageFormat format(int length, int top, int bottom, bool formatted) {
    PageFormat f;
    f.length = length;
    f.top = top;
    f.bottom = bottom;
    f.formatted = formatted;
    f.header = "|#";
    return f;
}

TEST(PageWriter, UnformattedLinesAndPagesCountAgainstThePageLength) {
    RecordingOutput out;
    PaperState paper;
    PageWriter pages(out, paper, format(20, 2, 2, false), "");
    for (int i = 0; i < 25; ++i) pages.print("x");  // no page breaks
    EXPECT_EQ(paper.line, 25);
    pages.advance_line();  // past the page length: the page ends at once
    EXPECT_EQ(paper.line, 0);
    EXPECT_EQ(paper.page, 2);
    pages.advance_line();
    pages.advance_page();  // the rest of the page
    EXPECT_EQ(out.lines.size(), 25u + 1 + 20);
    EXPECT_EQ(paper.line, 0);
    EXPECT_EQ(out.pages_ended, 2);
}

TEST(PageWriter, EveryPageOfAFormattedRunHoldsThePageLength) {
    struct Case {
        int length, top, bottom;
    };
    for (const Case c : {Case{66, 2, 2}, Case{20, 0, 0}, Case{100, 10, 10}, Case{37, 3, 7}}) {
        RecordingOutput out;
        PaperState paper;
        PageWriter pages(out, paper, format(c.length, c.top, c.bottom, true), "");
        for (int i = 0; i < 500; ++i) pages.print("row");
        pages.to_next_page();
        ASSERT_EQ(out.lines.size() % static_cast<std::size_t>(c.length), 0u) << c.length;
        const std::size_t page_count = out.lines.size() / static_cast<std::size_t>(c.length);
        EXPECT_EQ(paper.page, page_count + 1) << c.length;
        // Each page: the top margin, the header with its page number, two lines.
        for (std::size_t p = 0; p < page_count; ++p) {
            const std::size_t first = p * static_cast<std::size_t>(c.length);
            EXPECT_EQ(out.lines[first + static_cast<std::size_t>(c.top)], std::string(39, ' ') + std::to_string(p + 1))
                << c.length << " page " << p + 1;
        }
    }
}

TEST(PageWriter, MarginsThatLeaveNoRoomStillEndEveryPage) {
    // 20 lines, 10 above and 10 below: each printed line gets a page of its
    // own, longer than the page length, and printing goes on.
    RecordingOutput out;
    PaperState paper;
    PageWriter pages(out, paper, format(20, 10, 10, true), "");
    pages.print("a");
    pages.print("b");
    EXPECT_EQ(out.lines.size(), 2u * (13 + 1 + 13));
    EXPECT_EQ(paper.page, 3);
    EXPECT_TRUE(pages.at_top());
}

TEST(PageWriter, AnAbortedOutputCountsNoMoreLinesAndPageStops) {
    RecordingOutput out;
    out.abort_after = 3;
    PaperState paper;
    PageWriter pages(out, paper, format(66, 2, 2, true), "");
    pages.advance_page();  // would be 66 lines
    EXPECT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(paper.line, 3);
    EXPECT_TRUE(pages.aborted());
}

TEST(PrinterOutput, CtrlBreakDropsTheRestOfTheRunWithoutCountingIt) {
    testing::RecordingPrinter printer;
    int asked = 0, stop_at = 3;
    PrinterOutput out(printer, false, false, PrinterOutputHooks{[&] { return ++asked == stop_at; }, nullptr});
    PaperState paper;
    PageWriter pages(out, paper, format(66, 2, 2, false), "");
    // Asked before each line: the third line is not begun.
    pages.print("first");
    pages.print("second");
    pages.print("third");
    EXPECT_EQ(printer.printed, "first\r\nsecond\r\n");
    EXPECT_EQ(paper.line, 2);
    EXPECT_TRUE(out.aborted());
    // Within a long line it is asked every 32 characters: the line stops
    // there and is not counted.
    out.resume();
    printer.printed.clear();
    asked = 0;
    pages.print(std::string(100, 'x'));
    EXPECT_EQ(printer.printed, std::string(64, 'x'));
    EXPECT_EQ(paper.line, 2);
}

TEST(PrinterOutput, AutoLineFeedAndPrinterFailures) {
    testing::RecordingPrinter printer;
    PrinterOutput cr_only(printer, true, false, {});
    EXPECT_TRUE(cr_only.send_line("ab"));
    EXPECT_EQ(printer.printed, "ab\r");
    const std::uint8_t setup[] = {27, 'E'};
    cr_only.send_setup(setup);
    EXPECT_EQ(printer.setup, "\x1b" "E");
    printer.fail_after = 3;
    PrinterOutput failing(printer, false, false, {});
    EXPECT_EQ(testing::error_of([&] { failing.send_line("xyz"); }), testing::error_number(Error::PrinterError));
}

TEST(PageFormat, SettingsOutsideTheirLimitsAreHeldToThem) {
    PrintSettings s;
    s.left_margin = 60000;
    s.right_margin = 300;
    s.top_margin = 99;
    s.bottom_margin = 11;
    s.page_length = 0;
    PageFormat f = PageFormat::from(s);
    EXPECT_EQ(f.left, 240);
    EXPECT_EQ(f.right, 240);
    EXPECT_EQ(f.top, 10);
    EXPECT_EQ(f.bottom, 10);
    EXPECT_EQ(f.length, 20);
    s.page_length = 1000;
    EXPECT_EQ(PageFormat::from(s).length, 100);
}

TEST(PrintRangeOf, RangesAreOrderedAndHeldInsideTheSheet) {
    EXPECT_FALSE(print_range_of(Range::unset()));
    EXPECT_FALSE(print_range_of(Range{0, 0, kUnset, 5}));  // a corner removed by Move
    EXPECT_EQ(print_range_of(Range{5, 9, 2, 3}), (Range{2, 3, 5, 9}));
    EXPECT_EQ(print_range_of(Range{0, 0, 300, 5000}), (Range{0, 0, 255, 2047}));
}

class StripTest : public ::testing::Test {
protected:
    CellAddr at(int c, int r) const { return CellAddr{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)}; }
    std::string line(int first, int last, int row, std::optional<Range> borders = std::nullopt) {
        return strip_line(cells, window, nullptr, lay_out_strip(window, page, borders, first, last), row);
    }
    CellStore cells{1u << 20};
    WindowBlock window;
    PageFormat page;  // margins 4 and 76
};

TEST_F(StripTest, ColumnsFillTheMarginsAndAStripsFirstColumnIsAlwaysPrinted) {
    StripLayout l = lay_out_strip(window, page, std::nullopt, 0, 20);
    EXPECT_EQ(l.columns.size(), 8u);  // 8 x 9 = 72 = 76 - 4
    EXPECT_EQ(l.last_printed, 7);
    EXPECT_EQ(l.columns[7].x, 4 + 63);
    window.widths[3] = 72;
    l = lay_out_strip(window, page, std::nullopt, 3, 20);
    ASSERT_EQ(l.columns.size(), 1u);
    EXPECT_EQ(l.last_printed, 3);
    EXPECT_EQ(l.limit, 76);
    // Border columns go first, whatever their width; then the strip.
    window.widths[3] = 0;
    l = lay_out_strip(window, page, Range{10, 0, 11, 0}, 0, 20);
    ASSERT_EQ(l.columns.size(), 8u);
    EXPECT_EQ(l.columns[0].col, 10);
    EXPECT_EQ(l.columns[2].col, 0);
    EXPECT_EQ(l.last_printed, 5);
    // A left margin beyond the right one prints one column a strip.
    page.left = 200;
    page.right = 100;
    l = lay_out_strip(window, page, std::nullopt, 0, 20);
    EXPECT_EQ(l.last_printed, 0);
}

TEST_F(StripTest, CellsShowAsOnTheScreenAndLabelsRunOnOverBlankCells) {
    cells.store_label(at(0, 0), "'a label longer than its column");
    cells.store_integer(at(3, 0), 42);
    cells.store_label(at(4, 0), "^mid");
    cells.store_label(at(5, 0), "\"right");
    cells.store_label(at(6, 0), "\\-");
    cells.store_double(at(7, 0), 123456789012.0);
    cells.entry(at(7, 0)).set_format(fmt::cell_format(fmt::Fixed, 2));  // too wide: asterisks
    // Columns from 4, 9 wide: the label runs on until D's number.
    EXPECT_EQ(line(0, 7, 0), std::string("    a label longer than its col") + "      42 " + "   mid   " + "   right " +
                                 "---------" + "*********");
    // A formatted blank writes nothing and lets a label run on.
    cells.store_label(at(0, 1), "'runs over the blank");
    cells.entry(at(1, 1)).set_format(fmt::cell_format(fmt::Fixed, 2));
    EXPECT_EQ(line(0, 7, 1), "    runs over the blank");
    // A label of the last column stops at the right margin.
    cells.store_label(at(7, 2), "'" + std::string(30, 'z'));
    EXPECT_EQ(line(0, 7, 2), std::string(67, ' ') + std::string(9, 'z'));
    // A row beyond the cells is an empty line.
    EXPECT_EQ(line(0, 7, 2047), "");
}

TEST_F(StripTest, ALineNeverRunsPastTheOutputLine) {
    page.left = 240;
    page.right = 240;
    cells.store_label(at(0, 0), "'cut");
    EXPECT_EQ(line(0, 0, 0), "");
    page.left = 236;
    EXPECT_EQ(line(0, 0, 0), std::string(236, ' ') + "cut");
    cells.store_label(at(0, 1), "'" + std::string(20, 'w'));
    EXPECT_EQ(line(0, 0, 1).size(), 240u);
}

TEST_F(StripTest, CellFormulasLinesShowTheEntryAsTheControlPanelDoes) {
    cells.store_integer(at(0, 0), 5);
    cells.entry(at(0, 0)).set_format(fmt::cell_format(fmt::Fixed, 2) & ~fmt::kProtected);
    cells.store_label(at(1, 0), "^Title");
    cells.store_double(at(2, 0), 0.125);
    cells.entry(at(2, 0)).set_format(fmt::cell_format(fmt::Percent, 1));
    EXPECT_EQ(formula_line(cells, nullptr, at(0, 0), 4), "    A1: (F2) U 5");
    EXPECT_EQ(formula_line(cells, nullptr, at(1, 0), 0), "B1: ^Title");
    EXPECT_EQ(formula_line(cells, nullptr, at(2, 0), 2), "  C1: (P1) 0.125");  // General, whatever the format
}

}  // namespace
}  // namespace zel
