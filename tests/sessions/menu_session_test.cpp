// Scripted sessions of the menus through the real program: first letters
// opening submenus at once, Esc backing out level by level, wrapping,
// Ctrl-Break and errors leaving every menu.
#include <gtest/gtest.h>

#include "support/session_test.h"

namespace zel::testing {
namespace {

class MenuSession : public SessionTest {};

TEST_F(MenuSession, FirstLettersOpenSubmenusAndEscBacksOutOneLevelAtATime) {
    auto r = run("/wg{SNAP}{ESC}{SNAP}{ESC}{SNAP}{ESC}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 5u);
    EXPECT_EQ(r.snaps[0].line(1).rfind("Format  Label-Prefix  Column-Width", 0), 0u) << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].text(0, 75, 5), "MENU ");
    EXPECT_EQ(r.snaps[1].line(1).rfind("Global  Insert  Delete", 0), 0u) << r.snaps[1].dump();
    EXPECT_EQ(r.snaps[2].line(1).rfind("Worksheet  Range  Copy", 0), 0u) << r.snaps[2].dump();
    EXPECT_EQ(r.snaps[3].text(0, 75, 5), "READY");
    EXPECT_EQ(r.snaps[3].line(1), "");
    EXPECT_EQ(r.snaps[3].line(2), "");
}

TEST_F(MenuSession, RightOnTheLastItemWrapsToTheFirst) {
    auto r = run("/{END}{SNAP}{RIGHT}{SNAP}{LEFT}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 4u);
    // The highlight marks the item; the description line follows it.
    const Snapshot& last = r.snaps[0];
    const int quit = static_cast<int>(last.line(1).find("Quit"));
    EXPECT_EQ(last.attr(1, quit), '1') << last.dump();
    EXPECT_EQ(last.line(2), "End Zelkon session (Have you saved your work ?)");
    EXPECT_EQ(r.snaps[1].attr(1, 0), '1');
    EXPECT_EQ(r.snaps[1].attr(1, quit), '0');
    EXPECT_EQ(r.snaps[1].line(2), "Global, Insert, Delete, Column-Width, Erase, Titles, Window, Status");
    EXPECT_EQ(r.snaps[2].attr(1, quit), '1');
}

TEST_F(MenuSession, CtrlBreakTwoMenusDeepReturnsToReady) {
    auto r = run("/wg{BREAK}{SNAP}");
    EXPECT_EQ(r.snaps[0].text(0, 75, 5), "READY") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].line(1), "");
}

TEST_F(MenuSession, AnErrorSeveralMenusDeepReturnsStraightToReady) {
    // /Range Input over a range without unprotected cells fails with its
    // error from inside the menus.
    auto r = run("/ri~{SNAP}{ESC}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[0].line(24), "No unprotected cells in range") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].text(0, 75, 5), "ERROR");
    EXPECT_EQ(r.snaps[1].text(0, 75, 5), "READY") << r.snaps[1].dump();
    EXPECT_EQ(r.snaps[1].line(1), "");
    EXPECT_EQ(r.snaps[1].line(24), "");
}

TEST_F(MenuSession, AnIntegerPromptRefusesAValueOutOfItsRangeAndAsksAgain) {
    auto r = run("/wgdpl{SNAP}300~{SNAP}~{SNAP}");
    ASSERT_EQ(r.snaps.size(), 4u);
    EXPECT_EQ(r.snaps[0].line(1), "Default left margin (0..240): 4") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].line(24), "Illegal left margin") << r.snaps[1].dump();
    EXPECT_EQ(r.snaps[1].beeps, 1);
    EXPECT_EQ(r.snaps[2].line(1), "Default left margin (0..240): 4") << r.snaps[2].dump();
    EXPECT_EQ(r.snaps[2].line(24), "");
}

TEST_F(MenuSession, QuitEnterAnswersNo) {
    auto r = run("/q~{SNAP}");
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].text(0, 75, 5), "READY");
}

}  // namespace
}  // namespace zel::testing
