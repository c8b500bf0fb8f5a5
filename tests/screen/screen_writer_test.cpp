// The screen writer: the mode and status indicators at their columns from
// the right edge, the shown-parts mask, WAIT, writing clipped at the
// screen's edge, the panel clearing and the text buffer.
#include "screen/screen_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_devices.h"

namespace zel::testing {
namespace {

std::string text_at(const FakeDisplay& d, int line, int col, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(d.char_at(line * d.width() + col + i));
    return s;
}

std::string attrs_at(const FakeDisplay& d, int line, int col, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + d.attr_at(line * d.width() + col + i));
    return s;
}

// Each indicator: the screen line (-1: the last), its first column counted
// back from the width, its word, its mask bit, and how to switch it on.
struct IndicatorCase {
    const char* word;
    int line;
    int from_right;
    std::uint16_t bit;
    void (*on)(Indicators&);
};

// The recalculation's states that the CALC and CIRC cases point at.
RecalcState calc_on{true, false}, circ_on{false, true};

const IndicatorCase kIndicators[] = {
    {"CMD ", 0, 9, shown::kCmd, [](Indicators& i) { i.cmd = CmdIndicator::Cmd; }},
    {"SST ", 0, 9, shown::kCmd, [](Indicators& i) { i.cmd = CmdIndicator::Sst; }},
    {"END", -1, 3, shown::kEnd, [](Indicators& i) { i.end = true; }},
    {"SCROLL", -1, 10, shown::kScroll, [](Indicators& i) { i.locks.scroll = true; }},
    {"CAPS", -1, 15, shown::kCaps, [](Indicators& i) { i.locks.caps = true; }},
    {"NUM", -1, 19, shown::kNum, [](Indicators& i) { i.locks.num = true; }},
    {"CALC", -1, 24, shown::kCalc, [](Indicators& i) { i.recalc = &calc_on; }},
    {"CIRC", -1, 29, shown::kCirc, [](Indicators& i) { i.recalc = &circ_on; }},
    {"STEP", -1, 34, shown::kStep, [](Indicators& i) { i.step = true; }},
};

TEST(ScreenWriter, EachIndicatorAtItsColumnsFromTheRightEdge) {
    for (const int width : {80, 100, 41}) {
        for (const IndicatorCase& c : kIndicators) {
            SCOPED_TRACE(std::string(c.word) + " on a screen " + std::to_string(width) + " wide");
            FakeDisplay d(width, 25);
            ScreenWriter s(d);
            const int line = c.line < 0 ? 24 : c.line;
            const int col = width - c.from_right;
            const int n = static_cast<int>(std::string(c.word).size());
            // Off: blanks in the normal attribute over whatever was there.
            s.set_attribute(kAttrHighlight);
            s.set_write_position(col, line);
            s.put_text(std::string(static_cast<std::size_t>(n), '#'));
            s.show_indicators();
            EXPECT_EQ(text_at(d, line, col, n), std::string(static_cast<std::size_t>(n), ' '));
            EXPECT_EQ(attrs_at(d, line, col, n), std::string(static_cast<std::size_t>(n), '0'));
            // On: the word, highlighted, and nothing written beside it.
            c.on(s.indicators());
            s.show_indicators();
            EXPECT_EQ(text_at(d, line, col, n), c.word);
            EXPECT_EQ(attrs_at(d, line, col, n), std::string(static_cast<std::size_t>(n), '1'));
            if (line == 24) {
                EXPECT_EQ(text_at(d, line, 0, col), std::string(static_cast<std::size_t>(col), ' '));
            }
            // Its mask bit clear: it is left as it is.
            s.indicators() = Indicators{};
            s.shown_mask() = static_cast<std::uint16_t>(shown::kAll & ~c.bit);
            s.show_indicators();
            EXPECT_EQ(text_at(d, line, col, n), c.word);
        }
    }
}

TEST(ScreenWriter, ModeWordsAreFiveCharactersHighlightedAtTheRightOfLineZero) {
    const struct {
        Mode mode;
        const char* word;
    } cases[] = {
        {Mode::Value, "VALUE"}, {Mode::Point, "POINT"}, {Mode::Edit, "EDIT "},  {Mode::Menu, "MENU "},
        {Mode::Error, "ERROR"}, {Mode::Label, "LABEL"}, {Mode::Ready, "READY"}, {Mode::Find, "FIND "},
        {Mode::Help, "HELP "},
    };
    FakeDisplay d(90, 25);
    ScreenWriter s(d);
    for (const auto& c : cases) {
        s.set_mode(c.mode);
        s.show_indicators();
        EXPECT_EQ(text_at(d, 0, 85, 5), c.word);
        EXPECT_EQ(attrs_at(d, 0, 85, 5), "11111") << c.word;
    }
}

TEST(ScreenWriter, WhileHelpShowsOnlyTheModeAndCmdAreDrawn) {
    FakeDisplay d(80, 25);
    ScreenWriter s(d);
    s.set_write_position(40, 24);
    s.put_text(std::string(40, '#'));
    Indicators& ind = s.indicators();
    ind.mode = Mode::Help;
    ind.cmd = CmdIndicator::Cmd;
    const RecalcState both{true, true};
    ind.end = ind.step = true;
    ind.recalc = &both;
    ind.locks = LockStates{true, true, true};
    s.shown_mask() = shown::kHelp;
    s.show_indicators();
    EXPECT_EQ(text_at(d, 0, 71, 9), "CMD HELP ");
    EXPECT_EQ(text_at(d, 24, 40, 40), std::string(40, '#'));
}

TEST(ScreenWriter, WaitCoversTheModeUntilTheIndicatorsAreDrawnAgain) {
    FakeDisplay d(80, 25);
    ScreenWriter s(d);
    s.set_mode(Mode::Menu);
    s.show_indicators();
    const int shows = d.shows;
    s.show_wait();
    EXPECT_EQ(text_at(d, 0, 75, 5), "WAIT ");
    EXPECT_EQ(attrs_at(d, 0, 75, 5), "99999");
    EXPECT_EQ(d.shows, shows + 1);  // shown at once
    EXPECT_EQ(s.mode(), Mode::Menu);  // the mode number stays
    s.show_indicators();
    EXPECT_EQ(text_at(d, 0, 75, 5), "MENU ");
    EXPECT_EQ(attrs_at(d, 0, 75, 5), "11111");
}

TEST(ScreenWriter, WritingIsClippedAtTheScreensEdge) {
    FakeDisplay d(40, 10);
    ScreenWriter s(d);
    s.set_write_position(36, 3);
    s.put_text("abcdefgh");
    EXPECT_EQ(d.line(3), std::string(36, ' ') + "abcd");
    EXPECT_EQ(d.line(4), "");  // nothing wrapped onto the next line
    EXPECT_EQ(s.write_col(), 44);
    s.put_char('z');  // past the edge: dropped
    EXPECT_EQ(d.line(3), std::string(36, ' ') + "abcd");
    s.set_write_position(-2, 5);
    s.put_text("xyz");
    EXPECT_EQ(d.line(5), "z");
    s.set_write_position(0, 10);  // below the last line
    s.put_text("gone");
    s.put_blanks(3);
    for (int line = 0; line < 10; ++line) EXPECT_EQ(d.line(line).find("gone"), std::string::npos);
}

TEST(ScreenWriter, ClearingThePanelLeavesTheRightHalfOfTheStatusLine) {
    FakeDisplay d(80, 25);
    ScreenWriter s(d);
    for (int line : {0, 1, 2, 3, 24}) {
        s.set_write_position(0, line);
        s.put_text(std::string(80, 'x'));
    }
    s.clear_panel();
    EXPECT_EQ(d.line(0), std::string(80, 'x'));
    EXPECT_EQ(d.line(1), "");
    EXPECT_EQ(d.line(2), "");
    EXPECT_EQ(d.line(3), std::string(80, 'x'));
    EXPECT_EQ(d.line(24), std::string(40, ' ') + std::string(40, 'x'));
    s.set_write_position(10, 3);
    s.clear_to_end_of_line();
    EXPECT_EQ(d.line(3), std::string(10, 'x'));
    EXPECT_EQ(s.write_col(), 10);  // the write position stays
}

TEST(ScreenWriter, TextBufferTakesWritesAndHandsOnLinesAtACarriageReturn) {
    FakeDisplay d(80, 25);
    ScreenWriter s(d);
    std::vector<std::string> lines;
    s.set_line_consumer([&](const std::string& l) { lines.push_back(l); });
    s.cell_text_to_buffer(true);
    s.set_write_position(0, 5);
    s.put_text("total   ");
    s.put_blanks(4);
    EXPECT_EQ(s.buffer(), "total       ");
    s.put_char('\r');
    s.put_text(std::string(300, 'w'));  // a long line is cut, never overrun
    s.put_char('\r');
    s.cell_text_to_buffer(false);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "total");  // trailing blanks dropped
    EXPECT_LE(lines[1].size(), 242u);
    EXPECT_GE(lines[1].size(), 240u);
    EXPECT_EQ(d.line(5), "");  // nothing reached the screen
    s.put_text("shown");
    EXPECT_EQ(d.line(5), "shown");
}

}  // namespace
}  // namespace zel::testing
