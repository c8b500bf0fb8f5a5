#include <gtest/gtest.h>

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "drivers/fake_terminal.h"
#include "drivers/raw_keys.h"
#include "drivers/terminal_display.h"
#include "drivers/terminal_keyboard.h"

namespace zel {
namespace {

using testing::FakeTerminal;
using Draw = FakeTerminal::Draw;

void put(DisplayDriver& d, int col, int row, const std::string& s, std::uint8_t attr = 0) {
    d.put_text(row * d.width() + col, reinterpret_cast<const std::uint8_t*>(s.data()), static_cast<int>(s.size()),
               attr);
}

TEST(TerminalDisplay, DrawsOnlyAtShowAndOnlyWhatChanged) {
    auto term = std::make_shared<FakeTerminal>();
    TerminalDisplay d(term, 40, 10);
    ASSERT_TRUE(d.init());
    put(d, 0, 0, "abc");
    EXPECT_TRUE(term->draws.empty());  // nothing before show
    d.show();
    EXPECT_EQ(term->draws.size(), 400u);  // the first show paints every cell
    EXPECT_EQ(term->draws[1], (Draw{0, 1, 'b', 0}));
    EXPECT_EQ(term->draws[399], (Draw{9, 39, ' ', 0}));

    term->draws.clear();
    put(d, 38, 2, "x\x01", kAttrHighlight);  // runs on into line 3
    d.put_char(3 * 40 + 1, 0xDB, kAttrWait);
    d.put_char(0, 'a', 0);                    // the same as shown: no draw
    d.show();
    const std::vector<Draw> changed = {{2, 38, 'x', 1}, {2, 39, 1, 1}, {3, 1, 0xDB, 9}};
    EXPECT_EQ(term->draws, changed);

    term->draws.clear();
    d.add_highlight(0, 2);
    d.remove_highlight(0, 2);
    const int flushes = term->flushes;
    d.show();
    EXPECT_TRUE(term->draws.empty());
    EXPECT_EQ(term->flushes, flushes + 1);

    d.scroll_up(0, 3, 0, 40);  // line 0 <- line 1 <- line 2, line 2 blank
    d.show();
    EXPECT_EQ(term->draws.size(), 3u + 2u + 2u);  // "abc" rubbed out, two cells moved up, two cleared
    EXPECT_EQ(d.char_at(1 * 40 + 38), 'x');
    EXPECT_EQ(d.attr_at(1 * 40 + 39), 1);

    d.init();  // after a graph: the whole image again
    term->draws.clear();
    d.show();
    EXPECT_EQ(term->draws.size(), 400u);
    EXPECT_GE(term->clears, 2);
}

TEST(TerminalDisplay, CursorRowEqualToTheHeightHidesIt) {
    auto term = std::make_shared<FakeTerminal>();
    TerminalDisplay d(term, 40, 10);
    d.init();
    d.set_cursor(7, 3);
    d.show();
    EXPECT_TRUE(term->cursor_visible);
    EXPECT_EQ(term->cursor_row, 3);
    EXPECT_EQ(term->cursor_col, 7);
    d.set_cursor(0, 10);
    EXPECT_TRUE(term->cursor_visible);  // only at show
    d.show();
    EXPECT_FALSE(term->cursor_visible);
}

TEST(TerminalDisplay, AResizedTerminalGetsWhatWasShownNotWhatIsPending) {
    auto term = std::make_shared<FakeTerminal>();
    TerminalDisplay d(term, 40, 10);  // a size of its own: it never follows
    d.init();
    put(d, 0, 0, "shown");
    d.show();
    put(d, 0, 0, "later");
    term->draws.clear();
    ASSERT_TRUE(term->on_resize);
    term->on_resize(30, 8);
    ASSERT_EQ(term->draws.size(), 400u);
    EXPECT_EQ(term->draws[0].ch, 's');
    EXPECT_FALSE(d.size_wanted());
    EXPECT_FALSE(d.too_small());
    d.beep();
    EXPECT_EQ(term->beeps, 1);
    d.shutdown();
    EXPECT_FALSE(term->on_resize);
}

TEST(TerminalDisplay, AFollowingDisplayWantsTheTerminalsNewSize) {
    struct Case {
        FollowTerminal follow;
        int cols, rows;
        std::optional<ScreenSize> wanted;
    } cases[] = {
        {{true, true}, 80, 25, ScreenSize{80, 25}},
        {{true, true}, 40, 10, std::nullopt},             // the size it has
        {{true, true}, 600, 700, ScreenSize{512, 512}},  // the largest display
        {{true, false}, 100, 50, ScreenSize{100, 10}},   // only the width follows
        {{false, true}, 100, 50, ScreenSize{40, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
        auto term = std::make_shared<FakeTerminal>();
        TerminalDisplay d(term, 40, 10, c.follow);
        d.init();
        put(d, 0, 0, "shown");
        d.show();
        term->draws.clear();
        term->on_resize(c.cols, c.rows);
        EXPECT_EQ(d.size_wanted(), c.wanted);
        EXPECT_EQ(d.width(), 40);  // until the program takes the size
        ASSERT_EQ(term->draws.size(), 400u);  // what was shown, again
        EXPECT_EQ(term->draws[0].ch, 's');
        if (!c.wanted) continue;
        d.resize(*c.wanted);
        EXPECT_FALSE(d.size_wanted());
        EXPECT_EQ(d.width(), c.wanted->width);
        EXPECT_EQ(d.height(), c.wanted->height);
        EXPECT_EQ(d.char_at(0), ' ');
        term->draws.clear();
        d.show();
        EXPECT_EQ(term->draws.size(), static_cast<std::size_t>(c.wanted->width * c.wanted->height));
    }
}

TEST(TerminalDisplay, ATerminalTooSmallShowsTheNoticeUntilItGrowsAgain) {
    auto term = std::make_shared<FakeTerminal>();
    TerminalDisplay d(term, 80, 25, FollowTerminal{true, true});
    d.init();
    put(d, 0, 0, "first");
    d.set_cursor(3, 4);
    d.show();
    term->draws.clear();
    term->on_resize(39, 30);
    EXPECT_TRUE(d.too_small());
    EXPECT_FALSE(d.size_wanted());
    const std::string notice = too_small_notice();
    EXPECT_EQ(notice, "Terminal too small (40 x 10 at least)");
    std::string drawn;
    for (const Draw& dr : term->draws) {
        EXPECT_EQ(dr.row, 0);
        drawn += static_cast<char>(dr.ch);
    }
    EXPECT_EQ(drawn, notice);
    EXPECT_FALSE(term->cursor_visible);

    // Shows while it is too small keep the image for later and draw nothing.
    put(d, 0, 0, "later");
    term->draws.clear();
    d.show();
    EXPECT_TRUE(term->draws.empty());
    term->on_resize(100, 9);  // still too small: the notice drawn anew on the resized terminal
    EXPECT_TRUE(d.too_small());
    EXPECT_EQ(term->draws.size(), notice.size());
    term->draws.clear();

    // Back to its own size: what was last shown comes back, no size is wanted.
    term->on_resize(80, 25);
    EXPECT_FALSE(d.too_small());
    EXPECT_FALSE(d.size_wanted());
    ASSERT_EQ(term->draws.size(), 2000u);
    EXPECT_EQ(term->draws[0].ch, 'l');
    EXPECT_TRUE(term->cursor_visible);
    term->on_resize(39, 30);
    term->on_resize(90, 30);
    EXPECT_FALSE(d.too_small());
    EXPECT_EQ(d.size_wanted(), (ScreenSize{90, 30}));
}

TEST(TerminalKeyboard, KeysGiveTheirRawCodes) {
    struct Case {
        TerminalInput in;
        std::uint16_t raw;
    };
    auto key = [](int k) { return TerminalInput{true, k}; };
    auto ch = [](int c) { return TerminalInput{false, c}; };
    const Case cases[] = {
        {key(KEY_F(1)), raw::Help},     {key(KEY_F(2)), raw::Edit},      {key(KEY_F(3)), raw::Name},
        {key(KEY_F(4)), raw::Abs},      {key(KEY_F(5)), raw::Goto},      {key(KEY_F(6)), raw::Window},
        {key(KEY_F(7)), raw::Query},    {key(KEY_F(8)), raw::Table},     {key(KEY_F(9)), raw::Calc},
        {key(KEY_F(10)), raw::Graph},   {key(KEY_F(11)), raw::Step},     {key(KEY_UP), 128},
        {key(KEY_DOWN), 129},           {key(KEY_LEFT), 130},            {key(KEY_RIGHT), 131},
        {key(KEY_PPAGE), 132},          {key(KEY_NPAGE), 133},           {key(KEY_HOME), 136},
        {key(KEY_END), 137},            {key(KEY_DC), 141},              {key(KEY_BACKSPACE), 8},
        {key(KEY_ENTER), 13},           {key(KEY_BTAB), 139},            {key(kTermKeyCtrlLeft), 134},
        {key(kTermKeyCtrlRight), 135},  {ch(9), 9},                      {ch(13), 13},
        {ch(10), 13},                   {ch(127), 8},                    {ch(8), 8},
        {ch(3), kRawCtrlBreak},         {ch('a'), 'a'},                  {ch('~'), '~'},
        {ch(' '), ' '},                 {ch(0xE9), 256 + 0x82},          {ch(0x263A), 256 + 1},
        {ch(0x2302), 256 + 127},        {ch(0xA0), 256 + 255},
    };
    for (const Case& c : cases) {
        auto term = std::make_shared<FakeTerminal>();
        term->input.push_back({c.in});
        TerminalKeyboard kb(term);
        EXPECT_EQ(kb.take(6), c.raw) << c.in.is_key << " " << c.in.code;
        EXPECT_EQ(term->beeps, 0);
    }
}

TEST(TerminalKeyboard, EscQuicklyFollowedByALetterIsAnAltKey) {
    auto term = std::make_shared<FakeTerminal>();
    TerminalKeyboard kb(term);
    term->type_char(27);
    term->type_char('x');
    term->type_char(27);
    term->type_char('Q');
    term->type_char(27);
    term->type_char('1');
    term->type_char(27);
    term->type_key(KEY_UP);
    term->type_char(27);
    term->type_char('O');
    term->type_key(KEY_DOWN);
    term->type_char(27);
    EXPECT_EQ(kb.take(6), raw::AltA + ('x' - 'a'));
    EXPECT_EQ(kb.take(6), raw::AltA + ('q' - 'a'));
    EXPECT_EQ(kb.take(6), raw::Esc);
    EXPECT_EQ(kb.take(6), '1');
    EXPECT_EQ(kb.take(6), raw::Esc);
    EXPECT_EQ(kb.take(6), raw::Up);
    EXPECT_EQ(kb.take(6), raw::AltA + ('o' - 'a'));
    EXPECT_EQ(kb.take(6), raw::Down);
    EXPECT_EQ(kb.take(6), raw::Esc);  // alone: Esc once the wait is over
    EXPECT_EQ(term->reads.back(), 0);  // the follower was looked for without waiting
}

// Escape sequences the terminal description did not turn into keys: the
// bytes typed, the keys read and the beeps. "Drop" marks a sequence read
// whole and dropped (one beep, nothing typed).
TEST(TerminalKeyboard, EscapeSequencesAreReadWholeAndUnknownOnesDropped) {
    constexpr std::uint16_t Drop = 0xFFFF;
    struct Case {
        std::string bytes;
        std::vector<std::uint16_t> keys;
    };
    const std::uint16_t AltO = raw::AltA + ('o' - 'a');
    const Case cases[] = {
        // The keypad in application mode.
        {"\x1bOM", {raw::Enter}},
        {"123\x1bOM", {'1', '2', '3', raw::Enter}},
        {"\x1bOp\x1bOq\x1bOu\x1bOy", {'0', '1', '5', '9'}},
        {"\x1bOj\x1bOk\x1bOl\x1bOm\x1bOn\x1bOo\x1bOX", {'*', '+', ',', '-', '.', '/', '='}},
        {"\x1bOA\x1bOB\x1bOC\x1bOD\x1bOH\x1bOF", {raw::Up, raw::Down, raw::Right, raw::Left, raw::Home, raw::End}},
        // Cursor and editing keys in their CSI forms.
        {"\x1b[A\x1b[D\x1b[H\x1b[F", {raw::Up, raw::Left, raw::Home, raw::End}},
        {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {raw::Home, raw::End, raw::Home, raw::End}},
        {"\x1b[3~\x1b[5~\x1b[6~\x1b[Z", {raw::Del, raw::PgUp, raw::PgDn, raw::BackTab}},
        {"\x1b[1;5C\x1b[1;5D\x1bOc\x1bO5D", {raw::BigRight, raw::BigLeft, raw::BigRight, raw::BigLeft}},
        // Function keys.
        {"\x1bOP\x1bOS\x1b[11~\x1b[15~\x1b[17~\x1b[21~\x1b[23~",
         {raw::Help, raw::Abs, raw::Help, raw::Goto, raw::Window, raw::Graph, raw::Step}},
        {"\x1b[[A\x1b[[E", {raw::Help, raw::Goto}},
        // Sequences of keys the program has not, or does not know.
        {"\x1b[99~z", {Drop, 'z'}},
        {"\x1b[2~\x1b[24~\x1b[1;2A\x1b[3;5~", {Drop, Drop, Drop, Drop}},
        {"\x1b[?1;2cz", {Drop, 'z'}},            // a parameter and final byte of any kind
        {"\x1b[1 qz", {Drop, 'z'}},              // an intermediate byte
        {"\x1bOzz\x1bO2Pz\x1b[[Zz", {Drop, 'z', Drop, 'z', Drop, 'z'}},
        {"\x1b[" + std::string(40, '1') + "~z", {Drop, 'z'}},
        {"\x1b[1;5C" + std::string(3, 'x'), {raw::BigRight, 'x', 'x', 'x'}},
        // A sequence cut short by a byte that cannot be in one: dropped, the
        // byte kept.
        {"\x1b[1\rz", {Drop, raw::Enter, 'z'}},
        {"\x1bO5\x1b[A", {Drop, raw::Up}},
        // Esc not followed by a sequence.
        {"\x1bx\x1bo\x1bO", {raw::AltA + ('x' - 'a'), AltO, AltO}},
        {"\x1bO\r", {AltO, raw::Enter}},
        {"\x1b[\r", {raw::Esc, '[', raw::Enter}},
        {"\x1b[", {raw::Esc, '['}},
        {"\x1b\x1b[A", {raw::Esc, raw::Up}},
        {"\x1b" "1", {raw::Esc, '1'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        auto term = std::make_shared<FakeTerminal>();
        term->type_text(c.bytes);
        TerminalKeyboard kb(term);
        int drops = 0;
        for (std::uint16_t expected : c.keys) {
            if (expected == Drop) {
                ++drops;
                continue;
            }
            EXPECT_EQ(kb.take(6), expected);
            EXPECT_EQ(term->beeps, drops);
        }
        EXPECT_EQ(kb.peek(6), kRawNone);  // all read, nothing left over
        EXPECT_EQ(term->beeps, drops);
    }
}

// The bytes of one sequence may come with small gaps; one Alt wait is
// waited for each. A longer gap ends the sequence.
TEST(TerminalKeyboard, ASequenceMayComeWithGapsShorterThanTheAltWait) {
    struct Case {
        std::string before, after;  // the bytes before and after the gap
        int gap_ms;
        std::vector<std::uint16_t> keys;
        int beeps;
    };
    const Case cases[] = {
        {"\x1bO", "M", kTermKeyWaitMs / 2, {raw::Enter}, 0},
        {"\x1b[1", "~", kTermKeyWaitMs / 2, {raw::Home}, 0},
        {"\x1bO", "M", kTermKeyWaitMs * 5, {raw::AltA + ('o' - 'a'), 'M'}, 0},
        {"\x1b[", "A", kTermKeyWaitMs * 5, {raw::Esc, '[', 'A'}, 0},
        {"\x1b[1", "~", kTermKeyWaitMs * 5, {'~'}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.before + " " + c.after));
        auto term = std::make_shared<FakeTerminal>();
        term->type_text(c.before);
        term->type_char(c.after[0], c.gap_ms);
        TerminalKeyboard kb(term);
        for (std::uint16_t expected : c.keys) EXPECT_EQ(kb.take(6), expected);
        EXPECT_EQ(kb.peek(6), kRawNone);
        EXPECT_EQ(term->beeps, c.beeps);
    }
}

TEST(TerminalKeyboard, CharactersWithoutAKeyBeepAndAreSkipped) {
    auto term = std::make_shared<FakeTerminal>();
    TerminalKeyboard kb(term);
    term->type_char(0x20AC);  // euro sign
    term->type_char(1);       // Ctrl-A
    term->type_key(KEY_IC);
    term->type_char(0x80);    // a C1 control
    term->type_char('z');
    EXPECT_EQ(kb.take(6), 'z');
    EXPECT_EQ(term->beeps, 4);
}

TEST(TerminalKeyboard, PeekNeverWaitsAndKeepsTheKey) {
    auto term = std::make_shared<FakeTerminal>();
    TerminalKeyboard kb(term);
    EXPECT_EQ(kb.peek(6), kRawNone);
    ASSERT_FALSE(term->reads.empty());
    EXPECT_EQ(term->reads.back(), 0);
    term->type_key(KEY_F(5));
    EXPECT_EQ(kb.peek(6), raw::Goto);
    EXPECT_EQ(kb.peek(6), raw::Goto);
    term->type_char('a');
    EXPECT_EQ(kb.take(6), raw::Goto);
    EXPECT_EQ(kb.take(6), 'a');
    EXPECT_EQ(term->reads.back(), -1);  // take waits
    EXPECT_EQ(kb.locks(), LockStates{});
    EXPECT_FALSE(kb.is_scripted());
}

}  // namespace
}  // namespace zel
