// Keyboard macros in the running program: macros typed into cells and
// named by the script, started with Alt keys or by a retrieve, and the
// screen and files they leave.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/scratch_dir.h"
#include "support/session_test.h"
#include "support/tmux.h"

namespace zel::testing {
namespace {

// Script keys that type `text` as a label (prefix ' first): the script's
// own ~ { } are spelled out so that the cell holds them.
std::string label_keys(std::string_view text) {
    std::string s = "'";
    for (char c : text) {
        if (c == '~')
            s += "{TILDE}";
        else if (c == '{')
            s += "{LBRACE}";
        else if (c == '}')
            s += "{RBRACE}";
        else
            s += c;
    }
    return s;
}

// Labels down a column from `cell` (an empty text leaves its cell blank),
// then the pointer back at A1.
std::string cells_keys(std::string_view cell, const std::vector<std::string>& lines) {
    std::string s = "{GOTO}" + std::string(cell) + "~";
    for (const std::string& l : lines) s += (l.empty() ? "" : label_keys(l)) + "{DOWN}";
    return s + "{HOME}";
}

// The same, the first cell named \ and `letter`.
std::string macro_keys(char letter, std::string_view cell, const std::vector<std::string>& lines) {
    return cells_keys(cell, lines) + "/rnc\\" + letter + "~" + std::string(cell) + "~";
}

std::string cmd_shown(const Snapshot& s) { return s.text(0, 71, 4); }
std::string mode_shown(const Snapshot& s) { return s.text(0, 75, 5); }
std::string status_line(const Snapshot& s) { return s.line(24); }

class MacroSession : public SessionTest {};

TEST_F(MacroSession, AltLetterTypesALabelWithTheGlobalPrefix) {
    // /Worksheet Global Label-Prefix Right first: the typed label takes ".
    auto r = run("/wglr" + macro_keys('A', "H1", {"abc~"}) + "{ALT-A}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].text(0, 0, 9), "A1: \"abc ") << r.snaps[0].dump();
    EXPECT_EQ(cmd_shown(r.snaps[0]), "    ");
    EXPECT_EQ(mode_shown(r.snaps[0]), "READY");
}

TEST_F(MacroSession, KeyNamesAreMatchedWithoutRegardToCase) {
    auto r = run(macro_keys('A', "H1", {"{down}{Down}{DOWN}{dOwN}{up}{Up}{UP}"}) + "{ALT-A}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].text(0, 0, 4), "A2: ") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].beeps, 0);
}

TEST_F(MacroSession, TheFirstCellThatIsNotALabelEndsTheMacro) {
    // H1 moves down once; H2 is blank, a number or a formula; H3 would move again.
    for (const std::string second : {"", "5~", "+1+1~"}) {
        SCOPED_TRACE(second);
        auto r = run(macro_keys('A', "H1", {"{DOWN}", "", "{DOWN}"}) + "{GOTO}H2~" + second + "{HOME}{ALT-A}{SNAP}");
        ASSERT_EQ(r.snaps.size(), 2u);
        EXPECT_EQ(r.snaps[0].text(0, 0, 4), "A2: ") << r.snaps[0].dump();
        EXPECT_EQ(cmd_shown(r.snaps[0]), "    ");
    }
}

TEST_F(MacroSession, PauseLetsTheUserTypeUntilEnterWithCmdShown) {
    auto r = run(macro_keys('A', "H1", {"{?}~{DOWN}'next~"}) + "{ALT-A}{SNAP}hello{SNAP}~{SNAP}{UP}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 5u);
    EXPECT_EQ(cmd_shown(r.snaps[0]), "CMD ") << r.snaps[0].dump();
    EXPECT_EQ(mode_shown(r.snaps[0]), "READY");
    EXPECT_EQ(r.snaps[1].line(1), "hello") << r.snaps[1].dump();
    EXPECT_EQ(cmd_shown(r.snaps[1]), "CMD ");
    // The Enter went to the macro, whose ~ entered the text.
    EXPECT_EQ(r.snaps[2].text(0, 0, 10), "A2: 'next ") << r.snaps[2].dump();
    EXPECT_EQ(cmd_shown(r.snaps[2]), "    ");
    EXPECT_EQ(r.snaps[3].text(0, 0, 11), "A1: 'hello ") << r.snaps[3].dump();
}

// A command that waits for any key reads the keyboard while the macro
// runs: SST; then the macro goes on.
TEST_F(MacroSession, ACommandsKeyWaitDuringARunShowsSst) {
    auto r = run(macro_keys('A', "H1", {"/ws'after~"}) + "{ALT-A}{SNAP}x{SNAP}");
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(cmd_shown(r.snaps[0]), "SST ") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].text(0, 0, 11), "A1: 'after ") << r.snaps[1].dump();
    EXPECT_EQ(cmd_shown(r.snaps[1]), "    ");
}

TEST_F(MacroSession, AnAltLetterWithoutItsMacroBeeps) {
    auto r = run(macro_keys('A', "H1", {"abc~"}) + "{ALT-B}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].beeps, 1) << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].text(0, 0, 4), "A1: ");
}

TEST_F(MacroSession, CallsNestSixteenDeepAndReturnThroughEveryLevel) {
    // Main at B20 calls C1; each of C1..Q1 calls the cell right of it, so R1
    // runs with 16 calls open; every /XR below them returns one level.
    std::string keys = "{GOTO}C1~";
    for (char c = 'C'; c < 'R'; ++c) keys += label_keys(std::string("/XC") + static_cast<char>(c + 1) + "1~") + "{RIGHT}";
    keys += label_keys("'deep~{DOWN}") + "~{GOTO}C2~";
    for (char c = 'C'; c <= 'R'; ++c) keys += label_keys("/XR") + "{RIGHT}";
    auto r = run(keys + macro_keys('A', "B20", {"/XCC1~'done~"}) + "{ALT-A}{SNAP}{UP}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[0].text(0, 0, 10), "A2: 'done ") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].text(0, 0, 10), "A1: 'deep ") << r.snaps[1].dump();
}

TEST_F(MacroSession, TheSeventeenthNestedCallIsError42) {
    // A subroutine calling itself: the 17th call fails after the 17th DOWN.
    auto r = run(macro_keys('A', "H1", {"{DOWN}/XCH1~"}) + "{ALT-A}{SNAP}{ESC}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(status_line(r.snaps[0]), "Too many nesting levels in macro calls") << r.snaps[0].dump();
    EXPECT_EQ(mode_shown(r.snaps[0]), "ERROR");
    EXPECT_EQ(r.snaps[1].text(0, 0, 5), "A18: ") << r.snaps[1].dump();
    EXPECT_EQ(cmd_shown(r.snaps[1]), "    ");
}

TEST_F(MacroSession, IfJumpsOnATrueConditionAndFallsThroughOnAFalseOne) {
    const std::string keys = cells_keys("B10", {"'high~"}) + "/rncHIGH~B10~" +
                             macro_keys('A', "H1", {"/XIA1>5~/XGHIGH~", "'low~"});
    for (const auto& [a1, want] : {std::pair{"3", "D1: 'low "}, std::pair{"7", "D1: 'high "}}) {
        SCOPED_TRACE(a1);
        auto r = run(keys + a1 + "~{GOTO}D1~{ALT-A}{SNAP}");
        ASSERT_EQ(r.snaps.size(), 2u);
        EXPECT_EQ(r.snaps[0].text(0, 0, std::string(want).size()), want) << r.snaps[0].dump();
    }
}

TEST_F(MacroSession, MenuOfThreeItemsGoesOnTwoRowsBelowTheChoice) {
    const std::string keys = cells_keys("J1", {"one", "first item", "'chose one~"}) +
                             cells_keys("K1", {"two", "second item", "'chose two~"}) +
                             cells_keys("L1", {"three", "third item", "'chose three~"}) +
                             macro_keys('A', "H1", {"/XMJ1~", "'escaped~"});
    auto r = run(keys + "{ALT-A}{SNAP}{RIGHT}{SNAP}~{SNAP}");
    ASSERT_EQ(r.snaps.size(), 4u);
    EXPECT_EQ(r.snaps[0].line(1), "One  Two  Three") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].line(2), "First item");
    EXPECT_EQ(mode_shown(r.snaps[0]), "MENU ");
    EXPECT_EQ(cmd_shown(r.snaps[0]), "CMD ");
    EXPECT_EQ(r.snaps[1].line(2), "Second item") << r.snaps[1].dump();
    EXPECT_EQ(r.snaps[2].text(0, 0, 15), "A1: 'chose two ") << r.snaps[2].dump();

    // A letter chooses as in any menu; Esc goes on after the /XM.
    r = run(keys + "{ALT-A}t{SNAP}/reA1~{ALT-A}{ESC}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[0].text(0, 0, 15), "A1: 'chose two ") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].text(0, 0, 13), "A1: 'escaped ") << r.snaps[1].dump();
}

TEST_F(MacroSession, MenusThatCannotBeShownAreError21) {
    // No item; nine items; names too wide for the line.
    const std::vector<std::string> nine = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    std::string nine_keys = "{GOTO}J1~";
    for (const std::string& n : nine) nine_keys += label_keys(n) + "{RIGHT}";
    std::string wide_keys = "{GOTO}J1~";
    for (int i = 0; i < 3; ++i) wide_keys += label_keys(std::string(25, static_cast<char>('a' + i))) + "{RIGHT}";
    for (const std::string& setup : {std::string(), nine_keys, wide_keys}) {
        auto r = run(setup + macro_keys('A', "H1", {"/XMJ1~", "'after~"}) + "{ALT-A}{SNAP}{ESC}{SNAP}");
        ASSERT_EQ(r.snaps.size(), 3u);
        EXPECT_EQ(status_line(r.snaps[0]), "Illegal menu") << r.snaps[0].dump();
        EXPECT_EQ(r.snaps[1].text(0, 0, 4), "A1: ") << r.snaps[1].dump();
        EXPECT_EQ(r.snaps[1].text(0, 4, 6), "      ");  // the macro did not go on
    }
    // Eight items of 7 characters fit (8 x 9 = 72 columns).
    std::string eight_keys = "{GOTO}J1~";
    for (int i = 0; i < 8; ++i) eight_keys += label_keys(std::string(7, static_cast<char>('a' + i))) + "{RIGHT}";
    auto r = run(eight_keys + macro_keys('A', "H1", {"/XMJ1~"}) + "{ALT-A}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].line(1).substr(0, 18), "Aaaaaaa  Bbbbbbb  ") << r.snaps[0].dump();
}

TEST_F(MacroSession, LabelAndNumberInputStoreTheAnswers) {
    const std::string keys = "/wglr" + macro_keys('A', "H1", {"/XLName? ~B1~/XNAge? ~B2~'ok~"});
    auto r = run(keys + "{ALT-A}{SNAP}Bob~{SNAP}4*10~{SNAP}{GOTO}B1~{SNAP}{DOWN}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 6u);
    EXPECT_EQ(r.snaps[0].line(1), "Name?") << r.snaps[0].dump();
    EXPECT_EQ(cmd_shown(r.snaps[0]), "CMD ");
    EXPECT_EQ(r.snaps[1].line(1), "Age?") << r.snaps[1].dump();
    EXPECT_EQ(r.snaps[2].text(0, 0, 8), "A1: 'ok ") << r.snaps[2].dump();  // the macro went on, its ' typed
    EXPECT_EQ(cmd_shown(r.snaps[2]), "    ");
    EXPECT_EQ(r.snaps[3].text(0, 0, 9), "B1: 'Bob ") << r.snaps[3].dump();  // ' whatever the global prefix
    EXPECT_EQ(r.snaps[4].text(0, 0, 7), "B2: 40 ") << r.snaps[4].dump();
}

TEST_F(MacroSession, ABadNumberIsAWarningAndTheQuestionComesAgain) {
    const std::string keys = macro_keys('A', "H1", {"/XNAge? ~B2~'ok~"});
    auto r = run(keys + "{ALT-A}1+~{SNAP}~{SNAP}42~{SNAP}{GOTO}B2~{SNAP}");
    ASSERT_EQ(r.snaps.size(), 5u);
    EXPECT_EQ(status_line(r.snaps[0]), "Illegal number input") << r.snaps[0].dump();
    EXPECT_EQ(mode_shown(r.snaps[0]), "ERROR");
    EXPECT_EQ(r.snaps[1].line(1), "Age?") << r.snaps[1].dump();
    EXPECT_EQ(status_line(r.snaps[1]), "");
    EXPECT_EQ(r.snaps[2].text(0, 0, 8), "A1: 'ok ") << r.snaps[2].dump();
    EXPECT_EQ(r.snaps[3].text(0, 0, 7), "B2: 42 ") << r.snaps[3].dump();
}

TEST_F(MacroSession, EscInAnAnswerAbandonsTheMacro) {
    const std::string keys = macro_keys('A', "H1", {"/XLName? ~B1~/XNAge? ~B2~'ok~"});
    for (const std::string answers : {"{ESC}", "Bob~{ESC}"}) {
        SCOPED_TRACE(answers);
        auto r = run(keys + "{ALT-A}" + answers + "{SNAP}{GOTO}B2~{SNAP}");
        ASSERT_EQ(r.snaps.size(), 3u);
        EXPECT_EQ(r.snaps[0].text(0, 0, 5), "A1:  ") << r.snaps[0].dump();
        EXPECT_EQ(mode_shown(r.snaps[0]), "READY");
        EXPECT_EQ(cmd_shown(r.snaps[0]), "    ");
        EXPECT_EQ(r.snaps[1].text(0, 0, 5), "B2:  ") << r.snaps[1].dump();
    }
}

TEST_F(MacroSession, TheAutomaticMacroRunsAfterStartUpAndAfterRetrieve) {
    run(macro_keys('0', "H1", {"{GOTO}B2~'started~"}) + "/fsAUTOZEL~/fsOTHER~");
    // Start-up retrieves AUTOZEL.WKS, whose \0 runs by itself.
    auto r = run("{SNAP}");
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].text(0, 0, 13), "B2: 'started ") << r.snaps[0].dump();
    // /File Retrieve starts it too, after erasing what was there.
    r = run("/reB2~{HOME}/frOTHER~{SNAP}");
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].text(0, 0, 13), "B2: 'started ") << r.snaps[0].dump();
}

TEST_F(MacroSession, StepModeLetsOneKeystrokeThroughPerKeyUntilCtrlBreak) {
    auto r = run(macro_keys('A', "H1", {"abc~"}) + "{STEP}{ALT-A}{SNAP}z{SNAP}z{SNAP}z{SNAP}{BREAK}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 6u);
    EXPECT_EQ(cmd_shown(r.snaps[0]), "SST ") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[0].text(24, 46, 4), "STEP");
    EXPECT_EQ(r.snaps[0].line(1), "");
    EXPECT_EQ(r.snaps[1].line(1), "a") << r.snaps[1].dump();
    EXPECT_EQ(r.snaps[2].line(1), "ab") << r.snaps[2].dump();
    EXPECT_EQ(r.snaps[3].line(1), "abc") << r.snaps[3].dump();
    // Ctrl-Break at the step wait: straight back to READY, nothing entered.
    EXPECT_EQ(mode_shown(r.snaps[4]), "READY") << r.snaps[4].dump();
    EXPECT_EQ(cmd_shown(r.snaps[4]), "    ");
    EXPECT_EQ(r.snaps[4].line(1), "");
    EXPECT_EQ(r.snaps[4].text(0, 0, 5), "A1:  ");
    EXPECT_EQ(status_line(r.snaps[4]).find("Ctrl-Break"), std::string::npos);
    EXPECT_EQ(r.snaps[4].text(24, 46, 4), "STEP");
}

// Each error ends the macro: the cell below, which would type a label, never runs.
TEST_F(MacroSession, EveryMacroErrorEndsTheMacro) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"/XZ", "Illegal /X command in macro"},
        {"/XR", "Macro return without macro call"},
        {"abc{DOW", "Unrecognized key name {...}"},
        {"{FOO}", "Unrecognized key name {...}"},
        {"/XI1+~", "Illegal number input"},
        {"/XMZ100~", "Illegal menu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = run(macro_keys('A', "H1", {c.text, "'after~"}) + "{ALT-A}{SNAP}{ESC}{SNAP}");
        ASSERT_EQ(r.snaps.size(), 3u);
        EXPECT_EQ(status_line(r.snaps[0]), c.message) << r.snaps[0].dump();
        EXPECT_EQ(mode_shown(r.snaps[0]), "ERROR");
        EXPECT_EQ(cmd_shown(r.snaps[0]), "    ");
        EXPECT_EQ(r.snaps[1].text(0, 0, 5), "A1:  ") << r.snaps[1].dump();
        EXPECT_EQ(r.snaps[1].line(1), "");
        EXPECT_EQ(mode_shown(r.snaps[1]), "READY");
    }
}

TEST_F(MacroSession, CtrlBreakWhileAMacroRunsIsError37) {
    auto r = run(macro_keys('A', "H1", {"{DOWN}{DOWN}{DOWN}"}) + "{ALT-A}{BREAK}{SNAP}{ESC}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(status_line(r.snaps[0]), "Ctrl-Break") << r.snaps[0].dump();
    EXPECT_EQ(r.snaps[1].text(0, 0, 4), "A1: ") << r.snaps[1].dump();
    EXPECT_EQ(mode_shown(r.snaps[1]), "READY");
}

TEST_F(MacroSession, QuitAndARestartToReadyEndTheMacro) {
    // /XQ ends it; so does the No of /Worksheet Erase, a restart without a message.
    for (const std::string text : {"/XQ'after~", "/wen'after~"}) {
        SCOPED_TRACE(text);
        auto r = run(macro_keys('A', "H1", {text, "'later~"}) + "{ALT-A}{SNAP}");
        ASSERT_EQ(r.snaps.size(), 2u);
        EXPECT_EQ(r.snaps[0].text(0, 0, 5), "A1:  ") << r.snaps[0].dump();
        EXPECT_EQ(mode_shown(r.snaps[0]), "READY");
        EXPECT_EQ(cmd_shown(r.snaps[0]), "    ");
        EXPECT_EQ(status_line(r.snaps[0]), "");
    }
}

TEST_F(MacroSession, MoveInsertAndDeleteCarryTheMacroWithItsCells) {
    // The macro moves its own cells, then goes on in J2 and J3.
    auto r = run(macro_keys('A', "H1", {"/mH1..H3~J1~", "{DOWN}", "'moved~"}) + "{ALT-A}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].text(0, 0, 11), "A2: 'moved ") << r.snaps[0].dump();
    // A row inserted above it: the rest of its text and the row below follow.
    r = run(macro_keys('A', "H1", {"/wir~{DOWN}", "'inserted~"}) + "{ALT-A}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].text(0, 0, 14), "A2: 'inserted ") << r.snaps[0].dump();
    // Its own row deleted, the macro has no cell left and ends.
    r = run(macro_keys('A', "H1", {"/wdr~", "'after~"}) + "{ALT-A}{SNAP}");
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].text(0, 0, 5), "A1:  ") << r.snaps[0].dump();
    EXPECT_EQ(cmd_shown(r.snaps[0]), "    ");
}

TEST_F(MacroSession, AMacroInTheLastRowsEndsAtTheWorksheetsEnd) {
    auto r = run(macro_keys('A', "H2047", {"{DOWN}", "{DOWN}"}) + "{ALT-A}'after~{SNAP}");
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].text(0, 0, 11), "A3: 'after ") << r.snaps[0].dump();
    EXPECT_EQ(cmd_shown(r.snaps[0]), "    ");
}

// The example of the README: a name and an age asked for, then a branch.
TEST_F(MacroSession, TheReadmeExampleAsksAndBranches) {
    const std::string keys = cells_keys("J1", {"{GOTO}B3~'young~"}) + "/rncYOUNG~J1~" +
                             macro_keys('A', "H1", {"/XLName? ~B1~/XNAge? ~B2~", "/XIB2<18~/XGYOUNG~",
                                                    "{GOTO}B3~'adult~"});
    for (const auto& [age, want] : {std::pair{"12", "B3: 'young "}, std::pair{"40", "B3: 'adult "}}) {
        auto r = run(keys + "{ALT-A}Ann~" + age + "~{SNAP}{UP}{SNAP}{UP}{SNAP}");
        ASSERT_EQ(r.snaps.size(), 4u);
        EXPECT_EQ(r.snaps[0].text(0, 0, 11), want) << r.snaps[0].dump();
        EXPECT_EQ(r.snaps[1].text(0, 0, std::string(age).size() + 5), "B2: " + std::string(age) + " ");
        EXPECT_EQ(r.snaps[2].text(0, 0, 9), "B1: 'Ann ");
    }
}

// A small model typed by a macro and the same keys typed one by one give
// the same worksheet file, byte for byte.
TEST(MacroModel, AMacroTypesTheSameModelAsTheKeys) {
    const std::vector<std::string> model = {
        "Item~{RIGHT}Cost~{DOWN}{LEFT}",
        "Pens~{RIGHT}12.5~{DOWN}{LEFT}Ink~{RIGHT}7~{DOWN}{LEFT}",
        "Total~{RIGHT}@SUM(B2..B3)~{RIGHT}+B4*2~",
        "/rfc2~B2..B4~{HOME}/fsMODEL~",
    };
    // Both runs hold the macro's cells, so both files do.
    const std::string setup = macro_keys('A', "J1", model);
    std::string keys;
    for (const std::string& m : model) keys += m;

    Session by_macro, by_keys;
    by_macro.setup();
    by_keys.setup();
    ASSERT_EQ(by_macro.run("x" + setup + "{ALT-A}").exit_status, 0);
    ASSERT_EQ(by_keys.run("x" + setup + keys).exit_status, 0);
    const std::vector<std::uint8_t> a = read_bytes(by_macro.work() + "/MODEL.WKS");
    const std::vector<std::uint8_t> b = read_bytes(by_keys.work() + "/MODEL.WKS");
    ASSERT_GT(a.size(), 100u);
    EXPECT_EQ(a, b);
}

// On a real terminal: a macro that jumps to itself forever, started with
// Esc and the letter, stops at Ctrl-C with "Ctrl-Break".
TEST(MacroTerminal, AnEndlessJumpStopsAtCtrlC) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    Session s;
    TmuxPane t(s.home());
    ASSERT_EQ(Session::run_program(program_path("zelsetup"), {"--config"}, s.home()).exit_status, 0);
    const std::string h = "'" + s.home() + "'";
    s.write_file("run.sh", "cd " + h + "\nZEL_DRIVE_A=" + h + " ZEL_DRIVE_B='" + s.work() + "' '" +
                               program_path("zel") + "'\nsleep 30\n");
    t.start(s.home() + "/run.sh");
    ASSERT_TRUE(t.wait_for_text("(Press Any Key To Continue)")) << t.screen();
    t.keys("x");
    ASSERT_TRUE(t.wait_for_text("READY")) << t.screen();
    t.keys("-l \"'{RIGHT}{LEFT}/XGA1~\"");
    t.keys("Enter");
    t.keys("-l '/rnc\\A'");
    t.keys("Enter");
    t.keys("-l A1");
    t.keys("Enter");
    ASSERT_TRUE(t.wait_for_text("A1:")) << t.screen();
    t.keys("Escape a");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(t.screen().find("Ctrl-Break"), std::string::npos) << t.screen();
    t.keys("C-c");
    ASSERT_TRUE(t.wait_for_text("Ctrl-Break")) << t.screen();
    EXPECT_NE(t.screen().find("ERROR"), std::string::npos) << t.screen();
    t.keys("Escape");
    ASSERT_TRUE(t.wait_for_text("READY")) << t.screen();
    EXPECT_EQ(t.screen().find("CMD"), std::string::npos) << t.screen();
}

}  // namespace
}  // namespace zel::testing
