// The HELP key at the program's own key waits (the program's objects over
// an in-memory display): the screen of the help context set there, and the
// interrupted input going on afterwards as if the key had not been pressed:
// an entry, a prompt's answer, a highlighted POINT range, an error message.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screen/sheet_fixture.h"
#include "support/help_file_bytes.h"
#include "ui/help_contexts.h"

namespace zel::testing {
namespace {

class HelpKey : public SheetFixture {
protected:
    // Screen k says "help k".
    void SetUp() override {
        std::vector<HandScreen> screens;
        for (int k = 0; k <= kHelpGoto; ++k)
            screens.push_back(HandScreen{{}, text_symbols("help " + std::to_string(k)), std::nullopt});
        objects.help.open(std::make_unique<MemoryHelpBlocks>(hand_help_file(byte_tree(), screens)));
    }
    static std::string help_of(int context) { return "help " + std::to_string(context); }
};

TEST_F(HelpKey, AnEntryGoesOnAfterHelp) {
    run("ab{HELP}{SNAP}{ESC}{SNAP}c~");
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0].line(3), help_of(kHelpLabel)) << snaps[0].dump();
    EXPECT_EQ(snaps[0].mode(), "HELP ");
    EXPECT_EQ(snaps[1].line(1), "ab");
    EXPECT_EQ(snaps[1].mode(), "LABEL");
    EXPECT_EQ(contents(0, 0), "'abc");
}

TEST_F(HelpKey, APromptKeepsItsTypedAnswer) {
    run("/rnctot{HELP}{SNAP}{ESC}{SNAP}al~~");
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0].line(3), help_of(kHelpNameCreate)) << snaps[0].dump();
    EXPECT_EQ(snaps[1].line(1), "Enter name: tot") << snaps[1].dump();
    EXPECT_EQ(snaps[1].mode(), "EDIT ");
    EXPECT_TRUE(sheet.range_names.find("TOTAL").has_value());
}

TEST_F(HelpKey, APointedRangeIsHighlightedAgain) {
    run("/re{RIGHT}{RIGHT}{SNAP}{HELP}{SNAP}{ESC}{SNAP}{ESC}{ESC}");
    ASSERT_EQ(snaps.size(), 3u);
    EXPECT_EQ(snaps[1].line(3), help_of(kHelpRangeErase)) << snaps[1].dump();
    EXPECT_EQ(snaps[2].lines, snaps[0].lines);
    EXPECT_EQ(snaps[2].attrs, snaps[0].attrs);
    EXPECT_EQ(snaps[2].mode(), "POINT");
    EXPECT_EQ(snaps[2].cursor_col, snaps[0].cursor_col);
    EXPECT_EQ(snaps[2].cursor_row, snaps[0].cursor_row);
}

TEST_F(HelpKey, TheErrorScreenShowsItsHelpAndWaitsAgain) {
    run("/ri~{HELP}{SNAP}{ESC}{SNAP}{ESC}{SNAP}");
    ASSERT_EQ(snaps.size(), 3u);
    EXPECT_EQ(snaps[0].line(3), help_of(kHelpErrorScreen)) << snaps[0].dump();
    EXPECT_EQ(snaps[1].mode(), "ERROR");
    EXPECT_EQ(snaps[1].line(24), "No unprotected cells in range");
    EXPECT_EQ(snaps[2].mode(), "READY");
}

TEST_F(HelpKey, AMenuAndReadyShowTheirScreens) {
    run("{HELP}{SNAP}{ESC}/w{HELP}{SNAP}{ESC}{SNAP}{ESC}{ESC}");
    ASSERT_EQ(snaps.size(), 3u);
    EXPECT_EQ(snaps[0].line(3), help_of(kHelpReady));
    EXPECT_EQ(snaps[1].line(3), help_of(kHelpWorksheetMenu));
    EXPECT_EQ(snaps[2].mode(), "MENU ");
    EXPECT_EQ(snaps[2].line(1).rfind("Global  Insert", 0), 0u) << snaps[2].dump();
}

TEST_F(HelpKey, AnErrorReadingHelpEndsTheCommand) {
    std::vector<std::uint8_t> bytes = hand_help_file(byte_tree(), {HandScreen{}});
    objects.help.open(std::make_unique<MemoryHelpBlocks>(bytes));
    // Context 0 has a screen, /Worksheet Global's 1 does not.
    run("/wg{HELP}{SNAP}{ESC}{SNAP}");
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0].mode(), "ERROR");
    EXPECT_EQ(snaps[0].line(24), "Cannot read help file") << snaps[0].dump();
    EXPECT_EQ(snaps[1].mode(), "READY");
    EXPECT_EQ(snaps[1].line(1), "");
}

}  // namespace
}  // namespace zel::testing
