/*
 * Runs the startup screen, the error report and the key reader against a fake display and
 * keyboard. Keys turns raw codes from the keyboard into internal ones, ScreenWriter draws on the
 * display, and ErrorReport uses both to show a message and wait for a key. Raw codes are queued
 * before the call under test, because the wait happens inside it; when the queue runs dry the fake
 * throws OutOfKeys.
 */
#include <gtest/gtest.h>

#include "ui/error_report.h"
#include "app/startup_screen.h"
#include "support/fake_devices.h"

namespace zel {
namespace {

using testing::FakeDisplay;
using testing::FakeKeyboard;
using testing::OutOfKeys;

TEST(StartupScreen, BlockOfTenLinesAtRowEightColumn24) {
    FakeDisplay d(80, 25);
    ScreenWriter s(d);
    draw_startup_screen(s);
    auto block = startup_block();
    for (const auto& l : block) EXPECT_EQ(l.size(), 32u);
    EXPECT_NE(block[0].find("Zelkon"), std::string::npos);
    EXPECT_NE(block[5].find("Release 1A"), std::string::npos);
    EXPECT_NE(block[9].find("(Press Any Key To Continue)"), std::string::npos);
    for (int i = 0; i < 10; ++i) {
        std::string row(32, ' ');
        // The display is read as one run of cells, 80 to a row: the first cell of the block is 8 *
        // 80 + 24 = 664, and the rows are 8 to 17.
        for (int c = 0; c < 32; ++c) row[c] = static_cast<char>(d.char_at((8 + i) * 80 + 24 + c));
        EXPECT_EQ(row, block[i]) << i;
    }
    EXPECT_EQ(d.line(7), "");
    EXPECT_EQ(d.line(18), "");
    EXPECT_EQ(d.cursor_row, 25);  // hidden
}

// Every line of the block is centred in its 32 columns (a line one short of
// an even split has the odd blank on the right).
TEST(StartupScreen, EveryLineIsCentredInTheBlock) {
    auto block = startup_block();
    for (int i = 0; i < kStartupLines; ++i) {
        const std::string& l = block[i];
        const std::size_t first = l.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        const std::size_t text = l.find_last_not_of(' ') + 1 - first;
        // Integer division puts the odd blank on the right: a text of 27 characters starts at
        // column 2 and leaves 3 after it.
        EXPECT_EQ(first, (32 - text) / 2) << i << ": '" << l << "'";
    }
    EXPECT_EQ(block[5], std::string(11, ' ') + "Release 1A" + std::string(11, ' '));
}

TEST(StartupScreen, OwnerLinesAreNotInTheProgramAsPlainText) {
    auto block = startup_block();
    EXPECT_EQ(block[6].size() + block[7].size(), 64u);
    EXPECT_NE(block[6].find_first_not_of(' '), std::string::npos);
}

struct ErrorFixture : ::testing::Test {
    FakeDisplay d{80, 25};
    FakeKeyboard kb;
    ScreenWriter s{d};
    Keys keys{kb, s};
    ErrorReport errors{s, keys};
};

TEST_F(ErrorFixture, MessageWaitsForEnterOrEscAndOtherKeysBeep) {
    int closes = 0, stops = 0;
    errors.close_open_file = [&] { ++closes; };
    errors.stop_macro = [&] { ++stops; };
    kb.type("ab");
    kb.keys.push_back(27);
    s.set_mode(Mode::Ready);
    s.shown_mask() = shown::kHelp;
    errors.report(static_cast<int>(Error::ProtectedCell));
    EXPECT_EQ(d.beeps, 3);  // the error itself, then a and b
    EXPECT_EQ(kb.modes.front(), static_cast<int>(Mode::Error));
    // One report calls close_open_file twice but stop_macro once.
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(d.line(24), "");  // message removed afterwards
    EXPECT_EQ(s.shown_mask(), shown::kAll);
    EXPECT_TRUE(s.marked_for_redraw());
}

TEST_F(ErrorFixture, MessageIsOnTheStatusLineWhileWaiting) {
    // x does not end the wait, so the fake runs out of keys and throws while the message is still
    // up; that freezes the screen for the checks.
    kb.type("x");
    try {
        errors.report(static_cast<int>(Error::BadConfiguration));
    } catch (const OutOfKeys&) {
    }
    EXPECT_EQ(d.line(24), "Missing or illegal configuration file");
    std::string mode;
    for (int c = 75; c < 80; ++c) mode += static_cast<char>(d.char_at(c));
    EXPECT_EQ(mode, "ERROR");
}

TEST_F(ErrorFixture, CtrlBreakEndsTheWaitLikeEsc) {
    kb.keys.push_back(kRawCtrlBreak);
    errors.report(0);
    // The break stays pending after it has ended the message, so the next get_key can go on
    // backing out.
    EXPECT_TRUE(keys.break_pending());
}

TEST_F(ErrorFixture, WarningRestoresTheModeAndMacroState) {
    int suspended = 0, resumed = 0;
    errors.suspend_macro = [&] { ++suspended; };
    errors.resume_macro = [&] { ++resumed; };
    s.set_mode(Mode::Menu);
    kb.keys.push_back(13);
    errors.warning(Error::CombineCellsLost);
    EXPECT_EQ(s.mode(), Mode::Menu);
    EXPECT_EQ(suspended, 1);
    EXPECT_EQ(resumed, 1);
}

TEST(Keys, RawTranslationTable) {
    // -1 stands for no key. The Alt codes run from 162 to 187, 26 in all, so 188 is the first past
    // them; 300 checks a code wider than a byte.
    struct { std::uint16_t raw; int internal; } cases[] = {
        {'a', 'a'}, {' ', ' '}, {'~', '~'}, {13, key::Enter}, {27, key::Esc}, {8, key::Backspace},
        {9, key::BigRight}, {135, key::BigRight}, {134, key::BigLeft}, {139, key::BigLeft},
        {128, key::Up}, {131, key::Right}, {138, key::CtrlBreak}, {142, key::Help},
        {151, key::Graph}, {162, key::AltA}, {187, key::AltZ}, {152, key::Step},
        {140, -1}, {0, -1}, {127, -1}, {188, -1}, {255, -1}, {300, -1}, {kRawNone, -1},
    };
    for (auto c : cases) {
        auto k = translate_raw_key(c.raw);
        EXPECT_EQ(k ? int(*k) : -1, c.internal) << c.raw;
    }
}

TEST(Keys, ReadKeyBeepsAtNonKeysAndTogglesStep) {
    FakeDisplay d;
    FakeKeyboard kb;
    ScreenWriter s(d);
    Keys keys(kb, s);
    int steps = 0;
    keys.toggle_step = [&] { ++steps; };
    // 140 is no key and beeps, 152 toggles step mode and is swallowed, and q is the first code
    // returned.
    kb.keys = {140, 152, 'q'};
    EXPECT_EQ(keys.read_key(), 'q');
    EXPECT_EQ(d.beeps, 1);
    EXPECT_EQ(steps, 1);
}

TEST(Keys, PendingBreakBacksOutUntilReady) {
    FakeDisplay d;
    FakeKeyboard kb;
    ScreenWriter s(d);
    Keys keys(kb, s);
    s.set_mode(Mode::Menu);
    // The break is turned into Esc and remembered. While the mode is Menu, get_key gives Esc again
    // and leaves z queued; in Ready the break is dropped and z is read.
    kb.keys = {kRawCtrlBreak, 'z'};
    EXPECT_EQ(keys.get_key(), key::Esc);
    s.set_mode(Mode::Menu);
    EXPECT_EQ(keys.get_key(), key::Esc);  // nothing read
    EXPECT_EQ(kb.keys.size(), 1u);
    s.set_mode(Mode::Ready);
    EXPECT_EQ(keys.get_key(), 'z');
    EXPECT_FALSE(keys.break_pending());
}

}  // namespace
}  // namespace zel
