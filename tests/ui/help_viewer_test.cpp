// The help viewer over help files made by the tests: the screen of the
// context in HELP mode, topics marked and chosen with the arrows by table
// order and by position, Enter and BS through the history, HELP back to
// the context's screen, Esc putting the screen back, and damaged files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen_writer.h"
#include "support/help_file_bytes.h"
#include "support/raised.h"
#include "support/sheet_loop.h"
#include "ui/help_contexts.h"
#include "ui/help_viewer.h"
#include "ui/keys.h"

namespace zel::testing {
namespace {

constexpr int kArea = 3;  // the help area's first screen line

HandScreen screen_of(const std::string& text, std::vector<HelpTopic> topics = {}) {
    return HandScreen{std::move(topics), text_symbols(text), std::nullopt};
}

// The members are built in the order they are declared: s from d, keys from kb and s, help from s
// and keys. Reordering them would pass an object to a constructor before it exists.
struct HelpViewerTest : ::testing::Test {
    CountingDisplay d{80, 25};
    ScriptKeys kb;
    ScreenWriter s{d};
    Keys keys{kb, s};
    HelpViewer help{s, keys};
    std::vector<Snap> snaps;

    void load(const std::vector<HandScreen>& screens) {
        help.open(std::make_unique<MemoryHelpBlocks>(hand_help_file(byte_tree(), screens)));
    }
    // Runs the viewer for `context` with the keys of `script`; true when it
    // returned, false when the keys ran out inside it.
    bool show(int context, std::string_view script) {
        // Emptied for each call, so indexes into snaps count from the start of this script.
        snaps.clear();
        // Every {SNAP} in the script runs this callback while show() is still on the stack, which
        // is how a test sees the help screen before Esc takes it away.
        kb.load(script, [this] { snaps.push_back(snapshot_of(d)); });
        try {
            help.show(context);
        } catch (const EndOfScript&) {
            return false;
        }
        return true;
    }
    // The first column on a help line with attribute 1, or -1.
    static int lit_at(const Snap& sn, int help_line) {
        // One character for each column: in these tests the marked topic reads as '1' and the
        // other topics as '2'.
        const std::string& a = sn.attrs[static_cast<std::size_t>(kArea + help_line)];
        const auto at = a.find('1');
        return at == std::string::npos ? -1 : static_cast<int>(at);
    }
};

TEST_F(HelpViewerTest, ShowsTheContextsScreenInHelpModeAndEscPutsEverythingBack) {
    HandScreen one = screen_of("Screen one\nsecond line\n");
    one.symbols.insert(one.symbols.end(), {0, 5, '-'});  // a run of five dashes
    load({screen_of("zero"), one});
    // What the screen shows before: a window line, a highlight, the status line.
    s.set_mode(Mode::Ready);
    s.set_write_position(4, 5);
    s.put_text("worksheet row");
    d.add_highlight(5 * 80 + 4, 3);
    s.set_write_position(0, 24);
    s.put_text("status");
    s.show_indicators();
    // The write position (7, 1) and the cursor (9, 1) differ on purpose: restoring one from the
    // other would be noticed.
    s.set_write_position(7, 1);
    d.set_cursor(9, 1);
    const std::vector<std::string> before = {d.line(5), d.attrs(5), d.line(24)};

    EXPECT_TRUE(show(1, "{SNAP}{ESC}"));
    ASSERT_EQ(snaps.size(), 1u);
    const Snap& during = snaps[0];
    EXPECT_EQ(during.mode(), "HELP ");
    EXPECT_EQ(during.line(kArea), "Screen one");
    EXPECT_EQ(during.line(kArea + 1), "second line");
    EXPECT_EQ(during.line(kArea + 2), "-----");
    EXPECT_EQ(during.attrs[5], "") << "the worksheet's highlight is gone";
    EXPECT_EQ(during.line(24), "") << "the status line is part of the help area";
    // Rows run from 0 to 24, so row 25 is just below the screen.
    EXPECT_EQ(during.cursor_row, 25) << "the cursor is hidden";

    EXPECT_EQ(s.mode(), Mode::Ready);
    EXPECT_EQ(s.shown_mask(), shown::kAll);
    EXPECT_EQ((std::vector<std::string>{d.line(5), d.attrs(5), d.line(24)}), before);
    EXPECT_EQ(s.write_col(), 7);
    EXPECT_EQ(s.write_line(), 1);
    EXPECT_EQ(d.cursor_col, 9);
    EXPECT_EQ(d.cursor_row, 1);
    EXPECT_TRUE(s.marked_for_redraw());
}

TEST_F(HelpViewerTest, AScreenWithoutTopicsBeepsOnEnterAndIgnoresTheArrows) {
    load({screen_of("nothing to choose")});
    EXPECT_TRUE(show(0, "{SNAP}~{LEFT}{RIGHT}{UP}{DOWN}{HOME}{END}{SNAP}x{SNAP}{ESC}"));
    ASSERT_EQ(snaps.size(), 3u);
    // The display's beep count keeps growing, so the difference between two snaps gives the beeps
    // of the keys between them. Here that is Enter and six silent movement keys.
    EXPECT_EQ(snaps[1].beeps - snaps[0].beeps, 1) << "only Enter beeps";
    EXPECT_EQ(snaps[1].lines, snaps[0].lines);
    EXPECT_EQ(snaps[1].attrs, snaps[0].attrs);
    EXPECT_EQ(snaps[2].beeps - snaps[1].beeps, 1) << "a key help has no use for beeps";
}

TEST_F(HelpViewerTest, TopicsAreMarkedAndLeftAndRightGoThroughTheTableWrapping) {
    const std::vector<HelpTopic> topics = {{0, 0, 0, 3}, {0, 10, 0, 4}, {0, 0, 2, 5}};
    load({screen_of("one       two\n\nthree", topics)});
    // By table index the marked topic goes 0, then 1 after RIGHT, 0 after two more (2, then the
    // wrap), 2 after LEFT, 2 after END and 0 after HOME.
    EXPECT_TRUE(show(0, "{SNAP}{RIGHT}{SNAP}{RIGHT}{RIGHT}{SNAP}{LEFT}{SNAP}{END}{SNAP}{HOME}{SNAP}{ESC}"));
    ASSERT_EQ(snaps.size(), 6u);
    EXPECT_EQ(snaps[0].attrs[kArea], "11100000002222");
    EXPECT_EQ(snaps[0].attrs[kArea + 2], "22222");
    EXPECT_EQ(snaps[1].attrs[kArea], "22200000001111");
    EXPECT_EQ(snaps[2].attrs[kArea], "11100000002222") << "RIGHT on the last topic wraps to the first";
    EXPECT_EQ(snaps[3].attrs[kArea + 2], "11111") << "LEFT on the first wraps to the last";
    EXPECT_EQ(snaps[4].attrs[kArea + 2], "11111");
    EXPECT_EQ(snaps[5].attrs[kArea], "11100000002222");
    EXPECT_EQ(snaps[5].attrs[kArea + 2], "22222");
}

TEST_F(HelpViewerTest, UpAndDownFollowThePositionKeyDownEachColumnThenAcross) {
    // Position key = column x 25 + line: t3 (0,1) 1, t1 (0,5) 5, t0 (10,0)
    // 250, t2 (10,2) 252, t4 (40,0) 1000.
    const std::vector<HelpTopic> topics = {
        {0, 10, 0, 2}, {0, 0, 5, 2}, {0, 10, 2, 2}, {0, 0, 1, 2}, {0, 40, 0, 2}};
    load({screen_of("x", topics)});
    struct Place {
        int line, col;
    };
    // Finds the topmost help line with a marked topic. Without one it returns -1, which matches no
    // wanted place.
    auto lit = [&](const Snap& sn) {
        for (int l = 0; l < 22; ++l)
            if (lit_at(sn, l) >= 0) return Place{l, lit_at(sn, l)};
        return Place{-1, -1};
    };
    EXPECT_TRUE(show(0, "{DOWN}{SNAP}{DOWN}{SNAP}{DOWN}{SNAP}{DOWN}{SNAP}{DOWN}{SNAP}"
                        "{UP}{SNAP}{UP}{SNAP}{UP}{SNAP}{ESC}"));
    // Pairs of line and column. Marking starts at t0, the first table entry, with key 250. DOWN
    // visits 252, 1000, then wraps to 1, 5 and 250; UP returns through 5 and 1 and wraps to 1000.
    const std::vector<std::pair<int, int>> want = {{2, 10}, {0, 40}, {1, 0}, {5, 0}, {0, 10},
                                                   {5, 0}, {1, 0}, {0, 40}};
    ASSERT_EQ(snaps.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lit(snaps[i]).line, want[i].first);
        EXPECT_EQ(lit(snaps[i]).col, want[i].second);
    }
}

TEST_F(HelpViewerTest, BackspaceGoesBackSixteenScreensThenBeeps) {
    // Screen k leads to screen k + 1.
    std::vector<HandScreen> chain;
    for (int k = 0; k <= 20; ++k)
        chain.push_back(screen_of("screen " + std::to_string(k), {{static_cast<std::uint16_t>(k + 1), 0, 0, 6}}));
    load(chain);
    std::string script;
    // Twenty Enters lead from screen 0 to screen 20, four more steps than the history keeps. The
    // topic of screen 20 names a screen that does not exist, so the script must not choose it.
    for (int i = 0; i < 20; ++i) script += "~";
    script += "{SNAP}";
    for (int i = 0; i < 16; ++i) script += "{BS}{SNAP}";
    script += "{BS}{SNAP}{ESC}";
    EXPECT_TRUE(show(0, script));
    ASSERT_EQ(snaps.size(), 18u);
    EXPECT_EQ(snaps[0].line(kArea), "screen 20");
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(snaps[static_cast<std::size_t>(i)].line(kArea), "screen " + std::to_string(20 - i));
    // Sixteen steps back from 20 end at 4. The seventeenth finds the history empty, since the
    // steps from screens 0 to 3 were dropped, and it beeps without changing the screen.
    EXPECT_EQ(snaps[17].line(kArea), "screen 4");
    EXPECT_EQ(snaps[17].beeps - snaps[16].beeps, 1);
    EXPECT_EQ(snaps[0].beeps, 0);
}

TEST_F(HelpViewerTest, HelpInsideHelpShowsTheContextsScreenAndKeepsTheHistory) {
    std::vector<HandScreen> screens;
    for (int k = 0; k < 10; ++k) screens.push_back(screen_of("screen " + std::to_string(k)));
    screens[3].topics = {{7, 0, 0, 6}};
    screens[7].topics = {{9, 0, 0, 6}};
    load(screens);
    // Two Enters go from 3 to 7 to 9. HELP returns to 3 without adding 9 to the history or
    // clearing it, so BS shows 7, then 3, then beeps.
    EXPECT_TRUE(show(3, "~~{SNAP}{HELP}{SNAP}{BS}{SNAP}{BS}{SNAP}{BS}{SNAP}{ESC}"));
    ASSERT_EQ(snaps.size(), 5u);
    EXPECT_EQ(snaps[0].line(kArea), "screen 9");
    EXPECT_EQ(snaps[1].line(kArea), "screen 3");
    EXPECT_EQ(snaps[2].line(kArea), "screen 7");
    EXPECT_EQ(snaps[3].line(kArea), "screen 3");
    EXPECT_EQ(snaps[4].beeps - snaps[3].beeps, 1);
}

TEST_F(HelpViewerTest, NoHelpContextBeepsAndAMissingFileDoesNothing) {
    // With an empty script, reading a key would throw EndOfScript and make show() return false.
    EXPECT_TRUE(show(0, ""));  // no file: no key is read
    EXPECT_EQ(d.beeps, 0);
    load({screen_of("x")});
    EXPECT_TRUE(show(kNoHelpContext, ""));
    EXPECT_EQ(d.beeps, 1);
    EXPECT_EQ(s.mode(), Mode::Ready);
}

TEST_F(HelpViewerTest, AReadFailureIsError15WithTheScreenPutBack) {
    const std::vector<std::int16_t> tree = byte_tree();
    std::vector<std::uint8_t> bytes = hand_help_file(tree, {screen_of("go", {{1, 0, 0, 2}}), screen_of("gone")});
    // Only the index entry of screen 1 is spoiled: screen 0 still appears, and the failure comes
    // when Enter follows its topic, with help already on the screen.
    put_u32(bytes.data() + index_entry(tree, 1), 0x7FFFFFFF);
    help.open(std::make_unique<MemoryHelpBlocks>(bytes));
    s.set_mode(Mode::Menu);
    s.set_write_position(0, 10);
    s.put_text("under help");
    kb.load("~", [] {});
    EXPECT_EQ(error_of([&] { help.show(0); }), static_cast<int>(Error::CannotReadHelpFile));
    EXPECT_EQ(s.mode(), Mode::Menu);
    EXPECT_EQ(s.shown_mask(), shown::kAll);
    EXPECT_EQ(d.line(10), "under help");
}

TEST_F(HelpViewerTest, NothingIsWrittenOutsideTheScreenWhateverTheTopicsSay) {
    CountingDisplay small(40, 10);
    ScreenWriter ss(small);
    Keys kk(kb, ss);
    HelpViewer h(ss, kk);
    const std::vector<HelpTopic> topics = {{0, 255, 0, 255}, {0, 39, 6, 255}, {0, 0, 250, 9}, {0, 30, 3, 0}};
    h.open(std::make_unique<MemoryHelpBlocks>(
        hand_help_file(byte_tree(), {screen_of(std::string(200, 'x') + "\n\n\n\n\n\n\n\n\n\nlow", topics)})));
    kb.load("{RIGHT}{RIGHT}{DOWN}{UP}{END}~{ESC}", [] {});
    h.show(0);
    EXPECT_FALSE(small.outside);
}

TEST_F(HelpViewerTest, AResizeWhileHelpShowsLaysHelpOutAgainAndTheWindowsAfterwards) {
    load({screen_of("resized", {{0, 0, 0, 7}})});
    int redraws = 0;
    help.redraw_windows = [&] { ++redraws; };
    s.set_write_position(0, 24);
    s.put_text("message");
    // Loaded directly instead of through show(), because the callback must also ask for the new
    // size. It does so at the first snap, while the viewer is running; the second snap already has
    // 30 lines.
    kb.load("{SNAP}{RIGHT}{SNAP}{ESC}", [this] {
        snaps.push_back(snapshot_of(d));
        if (snaps.size() == 1) d.wanted = ScreenSize{90, 30};
    });
    help.show(0);
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[1].lines.size(), 30u);
    EXPECT_EQ(snaps[1].line(kArea), "resized");
    EXPECT_EQ(lit_at(snaps[1], 0), 0);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(d.line(29), "message") << "the status line went to the new bottom line";
}

}  // namespace
}  // namespace zel::testing
