/*
 * Checks the command menu tree against a hand-written copy of every menu, then checks the registry
 * that maps command ids to handlers. The tree tests all read one shared `tree` and mostly walk
 * `tree.all()`, looking menus up by title, comparing them by address or collecting facts into sets
 * and maps that are compared whole, so a missing entry fails as surely as an extra one. Since
 * those walks trust `all()` to be complete, one test compares it with what can be reached by
 * following submenus. The registry tests work on the fixture's `interaction` instead and cover
 * built-in, replaced, cleared and out-of-list ids.
 */
#include "ui/command_tree.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/restart.h"
#include "ui_fixture.h"

namespace zel {
namespace {

// One menu item as it should appear. Both texts are compared character for character with the
// tree, so a change of wording, case or spacing in a menu has to be made here as well.
struct ExpectedItem {
    // Its first character has to differ from those of the other items in the same menu, which the
    // letter test near the end checks on the tree itself.
    const char* name;
    // At most 80 characters, the limit the width test sets on the tree's own descriptions.
    const char* description;
};

// One menu as it should appear. The position of an entry in the table does not matter, because
// menus are looked up by title, but the position of an item within its menu does.
struct ExpectedMenu {
    // The lookup key, so it may appear only once in the table: a repeated entry would make the
    // table longer than the map of titles and fail the count.
    const char* title;
    // Not unique: a menu may share its number with the menus below it, as 104 serves `/Graph
    // Options Format` and its seven submenus.
    int help_context;
    // Held by value, so a list shared between menus is copied into each entry. Compared index by
    // index, which makes the order part of what is tested.
    std::vector<ExpectedItem> items;
};

// The menus as the user sees them, item by item. Tables shown in several
// places are listed once.
const std::vector<ExpectedItem> kDateItems = {
    {"1 (DD-MMM-YY)", "Day-Month-Year"},
    {"2 (DD-MMM)", "Day-Month"},
    {"3 (MMM-YY)", "Month-Year"},
};

// Used by the global and the range label menus. Like the other shared lists it has to stand above
// `kExpectedTree`: objects in one source file are initialised in the order they are defined, and a
// list placed lower would still be empty when it is copied.
const std::vector<ExpectedItem> kLabelPrefixItems = {
    {"Left", "Align labels with left edges of cells"},
    {"Right", "Align labels with right edges of cells"},
    {"Center", "Center labels in cells"},
};

// Used under interfaces 2 and 4, the serial ones. The name is just the digit to pick, and the rate
// appears only in the description, so digit 5 means 1200 baud and digit 9 means 19200.
const std::vector<ExpectedItem> kBaudRateItems = {
    {"1", "110 baud"},
    {"2", "150 baud"},
    {"3", "300 baud"},
    {"4", "600 baud"},
    {"5", "1200 baud"},
    {"6", "2400 baud"},
    {"7", "4800 baud"},
    {"8", "9600 baud"},
    {"9", "19200 baud"},
};

// Used by Copy, Add and Subtract under `/File Combine`, whose three submenus also share help
// context 53.
const std::vector<ExpectedItem> kFileCombineSecondMenuItems = {
    {"Entire File", "Incorporate entire file into worksheet"},
    {"Named Range", "Incorporate only a named range from file into worksheet"},
};

// Used seven times under `/Graph Options Format`: once for the whole graph and once for each of
// the ranges A to F.
const std::vector<ExpectedItem> kLineAndSymbolMenuItems = {
    {"Lines", "Draw lines between data points"},
    {"Symbols", "Draw symbols at data points"},
    {"Both", "Draw symbols at data points and lines between data points"},
    {"Neither", "Display data-labels only"},
};

// Used six times under `/Graph Options Data-Labels`, once for each of the ranges A to F. The order
// is the menu's own, neither alphabetical nor clockwise, and the table test holds the tree to it.
const std::vector<ExpectedItem> kDataLabelAlignmentItems = {
    {"Center", "Align center of labels with data point"},
    {"Left", "Place label left of data point"},
    {"Above", "Place label above data point"},
    {"Right", "Place label right of data point"},
    {"Below", "Place label below data point"},
};

// Every menu of the tree: its path, help context and items.
const ExpectedMenu kExpectedTree[] = {
    {"Main menu", 128, {
         {"Worksheet", "Global, Insert, Delete, Column-Width, Erase, Titles, Window, Status"},
         {"Range", "Format, Label-Prefix, Erase, Name, Justify, Protect, Unprotect, Input"},
         {"Copy", "Copy a cell or range of cells"},
         {"Move", "Move a cell or range of cells"},
         {"File", "Retrieve, Save, Combine, Xtract, Erase, List, Import, Directory"},
         {"Print", "Output a range to the printer or a print file"},
         {"Graph", "Create a graph"},
         {"Data", "Fill, Table, Sort, Query, Distribution"},
         {"Quit", "End Zelkon session (Have you saved your work ?)"},
     }},
    {"/Worksheet", 0, {
         {"Global", "Set worksheet settings"},
         {"Insert", "Insert blank column(s) or row(s)"},
         {"Delete", "Delete entire column(s) or row(s)"},
         {"Column-Width", "Set display width of the current column"},
         {"Erase", "Erase the entire worksheet"},
         {"Titles", "Set horizontal or vertical titles"},
         {"Window", "Set split-screen and synchronized scrolling"},
         {"Status", "Display worksheet settings"},
     }},
    {"/Worksheet Global", 1, {
         {"Format", "Set global format"},
         {"Label-Prefix", "Set global label alignment prefix (Left, Right, Center)"},
         {"Column-Width", "Set global column width"},
         {"Recalculation", "Natural, Columnwise, Rowwise, Automatic, Manual, Iteration"},
         {"Protection", "Turn protection on or off"},
         {"Default", "Define default disk and printer settings"},
     }},
    {"/Worksheet Global Format", 4, {
         {"Fixed", "Fixed number of decimal places (x.xx)"},
         {"Scientific", "Exponential format (x.xxE+xx)"},
         {"Currency", "Currency format ($x,xxx.xx)"},
         {",", "Commas inserted; negative values parenthesized (x,xxx.xx)"},
         {"General", "Standard format (x.xx or x.xxExx)"},
         {"+/-", "Horizontal bar graph format (+++ or ---)"},
         {"Percent", "Percent format (x.xx%)"},
         {"Date", "Date formats"},
         {"Text", "Display formula instead of value"},
     }},
    {"/Worksheet Global Format Date", 32, kDateItems},
    {"/Worksheet Global Label-Prefix", 5, kLabelPrefixItems},
    {"/Worksheet Global Recalculation", 2, {
         {"Natural", "Recalculate in natural order"},
         {"Columnwise", "Recalculate in columnwise order"},
         {"Rowwise", "Recalculate in rowwise order"},
         {"Automatic", "Recalculate every time the worksheet is changed"},
         {"Manual", "Recalculate only by command"},
         {"Iteration", "Set iteration count"},
     }},
    {"/Worksheet Global Protection", 6, {
         {"Enable", "Turn protection on"},
         {"Disable", "Turn protection off"},
     }},
    {"/Worksheet Global Default", 20, {
         {"Printer", "Specify printer interface and default settings"},
         {"Directory", "Specify startup directory"},
         {"Status", "Display all default settings"},
         {"Update", "Save default settings in configuration file"},
         {"Quit", "End configuration session"},
     }},
    {"/Worksheet Global Default Printer", 21, {
         {"Interface", "Specify printer interface"},
         {"Auto-LF", "Automatic line feed at end of line"},
         {"Left", "Set default left margin"},
         {"Right", "Set default right margin"},
         {"Top", "Set default top margin"},
         {"Bottom", "Set default bottom margin"},
         {"Page-Length", "Set default page length"},
         {"Wait", "Wait for paper change at end of page"},
         {"Setup", "Set default setup string"},
         {"Quit", "Return to Default menu"},
     }},
    {"/Worksheet Global Default Printer Interface", 22, {
         {"1", "Parallel interface"},
         {"2", "Serial interface"},
         {"3", "2nd Parallel interface"},
         {"4", "2nd Serial interface"},
     }},
    {"/Worksheet Global Default Printer Interface 2", 22, kBaudRateItems},
    {"/Worksheet Global Default Printer Interface 4", 22, kBaudRateItems},
    {"/Worksheet Global Default Printer Auto-LF", 23, {
         {"Yes", "Printer automatically outputs LF after CR"},
         {"No", "Printer does not automatically output LF after CR"},
     }},
    {"/Worksheet Global Default Printer Wait", 26, {
         {"No", "Do not wait at end of page for paper change"},
         {"Yes", "Wait at end of page for paper change"},
     }},
    {"/Worksheet Insert", 13, {
         {"Column", "Insert one or more blank columns to the left of the cell pointer"},
         {"Row", "Insert one or more blank rows above the cell pointer"},
     }},
    {"/Worksheet Delete", 16, {
         {"Column", "Delete one or more columns"},
         {"Row", "Delete one or more rows"},
     }},
    {"/Worksheet Column-Width", 8, {
         {"Set", "Set width of current column"},
         {"Reset", "Use global column width"},
     }},
    {"/Worksheet Erase", 10, {
         {"No", "Do not erase the worksheet; return to READY mode"},
         {"Yes", "Erase the entire worksheet"},
     }},
    {"/Worksheet Titles", 11, {
         {"Both", "Set both horizontal and vertical titles"},
         {"Horizontal", "Freeze all rows above the cell pointer"},
         {"Vertical", "Freeze all columns to the left of the cell pointer"},
         {"Clear", "Eliminate horizontal and vertical titles"},
     }},
    {"/Worksheet Window", 12, {
         {"Horizontal", "Split the screen horizontally at the current row"},
         {"Vertical", "Split the screen vertically at the current column"},
         {"Sync", "Synchronize scrolling"},
         {"Unsync", "Unsynchronize scrolling"},
         {"Clear", "Eliminate split-screen display"},
     }},
    {"/Range", 29, {
         {"Format", "Format a cell or range of cells"},
         {"Label-Prefix", "Align a label or range of labels (Left, Right, or Center)"},
         {"Erase", "Erase a cell or range of cells"},
         {"Name", "Create, delete, or modify range names"},
         {"Justify", "Adjust width of a column of labels"},
         {"Protect", "Disallow changes to a range if protection is enabled"},
         {"Unprotect", "Allow changes to a range"},
         {"Input", "Enter data into the unprotected cells in a range"},
     }},
    {"/Range Format", 30, {
         {"Fixed", "Fixed number of decimal places (x.xx)"},
         {"Scientific", "Exponential format (x.xxE+xx)"},
         {"Currency", "Currency format ($x,xxx.xx)"},
         {",", "Commas inserted; negative values parenthesized (x,xxx.xx)"},
         {"General", "Standard format (x.xx or x.xxExx)"},
         {"+/-", "Horizontal bar graph format (+++ or ---)"},
         {"Percent", "Percent format (x.xx%)"},
         {"Date", "Date formats"},
         {"Text", "Display formula instead of value"},
         {"Reset", "Use global format"},
     }},
    {"/Range Format Date", 32, kDateItems},
    {"/Range Label-Prefix", 43, kLabelPrefixItems},
    {"/Range Name", 34, {
         {"Create", "Create or modify a range name"},
         {"Delete", "Delete a range name"},
         {"Labels", "Create names from a range of labels"},
         {"Reset", "Delete all range names"},
     }},
    {"/Range Name Labels", 38, {
         {"Right", "Each label in range names cell to its right"},
         {"Down", "Each label in range names cell below it"},
         {"Left", "Each label in range names cell to its left"},
         {"Up", "Each label in range names cell above it"},
     }},
    {"/File", 51, {
         {"Retrieve", "Erase the worksheet and read a worksheet file"},
         {"Save", "Store the entire worksheet in a worksheet file"},
         {"Combine", "Incorporate all or part of a worksheet file into the worksheet"},
         {"Xtract", "Store a cell range in a worksheet file"},
         {"Erase", "Erase a worksheet, print, or graph file"},
         {"List", "Display names of Zelkon files on current disk"},
         {"Import", "Read text or numbers from a print file into the worksheet"},
         {"Directory", "Display and/or set the current directory"},
     }},
    {"/File Combine", 52, {
         {"Copy", "Replace cells in worksheet with cell from file"},
         {"Add", "Add values from file to values in worksheet"},
         {"Subtract", "Subtract values from file from values in worksheet"},
     }},
    {"/File Combine Copy", 53, kFileCombineSecondMenuItems},
    {"/File Combine Add", 53, kFileCombineSecondMenuItems},
    {"/File Combine Subtract", 53, kFileCombineSecondMenuItems},
    {"/File Xtract", 59, {
         {"Formulas", "Save formulas"},
         {"Values", "Save current formula values only"},
     }},
    {"/File Erase", 56, {
         {"Worksheet", "Erase worksheet file"},
         {"Print", "Erase print file"},
         {"Graph", "Erase graph file"},
     }},
    {"/File Erase confirmation", 58, {
         {"No", "Cancel command -- Do not erase the file"},
         {"Yes", "Erase the file"},
     }},
    {"/File List", 66, {
         {"Worksheet", "Display the names of all worksheet files on current disk"},
         {"Print", "Display the names of all print files on current disk"},
         {"Graph", "Display the names of all graph files on current disk"},
     }},
    {"/File Import", 63, {
         {"Text", "Enter each line of file as a single label"},
         {"Numbers", "Treat each line as numbers and quoted labels"},
     }},
    {"/Print destination", 67, {
         {"Printer", "Send print output directly to printer"},
         {"File", "Send print output to file"},
     }},
    {"/Print", 68, {
         {"Range", "Specify a range to print"},
         {"Line", "Advance one line"},
         {"Page", "Advance to top of page"},
         {"Options", "Header, Footer, Margins, Borders, Setup, Page-Length, Other"},
         {"Clear", "Reset some or all print settings"},
         {"Align", "Reset to top of page (after adjusting paper)"},
         {"Go", "Print the specified range"},
         {"Quit", "Return to READY mode"},
     }},
    {"/Print Options", 69, {
         {"Header", "Specify header line"},
         {"Footer", "Specify footer line"},
         {"Margins", "Set left, right, top, or bottom margin"},
         {"Borders", "Print border columns and/or rows"},
         {"Setup", "Specify printer setup string"},
         {"Page-Length", "Set number of lines per page"},
         {"Other", "Cell formulas, Unformatted output"},
         {"Quit", "Return to Print menu"},
     }},
    {"/Print Options Margins", 73, {
         {"Left", "Set left margin"},
         {"Right", "Set right margin"},
         {"Top", "Set top margin"},
         {"Bottom", "Set bottom margin"},
     }},
    {"/Print Options Borders", 76, {
         {"Columns", "Set border columns to appear to the left of each range"},
         {"Rows", "Set border rows to appear above each range"},
     }},
    {"/Print Options Other", 80, {
         {"As-Displayed", "Print range as displayed"},
         {"Cell-Formulas", "List cell entries, one-per-line"},
         {"Formatted", "Print headers, footers, and page breaks"},
         {"Unformatted", "Suppress headers, footers, and page breaks"},
     }},
    {"/Print Clear", 79, {
         {"All", "Return all print settings to default values"},
         {"Range", "Cancel print range"},
         {"Borders", "Cancel border column and row ranges"},
         {"Format", "Return margins, page length, and setup string to default settings"},
     }},
    {"/Graph", 81, {
         {"Type", "Set graph type"},
         {"X", "Set X-range"},
         {"A", "Set first data range"},
         {"B", "Set second data range"},
         {"C", "Set third data range"},
         {"D", "Set fourth data range"},
         {"E", "Set fifth data range"},
         {"F", "Set sixth data range"},
         {"Reset", "Cancel graph settings"},
         {"View", "View the current graph"},
         {"Save", "Save the current graph in a file for later printing"},
         {"Options", "Legend, Format, Titles, Grid, Scale, Color, B&W, Data-Labels"},
         {"Name", "Use, Create, Delete, or Reset named graphs"},
         {"Quit", "Return to READY mode"},
     }},
    {"/Graph Type", 87, {
         {"Line", "Line graph"},
         {"Bar", "Bar graph"},
         {"XY", "XY graph"},
         {"Stacked-Bar", "Stacked bar graph"},
         {"Pie", "Pie chart"},
     }},
    {"/Graph Reset", 90, {
         {"Graph", "Cancel all graph settings"},
         {"X", "Cancel X-range"},
         {"A", "Cancel A-range"},
         {"B", "Cancel B-range"},
         {"C", "Cancel C-range"},
         {"D", "Cancel D-range"},
         {"E", "Cancel E-range"},
         {"F", "Cancel F-range"},
         {"Quit", "Return to Graph menu"},
     }},
    {"/Graph Options", 92, {
         {"Legend", "Specify data-range legends"},
         {"Format", "Draw lines or symbols in Line or XY graphs"},
         {"Titles", "Specify graph title or axis title lines"},
         {"Grid", "Set horizontal and/or vertical grid lines"},
         {"Scale", "Select scaling options (Auto, Manual, Format)"},
         {"Color", "Display graph in color"},
         {"B&W", "Display graph in black and white"},
         {"Data-Labels", "Specify label ranges corresponding to data ranges"},
         {"Quit", "Return to Graph menu"},
     }},
    {"/Graph Options Legend", 96, {
         {"A", "Set legend for A-range"},
         {"B", "Set legend for B-range"},
         {"C", "Set legend for C-range"},
         {"D", "Set legend for D-range"},
         {"E", "Set legend for E-range"},
         {"F", "Set legend for F-range"},
     }},
    {"/Graph Options Format", 104, {
         {"Graph", "Set format for all ranges"},
         {"A", "Set A-range format"},
         {"B", "Set B-range format"},
         {"C", "Set C-range format"},
         {"D", "Set D-range format"},
         {"E", "Set E-range format"},
         {"F", "Set F-range format"},
         {"Quit", "Return to Graph Options menu"},
     }},
    {"/Graph Options Format Graph", 104, kLineAndSymbolMenuItems},
    {"/Graph Options Format A", 104, kLineAndSymbolMenuItems},
    {"/Graph Options Format B", 104, kLineAndSymbolMenuItems},
    {"/Graph Options Format C", 104, kLineAndSymbolMenuItems},
    {"/Graph Options Format D", 104, kLineAndSymbolMenuItems},
    {"/Graph Options Format E", 104, kLineAndSymbolMenuItems},
    {"/Graph Options Format F", 104, kLineAndSymbolMenuItems},
    {"/Graph Options Titles", 94, {
         {"First", "Specify first graph title line"},
         {"Second", "Specify second graph title line"},
         {"X-Axis", "Specify X-axis title"},
         {"Y-Axis", "Specify Y-axis title"},
     }},
    {"/Graph Options Grid", 93, {
         {"Horizontal", "Draw horizontal grid lines"},
         {"Vertical", "Draw vertical grid lines"},
         {"Both", "Draw both horizontal and vertical grid lines"},
         {"Clear", "Draw no grid lines"},
     }},
    {"/Graph Options Scale", 101, {
         {"Y Scale", "Set Y-axis scaling"},
         {"X Scale", "Set X-axis scaling"},
         {"Skip", "Display every n-th cell in X range"},
     }},
    {"/Graph Options Scale Y Scale", 102, {
         {"Automatic", "Scale automatically based on data ranges"},
         {"Manual", "Scale according to specified Lower and Upper limits"},
         {"Lower", "Set Lower limit"},
         {"Upper", "Set Upper limit"},
         {"Format", "Specify format for scale numbers"},
         {"Quit", "Return to Graph menu"},
     }},
    {"/Graph Options Scale X Scale", 102, {
         {"Automatic", "Scale automatically based on data ranges"},
         {"Manual", "Scale according to specified Lower and Upper limits"},
         {"Lower", "Set Lower limit"},
         {"Upper", "Set Upper limit"},
         {"Format", "Specify format for scale numbers"},
         {"Quit", "Return to Graph menu"},
     }},
    {"/Graph Options Data-Labels", 98, {
         {"A", "Specify data-labels for A-range"},
         {"B", "Specify data-labels for B-range"},
         {"C", "Specify data-labels for C-range"},
         {"D", "Specify data-labels for D-range"},
         {"E", "Specify data-labels for E-range"},
         {"F", "Specify data-labels for F-range"},
         {"Quit", "Return to Graph Options menu"},
     }},
    {"/Graph Options Data-Labels A", 100, kDataLabelAlignmentItems},
    {"/Graph Options Data-Labels B", 100, kDataLabelAlignmentItems},
    {"/Graph Options Data-Labels C", 100, kDataLabelAlignmentItems},
    {"/Graph Options Data-Labels D", 100, kDataLabelAlignmentItems},
    {"/Graph Options Data-Labels E", 100, kDataLabelAlignmentItems},
    {"/Graph Options Data-Labels F", 100, kDataLabelAlignmentItems},
    {"/Graph Name", 83, {
         {"Use", "Make a named graph the current graph"},
         {"Create", "Save the current graph as a named graph"},
         {"Delete", "Delete a named graph"},
         {"Reset", "Delete all named graphs"},
     }},
    {"/Data", 105, {
         {"Fill", "Fill a range with numbers"},
         {"Table", "Create a table of values"},
         {"Sort", "Sort data records"},
         {"Query", "Find all data records satisfying given criteria"},
         {"Distribution", "Calculate frequency distribution of a range"},
     }},
    {"/Data Table", 116, {
         {"1", "One input cell, one or more dependent formulas"},
         {"2", "Two input cells, one dependent formula"},
         {"Reset", "Reset table ranges and disable TABLE key"},
     }},
    {"/Data Sort", 112, {
         {"Data-Range", "Specify records to be sorted"},
         {"Primary-Key", "Specify primary sort key column"},
         {"Secondary-Key", "Specify secondary sort key column"},
         {"Reset", "Cancel sort range and keys"},
         {"Go", "Perform sort and return to READY mode"},
         {"Quit", "Return to READY mode"},
     }},
    {"/Data Query", 106, {
         {"Input", "Set the range containing data records"},
         {"Criterion", "Set the range containing criteria"},
         {"Output", "Set the range to which extracted records are copied"},
         {"Find", "Highlight each record matching criteria"},
         {"Extract", "Copy all records that match criteria to Output range"},
         {"Unique", "Copy all records that match criteria to Output range, eliminating duplicates"},
         {"Delete", "Delete all records that match criteria"},
         {"Reset", "Cancel Input, Criterion, and Output ranges"},
         {"Quit", "Return to READY mode"},
     }},
    {"/Data Query Delete", 111, {
         {"Cancel", "Do NOT delete any records, return to Data Query menu"},
         {"Delete", "Delete records and contract Input range"},
     }},
    {"/Quit", 125, {
         {"No", "Do not end Zelkon session; return to READY mode"},
         {"Yes", "End Zelkon session (Remember to save your worksheet first)"},
     }},
    {"Replace confirmation", 132, {
         {"Cancel", "Cancel command -- Leave existing file intact"},
         {"Replace", "Erase existing file and create a new file"},
     }},
};

// A reference and not a copy, because the tests below tell menus apart by address: `&tree.main`
// has to be the same pointer that `tree.all()` hands out.
const CommandTree& tree = command_tree();

// Every menu reachable from the main menu, the Cancel/Replace menu and the
// menus commands show after their prompts.
std::set<const Menu*> reachable() {
    // Serves both as the result and as the record of menus already expanded.
    std::set<const Menu*> seen;
    // Two starting points are needed because no item opens the replace confirmation. If one did,
    // the title test would fail, since that menu is not titled by a path. Left out here, it would
    // be reported as unreachable.
    std::vector<const Menu*> todo = {&tree.main, &tree.replace_confirmation};
    while (!todo.empty()) {
        const Menu* m = todo.back();
        todo.pop_back();
        // A menu can be pushed more than once before it is popped: `/Print` is pushed by both
        // Printer and File of the destination menu, and the erase confirmation by three items. The
        // second insert fails and the copy is skipped, which would also end the walk if menus ever
        // pointed back at each other.
        if (!seen.insert(m).second) continue;
        // Follows the submenu even when the item has a command too. That is the way to the menus
        // shown after a prompt, such as `/Print destination` behind the main menu's Print.
        for (const MenuItem& item : m->items)
            if (item.submenu) todo.push_back(item.submenu);
    }
    return seen;
}

// Works in three steps that need each other: titles in the tree are distinct, there are as many of
// them as table entries, and every table entry is found. Together they pair the two sides one to
// one, so a menu added to the tree but not to the table fails on the count.
TEST(CommandTree, EveryMenuMatchesTheTableExactly) {
    // Holds pointers into `tree`, so nothing is copied and the later checks read the real menus.
    std::map<std::string, const Menu*> by_title;
    for (const Menu* m : tree.all()) {
        // `emplace` keeps the first menu and returns false for a second one with the same title.
        // The test carries on, so the message names every repeated title.
        EXPECT_TRUE(by_title.emplace(m->title, m).second) << "two menus titled " << m->title;
    }
    // The loop below looks only from the table to the tree, so a surplus menu in the tree shows up
    // here and nowhere else in this test.
    EXPECT_EQ(by_title.size(), std::size(kExpectedTree));
    for (const ExpectedMenu& e : kExpectedTree) {
        // Adds the menu's title to any failure inside the loop, where the values alone would not
        // tell which menu is wrong.
        SCOPED_TRACE(e.title);
        auto it = by_title.find(e.title);
        // Has to be an assert, because the next line dereferences the iterator. It ends the whole
        // test, so the menus after a missing one go unchecked in that run.
        ASSERT_NE(it, by_title.end());
        const Menu& m = *it->second;
        EXPECT_EQ(m.help_context, e.help_context);
        // The loop indexes both lists with one counter, so unequal lengths have to stop the test
        // before it reads past the shorter one.
        ASSERT_EQ(m.items.size(), e.items.size());
        for (std::size_t i = 0; i < e.items.size(); ++i) {
            // The table side is a C string and the tree side a string object, so this compares the
            // text and not addresses.
            EXPECT_EQ(m.items[i].name, e.items[i].name);
            EXPECT_EQ(m.items[i].description, e.items[i].description);
        }
    }
}

// Guards the other tests: a menu missing from `tree.all()` would never be visited by their loops,
// and a menu listed there that no item opens could never be shown to the user.
TEST(CommandTree, EveryTableIsReachableAndNothingElse) {
    const std::vector<const Menu*> tables = tree.all();
    // Turned into a set so that order plays no part and the result can be compared directly with
    // what `reachable()` returns.
    std::set<const Menu*> all(tables.begin(), tables.end());
    // The set drops repeats, so equal sizes mean that no menu is listed twice. Without this check
    // a repeat would go unnoticed in the comparison below.
    EXPECT_EQ(all.size(), tables.size());
    // Fails in both directions: for a listed menu that nothing leads to, and for a menu that can
    // be reached but is not listed.
    EXPECT_EQ(reachable(), all);
}

// Catches an item wired to the wrong submenu, which the table test cannot see because it compares
// only names, descriptions and help contexts.
TEST(CommandTree, EachItemLeadsToTheMenuNamedAfterIt) {
    // A menu opened by an item is titled by its path; the few menus a
    // command shows after its prompt are named for what they are.
    const std::map<std::string, std::string> follow_ups = {
        {"Main menu/Print", "/Print destination"},
        {"/Print destination/Printer", "/Print"},
        {"/Print destination/File", "/Print"},
        {"/File Erase/Worksheet", "/File Erase confirmation"},
        {"/File Erase/Print", "/File Erase confirmation"},
        {"/File Erase/Graph", "/File Erase confirmation"},
    };
    // Every link is judged from the menu it starts in, so a menu with several ways in, such as
    // `/Print`, is checked once for each of them.
    for (const Menu* m : tree.all()) {
        for (const MenuItem& item : m->items) {
            // An item without a submenu is a leaf and has no title to compare.
            if (!item.submenu) continue;
            // A slash joins menu and item here, where titles use a space, giving keys such as
            // `Main menu/Print` for the lookup.
            const std::string from = m->title + "/" + item.name;
            auto f = follow_ups.find(from);
            // The exceptions are tried first, because the main menu's Print would otherwise be
            // expected to open `/Print`. Next, an item of the main menu gets just a slash, so
            // Worksheet gives `/Worksheet`. All others extend their menu's title: `/Worksheet
            // Global` and Format give `/Worksheet Global Format`.
            std::string expected = f != follow_ups.end() ? f->second
                                   : m == &tree.main     ? "/" + item.name
                                                         : m->title + " " + item.name;
            // The message shows the key in the form used by `follow_ups`, ready to be added there
            // if a new menu is meant to be an exception.
            EXPECT_EQ(item.submenu->title, expected) << from;
        }
    }
}

// Counts how often each id is used while walking the tree, then goes through the ids. Counting
// first is what lets one pass find both an id that no item uses and an id given to two items.
TEST(CommandTree, EveryCommandIdBelongsToExactlyOneItem) {
    std::map<CommandId, int> uses;
    for (const Menu* m : tree.all()) {
        for (const MenuItem& item : m->items) {
            // No item in the tree may carry an `action` of its own; what an item does has to come
            // from its command id or its submenu.
            EXPECT_FALSE(item.action) << m->title << " " << item.name;
            if (item.command != CommandId::None) {
                // The first use of an id creates its entry at zero before adding one. Ids of items
                // that also have a submenu are counted like the rest.
                ++uses[item.command];
            } else {
                // An item with neither command nor submenu would do nothing when picked. Items
                // that only open a menu, such as Worksheet in the main menu, pass here.
                EXPECT_NE(item.submenu, nullptr) << m->title << " " << item.name << " leads nowhere";
            }
        }
    }
    // Starts at 1 to leave out `None`, which the walk above does not count and which would
    // therefore fail with zero uses.
    for (std::size_t i = 1; i < kCommandCount; ++i) {
        auto id = static_cast<CommandId>(i);
        // Indexing the map gives 0 for an id that was never seen, so an unused command fails with
        // a plain 0 against 1 and its name.
        EXPECT_EQ(uses[id], 1) << command_name(id);
    }
}

// Most items have either a command or a submenu. This pins down the few that have both, so that
// giving a command to a pure menu item, or dropping the submenu of one of these, is noticed.
TEST(CommandTree, CommandsThatShowAMenuAfterTheirPrompts) {
    // Printer interfaces 2 and 4 are here because a baud-rate menu follows them; 1 and 3 have no
    // such menu. `DataQuery` is the one entry whose menu has the plain path title of an item in
    // `/Data`.
    std::set<std::string> expected = {
        "Print", "PrintPrinter", "PrintFile", "FileEraseWorksheet", "FileErasePrint", "FileEraseGraph",
        "GraphOptionsDataLabelsA", "GraphOptionsDataLabelsB", "GraphOptionsDataLabelsC",
        "GraphOptionsDataLabelsD", "GraphOptionsDataLabelsE", "GraphOptionsDataLabelsF", "DataQuery",
        "WorksheetGlobalDefaultPrinterInterface2", "WorksheetGlobalDefaultPrinterInterface4",
    };
    // Collected as names and not ids so that a failure prints readable words. A set hides repeats,
    // but an id used twice is already caught by the test above.
    std::set<std::string> found;
    for (const Menu* m : tree.all())
        for (const MenuItem& item : m->items)
            if (item.command != CommandId::None && item.submenu) found.insert(command_name(item.command));
    // Comparing whole sets reports both a command that lost its menu and one that gained one.
    EXPECT_EQ(found, expected);
}

// Spot checks on `command_name`, covering a few deep ids and both ends of the list. In the date
// loop, 25 is the length of `WorksheetGlobalFormatDate` (9 + 6 + 6 + 4), so the comparison leaves
// out whatever tells the three date formats apart.
TEST(CommandTree, CommandIdsAreTheMenuWordsJoined) {
    struct Case {
        CommandId id;
        const char* name;
    };
    // The comma item shows that a name made of punctuation gets a word in its id. The last two
    // rows fix the edges: `Count` lies just past the real commands and has to come back as `None`,
    // not as a read beyond the names.
    const Case cases[] = {
        {CommandId::WorksheetGlobalFormatFixed, "WorksheetGlobalFormatFixed"},
        {CommandId::RangeFormatComma, "RangeFormatComma"},
        {CommandId::WorksheetGlobalDefaultPrinterInterface4Baud19200, "WorksheetGlobalDefaultPrinterInterface4Baud19200"},
        {CommandId::GraphOptionsDataLabelsFBelow, "GraphOptionsDataLabelsFBelow"},
        {CommandId::ConfirmReplaceReplace, "ConfirmReplaceReplace"},
        {CommandId::None, "None"},
        {CommandId::Count, "None"},
    };
    // `EXPECT_STREQ` compares the characters; a plain equality of two C strings would compare
    // their addresses.
    for (const Case& c : cases) EXPECT_STREQ(command_name(c.id), c.name);
    // The leaf's id names the item it sits on.
    for (const MenuItem& item : tree.global_format_date.items)
        EXPECT_EQ(std::string(command_name(item.command)).substr(0, 25), "WorksheetGlobalFormatDate");
    // Position 1 is Yes because the quit menu lists No first. Swapping the items without their
    // commands would make the harmless choice end the session.
    EXPECT_EQ(tree.quit.items[1].command, CommandId::QuitYes);
}

// Checks two flags together: `items_stay` on a menu and `leaves` on its items. `/Data Sort` is the
// one menu here with two ways out, since Go sorts and returns to READY mode just as Quit does.
TEST(CommandTree, MenusWhoseItemsStayAndTheItemsThatLeaveThem) {
    const std::map<std::string, std::set<std::string>> expected = {
        {"/Worksheet Global Default", {"Quit"}},
        {"/Worksheet Global Default Printer", {"Quit"}},
        {"/Print", {"Quit"}},
        {"/Print Options", {"Quit"}},
        {"/Graph", {"Quit"}},
        {"/Graph Options", {"Quit"}},
        {"/Graph Options Format", {"Quit"}},
        {"/Graph Options Scale Y Scale", {"Quit"}},
        {"/Graph Options Scale X Scale", {"Quit"}},
        {"/Graph Options Data-Labels", {"Quit"}},
        {"/Data Sort", {"Go", "Quit"}},
        {"/Data Query", {"Quit"}},
    };
    // Built in the same shape as `expected`, from menu title to the names of the items that leave
    // it.
    std::map<std::string, std::set<std::string>> found;
    for (const Menu* m : tree.all()) {
        // Gathered for every menu, including those that do not stay, so that the check below can
        // find a `leaves` flag set where it has no place.
        std::set<std::string> leaving;
        for (const MenuItem& item : m->items)
            if (item.leaves) leaving.insert(item.name);
        // A menu that stays is recorded even when nothing leaves it. Its empty set then differs
        // from `expected`, where each menu has at least one way out, so a menu the user could not
        // get out of fails the test. In the other menus no item may be marked as leaving.
        if (m->items_stay)
            found[m->title] = leaving;
        else
            EXPECT_TRUE(leaving.empty()) << m->title;
    }
    // Fails for a menu that stays without being listed, for a listed one that no longer stays, and
    // for any change in the items that leave.
    EXPECT_EQ(found, expected);
}

// Checks the layout limits on the tree itself, so a new item is covered without adding anything
// here.
TEST(CommandTree, EveryMenuFitsEightyColumnsAndEveryItemHasItsOwnLetter) {
    for (const Menu* m : tree.all()) {
        SCOPED_TRACE(m->title);
        std::size_t width = 0;
        // Starts empty for each menu, since a letter has to be unique only among the items shown
        // together.
        std::set<char> letters;
        for (const MenuItem& item : m->items) {
            // An item without a name has no first letter to test, so the test stops here.
            ASSERT_FALSE(item.name.empty());
            // Each name counts with two columns of space after it. The main menu's nine names have
            // 44 letters, which gives 44 + 18 = 62.
            width += item.name.size() + 2;
            EXPECT_LE(item.description.size(), 80u);
            // Upper case makes two names that differ only in the case of their first letter clash.
            // The cast is needed because `toupper` is undefined for negative values, which a plain
            // `char` can hold. Digits, the comma and the plus sign come back unchanged.
            char c = static_cast<char>(std::toupper(static_cast<unsigned char>(item.name[0])));
            // The insert returns false when an earlier item already took the letter, and the
            // message names the later of the two.
            EXPECT_TRUE(letters.insert(c).second) << item.name;
        }
        // Takes off the space after the last name, so the main menu needs 60 columns. A menu
        // without items would also fail, because 0 - 2 wraps round to a huge unsigned number.
        EXPECT_LE(width - 2, 80u);
    }
}

// Adds nothing to the fixture, which supplies `interaction` and `d`; it only groups the registry
// tests under a name of their own.
struct Registry : testing::UiFixture {};

// Separates being in the menu tree from having a handler: Copy is an item of the main menu, yet
// here the registry has nothing to run for it.
TEST_F(Registry, BuiltInCommandsAndUnregisteredOnes) {
    // Held as const, which shows that asking for a command and running one need no change to the
    // registry.
    const CommandRegistry& r = interaction.commands;
    // These have a handler without the test setting one: cancelling answers, Quit items, and
    // commands that lead on to a menu.
    for (CommandId id : {CommandId::QuitNo, CommandId::QuitYes, CommandId::WorksheetEraseNo, CommandId::FileEraseNo,
                         CommandId::ConfirmReplaceCancel, CommandId::GraphQuit, CommandId::PrintQuit,
                         CommandId::DataQuery, CommandId::Print})
        EXPECT_TRUE(r.has(id)) << command_name(id);
    // These have none until one is set. Note the pairs: the No and Cancel answers are built in,
    // while the matching Yes and Replace answers are not.
    for (CommandId id : {CommandId::Copy, CommandId::WorksheetEraseYes, CommandId::FileEraseYes,
                         CommandId::ConfirmReplaceReplace, CommandId::DataSortGo, CommandId::PrintFile})
        EXPECT_FALSE(r.has(id)) << command_name(id);

    // Running an id without a handler is allowed: it gives `Stay` and beeps instead of throwing.
    EXPECT_EQ(r.run(CommandId::Copy, interaction, nullptr), MenuResult::Stay);
    // Read straight after that run, so the count belongs to it alone and shows that the `has`
    // calls above made no sound.
    EXPECT_EQ(d.beeps, 1);
    // Declining to erase does not return a result at all. It leaves by throwing `Restart`, so a
    // caller of `run` has to be ready for the exception.
    EXPECT_THROW(r.run(CommandId::WorksheetEraseNo, interaction, nullptr), Restart);
    // Quit ends its menu through the return value, unlike the answer above.
    EXPECT_EQ(r.run(CommandId::GraphQuit, interaction, nullptr), MenuResult::Done);
    // The same result as for the unregistered Copy, so `Stay` alone does not tell whether a
    // handler ran; `has` does.
    EXPECT_EQ(r.run(CommandId::DataQuery, interaction, nullptr), MenuResult::Stay);
}

// Goes through the life of a handler in order: set where there was none, set over a built-in one,
// cleared, and finally set for ids that cannot hold one.
TEST_F(Registry, SetReplacesAndClearRemoves) {
    int calls = 0;
    // The handler captures `calls` by reference, so the local counter has to outlive every run of
    // it, as it does here.
    interaction.commands.set(CommandId::Copy, [&](Interaction&) {
        ++calls;
        return MenuResult::Done;
    });
    // The handler's own `Done` comes back, where the same id without a handler gives `Stay`.
    EXPECT_EQ(interaction.commands.run(CommandId::Copy, interaction, nullptr), MenuResult::Done);
    // This id already has a built-in handler, and setting it again needs no clearing first.
    interaction.commands.set(CommandId::QuitNo, [&](Interaction&) { return MenuResult::Stay; });
    EXPECT_EQ(interaction.commands.run(CommandId::QuitNo, interaction, nullptr), MenuResult::Stay);
    // Clearing takes the id back to having no handler at all.
    interaction.commands.clear(CommandId::Copy);
    EXPECT_FALSE(interaction.commands.has(CommandId::Copy));
    // One run, one call: setting, clearing and asking with `has` did not invoke the handler.
    EXPECT_EQ(calls, 1);
    // Ids outside the list are ignored.
    interaction.commands.set(CommandId::Count, [&](Interaction&) { return MenuResult::Done; });
    // `None` marks an item without a command, so it may not get a handler either.
    interaction.commands.set(CommandId::None, [&](Interaction&) { return MenuResult::Done; });
    // Asked after the attempts to set them, so a false answer means the handlers were dropped and
    // not stored.
    EXPECT_FALSE(interaction.commands.has(CommandId::Count));
    EXPECT_FALSE(interaction.commands.has(CommandId::None));
    // A stored handler would have returned `Done`. `Stay` shows that an id outside the list is
    // treated like one without a handler.
    EXPECT_EQ(interaction.commands.run(CommandId::Count, interaction, nullptr), MenuResult::Stay);
}

}  // namespace
}  // namespace zel
