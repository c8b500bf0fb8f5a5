#include "ui/menu.h"

#include <gtest/gtest.h>

#include "base/restart.h"
#include "ui/command_tree.h"
#include "ui/line_edit.h"
#include "ui_fixture.h"

namespace zel {
namespace {

using testing::UiFixture;

// One shared tree: a test below compares the address of the menu a handler receives with one in
// this tree, which holds only while both come from the same object.
const CommandTree& tree = command_tree();

const char* const kMainNames = "Worksheet  Range  Copy  Move  File  Print  Graph  Data  Quit";

// The test framework builds a new fixture for each test, so handlers, hooks and beep counts do not
// carry over between tests. Within one test they do, which is why loops over cases clear the
// queued keys before each run.
struct MenuRun : UiFixture {
    // Runs the main menu; true when it stopped waiting for another key.
    bool run_main_until_out_of_keys(const char* keys) {
        script(keys);
        // The menu's own result is dropped here. A test that expects the menu to return, and wants
        // to see Stay or Done, calls menu_run directly.
        return waits([&] { menu_run(interaction, tree.main); });
    }
    // The name highlighted on line 1 (the run of attribute 1).
    std::string highlighted() const {
        // The second number is one past the last highlighted column, so the difference is the
        // length: (0, 9) gives the nine letters of Worksheet. A negative first column means no
        // cell is highlighted, and the next line must catch that before substr uses it as a
        // position.
        auto [first, last] = attr_run(1, kAttrHighlight);
        if (first < 0) return "";
        return line(1).substr(first, last - first);
    }
};

TEST_F(MenuRun, MainMenuLayoutOnEightyColumns) {
    ASSERT_TRUE(run_main_until_out_of_keys(""));
    EXPECT_EQ(line(1), kMainNames);
    EXPECT_EQ(line(2), "Global, Insert, Delete, Column-Width, Erase, Titles, Window, Status");
    EXPECT_EQ(attr_run(1, kAttrHighlight), std::make_pair(0, 9));
    // The run above gives one stretch of highlight; the count of nine shows that no other cell on
    // the line is highlighted.
    EXPECT_EQ(count_attr(1, kAttrHighlight), 9);
    EXPECT_EQ(mode_shown(), "MENU ");
    EXPECT_EQ(d.cursor_row, 25);  // hidden
    EXPECT_EQ(interaction.help_context, 128);
    EXPECT_EQ(kb.modes.back(), static_cast<int>(Mode::Menu));
}

TEST_F(MenuRun, PointerMovesAndWraps) {
    struct Case {
        const char* keys;
        const char* name;
        int first_column;
        const char* description;
    };
    // Names are separated by two blanks, which gives the columns: Worksheet takes 0 to 8, so Range
    // starts at 11, Copy at 18, Move at 24, File at 30 and Print at 36. Left from the first item
    // wraps to Quit, and Right from Quit wraps to Worksheet.
    const Case cases[] = {
        {"", "Worksheet", 0, "Global, Insert, Delete, Column-Width, Erase, Titles, Window, Status"},
        {"{RIGHT}", "Range", 11, "Format, Label-Prefix, Erase, Name, Justify, Protect, Unprotect, Input"},
        {"{LEFT}", "Quit", 56, "End Zelkon session (Have you saved your work ?)"},
        {"{END}", "Quit", 56, "End Zelkon session (Have you saved your work ?)"},
        {"{END}{RIGHT}", "Worksheet", 0, "Global, Insert, Delete, Column-Width, Erase, Titles, Window, Status"},
        {"{RIGHT}{RIGHT}{HOME}", "Worksheet", 0, "Global, Insert, Delete, Column-Width, Erase, Titles, Window, Status"},
        {"{LEFT}{LEFT}", "Data", 50, "Fill, Table, Sort, Query, Distribution"},
        {"{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}", "Print", 36, "Output a range to the printer or a print file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        kb.keys.clear();
        ASSERT_TRUE(run_main_until_out_of_keys(c.keys));
        EXPECT_EQ(highlighted(), c.name);
        EXPECT_EQ(attr_run(1, kAttrHighlight).first, c.first_column);
        EXPECT_EQ(line(2), c.description);
        EXPECT_EQ(line(1), kMainNames);
        // The beep count is not reset between cases, so a beep in any earlier case would fail here
        // too.
        EXPECT_EQ(d.beeps, 0);
    }
}

TEST_F(MenuRun, KeysThatChooseNothingBeep) {
    // Five keys, five beeps: z and 9 begin no name, and Up, Down and Calc do nothing in a menu.
    // Each is used up without moving the pointer or closing the menu.
    ASSERT_TRUE(run_main_until_out_of_keys("z{UP}{DOWN}{CALC}9"));
    EXPECT_EQ(d.beeps, 5);
    EXPECT_EQ(highlighted(), "Worksheet");
    EXPECT_EQ(line(1), kMainNames);
}

TEST_F(MenuRun, FirstLettersOpenMenusAtOnceAndEscBacksOutOneLevel) {
    struct Case {
        const char* keys;
        const char* names;  // line 1 while waiting; nullptr: the main menu returned
        int help;
        const char* highlighted;
    };
    // A letter opens the next menu without Enter, in either case, and Esc returns to the menu
    // above with the item that was chosen still highlighted. For wg{ESC}{ESC} the help context
    // goes 128, 0, 1, then back to 0 and 128, ending on Worksheet. A Quit item inside a nested
    // menu can do the same: goq leaves the options and waits in the graph menu on Options. Keys
    // such as the comma in wgf, reach a command with no handler, so the same menu stays with that
    // item highlighted.
    const Case cases[] = {
        {"w", "Global  Insert  Delete  Column-Width  Erase  Titles  Window  Status", 0, "Global"},
        {"wg", "Format  Label-Prefix  Column-Width  Recalculation  Protection  Default", 1, "Format"},
        {"WG", "Format  Label-Prefix  Column-Width  Recalculation  Protection  Default", 1, "Format"},
        {"wg{ESC}", "Global  Insert  Delete  Column-Width  Erase  Titles  Window  Status", 0, "Global"},
        {"wg{ESC}{ESC}", kMainNames, 128, "Worksheet"},
        {"f{ESC}", kMainNames, 128, "File"},
        {"wgf", "Fixed  Scientific  Currency  ,  General  +/-  Percent  Date  Text", 4, "Fixed"},
        {"wgf,", "Fixed  Scientific  Currency  ,  General  +/-  Percent  Date  Text", 4, ","},
        {"wgfd", "1 (DD-MMM-YY)  2 (DD-MMM)  3 (MMM-YY)", 32, "1 (DD-MMM-YY)"},
        {"rl", "Left  Right  Center", 43, "Left"},
        {"wgl", "Left  Right  Center", 5, "Left"},
        {"fcc", "Entire File  Named Range", 53, "Entire File"},
        {"fcc{ESC}", "Copy  Add  Subtract", 52, "Copy"},
        {"fcs{ESC}", "Copy  Add  Subtract", 52, "Subtract"},
        {"p", "Printer  File", 67, "Printer"},
        {"p{ESC}", kMainNames, 128, "Print"},
        {"dq", "Input  Criterion  Output  Find  Extract  Unique  Delete  Reset  Quit", 106, "Input"},
        {"dqd", "Cancel  Delete", 111, "Cancel"},
        {"wgdp", "Interface  Auto-LF  Left  Right  Top  Bottom  Page-Length  Wait  Setup  Quit", 21, "Interface"},
        {"wgdpi1", "1  2  3  4", 22, "1"},
        {"wgdpq", "Printer  Directory  Status  Update  Quit", 20, "Printer"},
        {"goq", "Type  X  A  B  C  D  E  F  Reset  View  Save  Options  Name  Quit", 81, "Options"},
        {"gofq", "Legend  Format  Titles  Grid  Scale  Color  B&W  Data-Labels  Quit", 92, "Format"},
        {"gofa", "Lines  Symbols  Both  Neither", 104, "Lines"},
        {"gosyq", "Legend  Format  Titles  Grid  Scale  Color  B&W  Data-Labels  Quit", 92, "Scale"},
        {"grq", "Type  X  A  B  C  D  E  F  Reset  View  Save  Options  Name  Quit", 81, "Reset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        kb.keys.clear();
        d.beeps = 0;
        ASSERT_TRUE(run_main_until_out_of_keys(c.keys));
        EXPECT_EQ(line(1), c.names);
        EXPECT_EQ(interaction.help_context, c.help);
        EXPECT_EQ(highlighted(), c.highlighted);
    }
}

TEST_F(MenuRun, ThirdEscFromWorksheetGlobalReturnsToReady) {
    script("wg{ESC}{ESC}{ESC}");
    MenuResult r = menu_run(interaction, tree.main);
    // Esc in the outermost menu returns Stay with both panel lines cleared. The run is not wrapped
    // in waits because it has to come back by itself.
    EXPECT_EQ(r, MenuResult::Stay);
    EXPECT_EQ(line(1), "");
    EXPECT_EQ(line(2), "");
    EXPECT_TRUE(kb.keys.empty());
}

TEST_F(MenuRun, QuitThenEnterAnswersNo) {
    // Enter takes the item highlighted on opening, which is No. That choice leaves by throwing a
    // Restart that is not an error, so the line after menu_run must not be reached.
    script("q~");
    try {
        menu_run(interaction, tree.main);
        FAIL() << "No should restart to READY";
    } catch (const Restart& r) {
        EXPECT_FALSE(r.is_error());
    }
    EXPECT_EQ(interaction.help_context, 125);
}

TEST_F(MenuRun, QuitYesRunsTheQuitHook) {
    int quits = 0;
    interaction.hooks.quit_program = [&] { ++quits; };
    script("qy");
    EXPECT_EQ(menu_run(interaction, tree.main), MenuResult::Done);
    EXPECT_EQ(quits, 1);
}

TEST_F(MenuRun, QuitYesWithoutTheHookBeepsAndStays) {
    // Without the hook, Yes acts like any command that has no handler: one beep, and the question
    // stays on screen with Yes highlighted.
    ASSERT_TRUE(run_main_until_out_of_keys("qy"));
    EXPECT_EQ(d.beeps, 1);
    EXPECT_EQ(line(1), "No  Yes");
    EXPECT_EQ(highlighted(), "Yes");
}

TEST_F(MenuRun, ConfirmationNoItemsRestartToReady) {
    struct Case {
        const Menu* menu;
        const char* keys;
    };
    // Refusing throws out of the menu instead of returning Stay, so the open menus above do not
    // get to show themselves again. The cases cover Enter on the opening item and a first letter
    // in lower and upper case.
    const Case cases[] = {
        {&tree.worksheet_erase, "~"},
        {&tree.worksheet_erase, "n"},
        {&tree.file_erase_confirmation, "~"},
        {&tree.replace_confirmation, "c"},
        {&tree.quit, "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu->title);
        kb.keys.clear();
        script(c.keys);
        EXPECT_THROW(menu_run(interaction, *c.menu), Restart);
    }
}

TEST_F(MenuRun, UnregisteredCommandBeepsAndChangesNothing) {
    ASSERT_TRUE(run_main_until_out_of_keys("c"));
    EXPECT_EQ(d.beeps, 1);
    EXPECT_EQ(line(1), kMainNames);
    EXPECT_EQ(highlighted(), "Copy");
    EXPECT_EQ(interaction.help_context, 128);
}

TEST_F(MenuRun, StayHandlerReshowsItsMenuWithTheSameItemAndHelpContext) {
    int calls = 0;
    std::string panel_during;
    interaction.commands.set(CommandId::GraphX, [&](Interaction& in) {
        ++calls;
        panel_during = line(1) + "|" + line(2);
        // The handler changes the help context on purpose. The 81 checked at the end proves that
        // the graph menu sets its own number again when it is shown after Stay.
        in.help_context = 88;
        return MenuResult::Stay;
    });
    ASSERT_TRUE(run_main_until_out_of_keys("gx"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(panel_during, "|");  // the panel is cleared before the handler
    EXPECT_EQ(line(1), "Type  X  A  B  C  D  E  F  Reset  View  Save  Options  Name  Quit");
    EXPECT_EQ(highlighted(), "X");
    EXPECT_EQ(line(2), "Set X-range");
    EXPECT_EQ(interaction.help_context, 81);
}

TEST_F(MenuRun, DoneInAMenuWhoseItemsStayShowsItAgain) {
    int calls = 0;
    interaction.commands.set(CommandId::GraphTypeBar, [&](Interaction&) {
        ++calls;
        return MenuResult::Done;
    });
    // Done closes the type menu, but the graph menu keeps itself open after its items, so the run
    // waits there with Type highlighted instead of returning.
    ASSERT_TRUE(run_main_until_out_of_keys("gtb"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(highlighted(), "Type");
    EXPECT_EQ(interaction.help_context, 81);
}

TEST_F(MenuRun, DoneClosesEveryMenu) {
    int calls = 0;
    interaction.commands.set(CommandId::WorksheetGlobalRecalculationManual, [&](Interaction&) {
        ++calls;
        return MenuResult::Done;
    });
    // Unlike the graph menu, none of the menus on this path stays open after an item, so a single
    // Done passes up through all of them and menu_run returns it.
    script("wgrm");
    EXPECT_EQ(menu_run(interaction, tree.main), MenuResult::Done);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(line(1), "");
}

TEST_F(MenuRun, QuitItemsThatLeaveCloseTheirMenus) {
    struct Case {
        const char* keys;
    };
    // In these menus other items may leave the menu open, but Quit gives Done and the main menu
    // closes as well. The empty key queue shows that nothing waited for more input.
    const Case cases[] = {{"gq"}, {"wgdq"}, {"dsq"}, {"dqq"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        kb.keys.clear();
        script(c.keys);
        EXPECT_EQ(menu_run(interaction, tree.main), MenuResult::Done);
        EXPECT_TRUE(kb.keys.empty());
    }
}

TEST_F(MenuRun, DataSortGoLeavesTheSortMenu) {
    int sorts = 0;
    interaction.commands.set(CommandId::DataSortGo, [&](Interaction&) {
        ++sorts;
        return MenuResult::Done;
    });
    // Both handlers return Done, yet only Go ends the menu. After r the sort menu must still be
    // open, or the g that follows would not reach Go and the count would stay at 0.
    interaction.commands.set(CommandId::DataSortReset, [&](Interaction&) { return MenuResult::Done; });
    script("dsrg");
    EXPECT_EQ(menu_run(interaction, tree.main), MenuResult::Done);
    EXPECT_EQ(sorts, 1);
}

TEST_F(MenuRun, CommandSeesItsFollowUpMenuAndEscThereReturnsToTheFirst) {
    const Menu* seen = nullptr;
    // A handler with a second parameter receives the item's follow-up menu and has to run it
    // itself. Esc there makes the inner run return Stay, and passing that result on brings back
    // the first menu with File still highlighted.
    interaction.commands.set(CommandId::PrintFile, [&](Interaction& in, const Menu* next) {
        seen = next;
        return menu_run(in, *next);
    });
    ASSERT_TRUE(run_main_until_out_of_keys("pf{ESC}"));
    EXPECT_EQ(seen, &tree.print);
    EXPECT_EQ(line(1), "Printer  File");
    EXPECT_EQ(highlighted(), "File");
}

TEST_F(MenuRun, SerialInterfaceSetsItselfBeforeTheBaudRateMenu) {
    std::vector<std::string> steps;
    interaction.commands.set(CommandId::WorksheetGlobalDefaultPrinterInterface2, [&](Interaction& in, const Menu* next) {
        steps.push_back("interface 2");
        return menu_run(in, *next);
    });
    interaction.commands.set(CommandId::WorksheetGlobalDefaultPrinterInterface2Baud9600, [&](Interaction&) {
        steps.push_back("9600");
        return MenuResult::Done;
    });
    // Esc in the baud-rate menu goes back to the interfaces, the interface set.
    ASSERT_TRUE(run_main_until_out_of_keys("wgdpi2{ESC}"));
    EXPECT_EQ(line(1), "1  2  3  4");
    EXPECT_EQ(highlighted(), "2");
    kb.keys.clear();
    ASSERT_TRUE(run_main_until_out_of_keys("wgdpi28"));
    // The handler runs before its follow-up menu, so the interface is recorded even in the first
    // run, which ends with Esc. The second run records it again and then 8 picks the 9600 item,
    // giving three steps in all.
    EXPECT_EQ(steps, (std::vector<std::string>{"interface 2", "interface 2", "9600"}));
    EXPECT_EQ(highlighted(), "Interface");  // back in the printer menu, whose items stay
}

TEST_F(MenuRun, CommandWithAFollowUpThatIsNotRegisteredBeeps) {
    // With no handler there is nobody to run the follow-up menu, so it does not open: the beep
    // comes and the first menu stays.
    ASSERT_TRUE(run_main_until_out_of_keys("pp"));
    EXPECT_EQ(d.beeps, 1);
    EXPECT_EQ(line(1), "Printer  File");
}

TEST_F(MenuRun, CtrlBreakTwoMenusDeepBacksOutToReady) {
    int chosen = 0;
    interaction.commands.set(CommandId::WorksheetGlobalColumnWidth, [&](Interaction&) {
        ++chosen;
        return MenuResult::Done;
    });
    // The break closes both menus at once without reading on. If c were still read by the open
    // menu, it would choose Column-Width and raise the count.
    script("wg{BREAK}c~");
    EXPECT_EQ(menu_run(interaction, tree.main), MenuResult::Stay);
    EXPECT_EQ(chosen, 0);
    // The break stays pending after the menus return, so that outer levels can see it too. The
    // line edit below clears it, then takes c and Enter as ordinary input.
    EXPECT_TRUE(keys.break_pending());
    EXPECT_EQ(kb.keys.size(), 2u);  // c and Enter wait for READY
    // Back in READY the pending break is dropped and reading goes on.
    std::string text;
    s.set_write_position(0, 1);
    LineEditResult r = line_edit(interaction, text, 0, kEntrySize, true, true);
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(text, "c");
    EXPECT_FALSE(keys.break_pending());
}

TEST_F(MenuRun, XWhileAMacroRunsRunsTheMacroCommand) {
    bool running = false;
    int x_commands = 0;
    // The hooks hold references to the local variables, so changing running later in the test
    // changes what the menu sees without setting the hook again.
    interaction.hooks.macro_running = [&] { return running; };
    interaction.hooks.macro_x_command = [&] {
        ++x_commands;
        return MenuResult::Done;
    };
    // The main menu has no item starting with X. With no macro running the key is therefore an
    // ordinary wrong key and beeps; with one running the same key goes to the macro hook, whose
    // result ends the menu.
    ASSERT_TRUE(run_main_until_out_of_keys("x"));
    EXPECT_EQ(d.beeps, 1);
    EXPECT_EQ(x_commands, 0);

    running = true;
    kb.keys.clear();
    script("x");
    EXPECT_EQ(menu_run(interaction, tree.main), MenuResult::Done);
    EXPECT_EQ(x_commands, 1);

    // A menu with an item X chooses the item.
    int graph_x = 0;
    interaction.commands.set(CommandId::GraphX, [&](Interaction&) {
        ++graph_x;
        return MenuResult::Stay;
    });
    script("gx");
    EXPECT_TRUE(waits([&] { menu_run(interaction, tree.main); }));
    EXPECT_EQ(graph_x, 1);
    EXPECT_EQ(x_commands, 1);
}

TEST_F(MenuRun, LeadTextStaysLeftOfTheNames) {
    // The number is the column where the names begin. The text is 29 characters long, so one blank
    // follows and Range starts at 30. Range and two blanks take seven columns, which puts Line at
    // 37 to 40, the highlight checked below.
    MenuLead lead{"Enter print file name: B:\\OUT", 30};
    script("{RIGHT}");
    ASSERT_TRUE(waits([&] { menu_run(interaction, tree.print, lead); }));
    EXPECT_EQ(line(1), std::string("Enter print file name: B:\\OUT") + std::string(1, ' ') +
                           "Range  Line  Page  Options  Clear  Align  Go  Quit");
    EXPECT_EQ(attr_run(1, kAttrHighlight), std::make_pair(37, 41));
    EXPECT_EQ(line(2), "Advance one line");
}

TEST_F(MenuRun, RunTimeMenusWithActionsAndLowerCaseNames) {
    int picked = -1;
    Menu m;
    m.title = "macro menu";
    for (int i = 0; i < 3; ++i) {
        MenuItem item;
        item.name = std::string(1, static_cast<char>('a' + i)) + "item";
        item.description = "what " + std::to_string(i);
        // The index is captured by value because it changes with each pass and is gone after the
        // loop; picked is captured by reference so the test can read the result. An item with its
        // own action needs no registered command.
        item.action = [&picked, i](Interaction&) {
            picked = i;
            return MenuResult::Done;
        };
        m.items.push_back(item);
    }
    // Upper-case C finds citem, so letters are matched without regard to case on both sides.
    script("C");
    EXPECT_EQ(menu_run(interaction, m), MenuResult::Done);
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(interaction.help_context, kNoHelpContext);
}

TEST_F(MenuRun, NamesPastTheScreenEdgeAreClipped) {
    Menu m;
    m.title = "wide";
    for (int i = 0; i < 12; ++i) {
        MenuItem item;
        item.name = std::string(1, static_cast<char>('A' + i)) + std::string(8, 'x');
        item.description = std::string(100, 'd');
        m.items.push_back(item);
    }
    // Each name is 9 letters and two blanks, 11 columns in all. The eighth starts at 77 and shows
    // three letters, and the twelfth would start at 11 x 11 = 121. The pointer can still reach it,
    // and its description appears cut to 80 characters, though no highlight is visible.
    script("{END}");
    ASSERT_TRUE(waits([&] { menu_run(interaction, m); }));
    EXPECT_EQ(line(1).size(), 80u);
    EXPECT_EQ(line(2), std::string(80, 'd'));
    EXPECT_EQ(count_attr(1, kAttrHighlight), 0);  // L starts at column 121
    EXPECT_EQ(count_attr(2, kAttrHighlight), 0);
}

TEST_F(MenuRun, EmptyMenuBeeps) {
    Menu m;
    // No keys are queued and none are needed: a menu without items returns at once instead of
    // waiting.
    EXPECT_EQ(menu_run(interaction, m), MenuResult::Stay);
    EXPECT_EQ(d.beeps, 1);
}

}  // namespace
}  // namespace zel
