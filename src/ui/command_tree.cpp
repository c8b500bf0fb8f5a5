/*
 * Builds the whole menu tree once and hands out one shared, read-only instance. The constructor
 * fills Menu members through define, with items made by leaf, sub and command_then: a leaf carries
 * a command id, a sub a pointer to the next menu, and command_then both. Items point at members of
 * the same object, so menus can link to ones defined further down, but the object must stay at one
 * address. Families of similar menus take their ids from consecutive blocks, which the
 * static_asserts check at compile time. define also records each menu in all_.
 */
#include "ui/command_tree.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "ui/help_contexts.h"

namespace zel {

namespace {

using C = CommandId;

// Values for define's items_stay. The menus defined with kItemsStay all have a Quit item marked
// kLeaves, so a new menu of that kind needs its own way out too.
constexpr bool kItemsStay = true;
constexpr bool kItemsReturn = false;
// Passed as the last argument of leaf, and only for items of kItemsStay menus: their Quit items,
// and Go in /Data Sort.
constexpr bool kLeaves = true;

// An item that runs a command.
MenuItem leaf(std::string_view name, std::string_view description, CommandId id, bool leaves = false) {
    // submenu is not set here and keeps the value MenuItem starts with; command_then fills it in
    // afterwards.
    MenuItem item;
    item.name = name;
    item.description = description;
    item.command = id;
    item.leaves = leaves;
    return item;
}

// An item that opens another menu.
MenuItem sub(std::string_view name, std::string_view description, const Menu& next, bool leaves = false) {
    MenuItem item;
    item.name = name;
    item.description = description;
    // Only the address is taken, so the target may still be empty at this point; its items arrive
    // with its own define call.
    item.submenu = &next;
    item.leaves = leaves;
    return item;
}

// An item that runs a command, which then shows the next menu.
MenuItem command_then(std::string_view name, std::string_view description, CommandId id, const Menu& next,
                      bool leaves = false) {
    // With both fields set, the command comes first and its handler gets the menu as follow_up.
    // Opening it is then the handler's decision, so a command can ask its questions before the
    // menu appears.
    MenuItem item = leaf(name, description, id, leaves);
    item.submenu = &next;
    return item;
}

// The id `n` places after `first` in the command list, where the ids of a
// family of menus follow one another.
constexpr CommandId nth(CommandId first, std::size_t n) {
    // There is no range check, so n must stay inside the family. For example,
    // nth(C::GraphOptionsFormatALines, 5) skips the four ids of range A and gives the id that the
    // B menu uses for Symbols.
    return static_cast<CommandId>(static_cast<std::size_t>(first) + n);
}

// The families' ids, checked at their ends.
static_assert(nth(C::WorksheetGlobalDefaultPrinterInterface2Baud110, 8) ==
              C::WorksheetGlobalDefaultPrinterInterface2Baud19200);
// Nine rates give offsets 0 to 8. An id added or removed between the two ends stops the build
// here, and kBaudRates has to change along with it.
static_assert(nth(C::WorksheetGlobalDefaultPrinterInterface4Baud110, 8) ==
              C::WorksheetGlobalDefaultPrinterInterface4Baud19200);
// The block for all ranges has four ids and lies directly before the A block, so offset 4 from its
// start is the first id of A.
static_assert(nth(C::GraphOptionsFormatGraphLines, 4) == C::GraphOptionsFormatALines);
// Six ranges of four ids each: F is range 5, so its last id lies at 4 * 5 + 3 = 23.
static_assert(nth(C::GraphOptionsFormatALines, 4 * 5 + 3) == C::GraphOptionsFormatFNeither);
// Six ranges of five alignments each: the last id lies at 5 * 5 + 4 = 29. The checks compare only
// the ends of a block, so the order inside it must be kept equal to the order of the menu items by
// hand.
static_assert(nth(C::GraphOptionsDataLabelsACenter, 5 * 5 + 4) == C::GraphOptionsDataLabelsFBelow);

// The graph's data ranges, as their menus name them.
constexpr char kRangeLetters[] = "ABCDEF";

// The index of a rate is its offset from the family's Baud110 id and, plus one, the name of its
// item, so the order here must follow the command list.
constexpr const char* kBaudRates[] = {"110", "150", "300", "600", "1200", "2400", "4800", "9600", "19200"};

}  // namespace

// The member menus already exist when this body starts, so the links do not depend on the order of
// the define calls; only the sequence in all_ does. Define each menu once: a second call would
// replace its items and list it twice.
CommandTree::CommandTree() {
    // The root of the tree. Print is the only item here with both a command and a menu: the
    // built-in handler of C::Print just opens the menu, and an owner can bind one that does some
    // work first. Copy and Move have no next menu and go straight to their handlers.
    define(main, "Main menu", kHelpMainMenu, kItemsReturn, {
        sub("Worksheet", "Global, Insert, Delete, Column-Width, Erase, Titles, Window, Status", worksheet),
        sub("Range", "Format, Label-Prefix, Erase, Name, Justify, Protect, Unprotect, Input", range),
        leaf("Copy", "Copy a cell or range of cells", C::Copy),
        leaf("Move", "Move a cell or range of cells", C::Move),
        sub("File", "Retrieve, Save, Combine, Xtract, Erase, List, Import, Directory", file),
        command_then("Print", "Output a range to the printer or a print file", C::Print, print_destination),
        sub("Graph", "Create a graph", graph),
        sub("Data", "Fill, Table, Sort, Query, Distribution", data),
        sub("Quit", "End Zelkon session (Have you saved your work ?)", quit),
    });
    // Status is the one item that runs a command by itself; the others only lead on to menus
    // further down.
    define(worksheet, "/Worksheet", kHelpWorksheetMenu, kItemsReturn, {
        sub("Global", "Set worksheet settings", worksheet_global),
        sub("Insert", "Insert blank column(s) or row(s)", worksheet_insert),
        sub("Delete", "Delete entire column(s) or row(s)", worksheet_delete),
        sub("Column-Width", "Set display width of the current column", worksheet_column_width),
        sub("Erase", "Erase the entire worksheet", worksheet_erase),
        sub("Titles", "Set horizontal or vertical titles", worksheet_titles),
        sub("Window", "Set split-screen and synchronized scrolling", worksheet_window),
        leaf("Status", "Display worksheet settings", C::WorksheetStatus),
    });
    // Column-Width is a leaf here, while /Worksheet has a Column-Width menu with Set and Reset.
    // Their command ids are separate, so binding one leaves the other alone.
    define(worksheet_global, "/Worksheet Global", kHelpGlobalMenu, kItemsReturn, {
        sub("Format", "Set global format", global_format),
        sub("Label-Prefix", "Set global label alignment prefix (Left, Right, Center)", global_label_prefix),
        leaf("Column-Width", "Set global column width", C::WorksheetGlobalColumnWidth),
        sub("Recalculation", "Natural, Columnwise, Rowwise, Automatic, Manual, Iteration", global_recalculation),
        sub("Protection", "Turn protection on or off", global_protection),
        sub("Default", "Define default disk and printer settings", global_default),
    });
    // Each format has its own command id, different from the id of the same format under /Range
    // Format, so both sets need handlers. The texts are written out in both places as well, and a
    // change here has to be repeated there.
    define(global_format, "/Worksheet Global Format", kHelpGlobalFormatMenu, kItemsReturn, {
        leaf("Fixed", "Fixed number of decimal places (x.xx)", C::WorksheetGlobalFormatFixed),
        leaf("Scientific", "Exponential format (x.xxE+xx)", C::WorksheetGlobalFormatScientific),
        leaf("Currency", "Currency format ($x,xxx.xx)", C::WorksheetGlobalFormatCurrency),
        leaf(",", "Commas inserted; negative values parenthesized (x,xxx.xx)", C::WorksheetGlobalFormatComma),
        leaf("General", "Standard format (x.xx or x.xxExx)", C::WorksheetGlobalFormatGeneral),
        leaf("+/-", "Horizontal bar graph format (+++ or ---)", C::WorksheetGlobalFormatPlusMinus),
        leaf("Percent", "Percent format (x.xx%)", C::WorksheetGlobalFormatPercent),
        sub("Date", "Date formats", global_format_date),
        leaf("Text", "Display formula instead of value", C::WorksheetGlobalFormatText),
    });
    // These ids are written out instead of computed with nth, so this menu does not depend on
    // their places in the command list.
    define(global_format_date, "/Worksheet Global Format Date", kHelpDateFormatMenu, kItemsReturn, {
        leaf("1 (DD-MMM-YY)", "Day-Month-Year", C::WorksheetGlobalFormatDate1),
        leaf("2 (DD-MMM)", "Day-Month", C::WorksheetGlobalFormatDate2),
        leaf("3 (MMM-YY)", "Month-Year", C::WorksheetGlobalFormatDate3),
    });
    // The ids differ from those of /Range Label-Prefix, so the id alone tells a handler which of
    // the two menus was used.
    define(global_label_prefix, "/Worksheet Global Label-Prefix", kHelpGlobalLabelPrefixMenu, kItemsReturn, {
        leaf("Left", "Align labels with left edges of cells", C::WorksheetGlobalLabelPrefixLeft),
        leaf("Right", "Align labels with right edges of cells", C::WorksheetGlobalLabelPrefixRight),
        leaf("Center", "Center labels in cells", C::WorksheetGlobalLabelPrefixCenter),
    });
    // By their texts, the first three items choose an order, the next two choose when to
    // recalculate, and Iteration sets a count. The menu treats them all alike, so keeping the
    // three settings apart is up to the handlers.
    define(global_recalculation, "/Worksheet Global Recalculation", kHelpRecalculationMenu, kItemsReturn, {
        leaf("Natural", "Recalculate in natural order", C::WorksheetGlobalRecalculationNatural),
        leaf("Columnwise", "Recalculate in columnwise order", C::WorksheetGlobalRecalculationColumnwise),
        leaf("Rowwise", "Recalculate in rowwise order", C::WorksheetGlobalRecalculationRowwise),
        leaf("Automatic", "Recalculate every time the worksheet is changed", C::WorksheetGlobalRecalculationAutomatic),
        leaf("Manual", "Recalculate only by command", C::WorksheetGlobalRecalculationManual),
        leaf("Iteration", "Set iteration count", C::WorksheetGlobalRecalculationIteration),
    });
    // Belongs together with /Range Protect and Unprotect: by the text there, a protected range is
    // closed to changes only if protection is enabled here.
    define(global_protection, "/Worksheet Global Protection", kHelpProtectionMenu, kItemsReturn, {
        leaf("Enable", "Turn protection on", C::WorksheetGlobalProtectionEnable),
        leaf("Disable", "Turn protection off", C::WorksheetGlobalProtectionDisable),
    });
    // Quit is the only item marked as leaving. Its handler is built into the registry, whereas
    // Directory, Status and Update beep until their owner binds them.
    define(global_default, "/Worksheet Global Default", kHelpDefaultMenu, kItemsStay, {
        sub("Printer", "Specify printer interface and default settings", default_printer),
        leaf("Directory", "Specify startup directory", C::WorksheetGlobalDefaultDirectory),
        leaf("Status", "Display all default settings", C::WorksheetGlobalDefaultStatus),
        leaf("Update", "Save default settings in configuration file", C::WorksheetGlobalDefaultUpdate),
        leaf("Quit", "End configuration session", C::WorksheetGlobalDefaultQuit, kLeaves),
    });
    // This Quit has an id of its own, but the registry gives it the same handler as the Quit of
    // the Default menu above it. That handler just returns Done and cannot tell which of the menus
    // it was chosen in.
    define(default_printer, "/Worksheet Global Default Printer", kHelpDefaultPrinterMenu, kItemsStay, {
        sub("Interface", "Specify printer interface", default_printer_interface),
        sub("Auto-LF", "Automatic line feed at end of line", default_printer_auto_lf),
        leaf("Left", "Set default left margin", C::WorksheetGlobalDefaultPrinterLeft),
        leaf("Right", "Set default right margin", C::WorksheetGlobalDefaultPrinterRight),
        leaf("Top", "Set default top margin", C::WorksheetGlobalDefaultPrinterTop),
        leaf("Bottom", "Set default bottom margin", C::WorksheetGlobalDefaultPrinterBottom),
        leaf("Page-Length", "Set default page length", C::WorksheetGlobalDefaultPrinterPageLength),
        sub("Wait", "Wait for paper change at end of page", default_printer_wait),
        leaf("Setup", "Set default setup string", C::WorksheetGlobalDefaultPrinterSetup),
        leaf("Quit", "Return to Default menu", C::WorksheetGlobalDefaultPrinterQuit, kLeaves),
    });
    // A serial interface also needs a speed, so 2 and 4 go on to a baud rate menu, while 1 and 3
    // are complete in themselves. baud_rate[0] belongs to interface 2 and baud_rate[1] to
    // interface 4, an order that the table below must repeat.
    define(default_printer_interface, "/Worksheet Global Default Printer Interface", kHelpInterfaceMenu, kItemsReturn, {
        leaf("1", "Parallel interface", C::WorksheetGlobalDefaultPrinterInterface1),
        command_then("2", "Serial interface", C::WorksheetGlobalDefaultPrinterInterface2, baud_rate[0]),
        leaf("3", "2nd Parallel interface", C::WorksheetGlobalDefaultPrinterInterface3),
        command_then("4", "2nd Serial interface", C::WorksheetGlobalDefaultPrinterInterface4, baud_rate[1]),
    });
    // Row s describes baud_rate[s]. The loop runs to baud_rate.size(), so another baud menu needs
    // another row here, or the index would run past the end of the table.
    const struct {
        int interface;
        CommandId first;
    } serial[] = {{2, C::WorksheetGlobalDefaultPrinterInterface2Baud110},
                  {4, C::WorksheetGlobalDefaultPrinterInterface4Baud110}};
    for (std::size_t s = 0; s < baud_rate.size(); ++s) {
        // A new vector for each interface, because its contents are moved into the menu at the end
        // of the pass.
        std::vector<MenuItem> items;
        // With s = 1 and k = 3 the item is named "4", reads "600 baud" and runs the id three
        // places after WorksheetGlobalDefaultPrinterInterface4Baud110. Names count from 1, offsets
        // from 0.
        for (std::size_t k = 0; k < std::size(kBaudRates); ++k)
            items.push_back(
                leaf(std::to_string(k + 1), std::string(kBaudRates[k]) + " baud", nth(serial[s].first, k)));
        // The title shows the interface number and not the index, so s = 0 ends in "Interface 2".
        // Both baud menus use the help context of the interface menu that leads to them.
        define(baud_rate[s], "/Worksheet Global Default Printer Interface " + std::to_string(serial[s].interface),
               kHelpInterfaceMenu, kItemsReturn, std::move(items));
    }
    // Yes comes first here and No comes first in the Wait menu below. Each item carries its own
    // id, so reordering items does not change what they run.
    define(default_printer_auto_lf, "/Worksheet Global Default Printer Auto-LF", kHelpAutoLineFeedMenu, kItemsReturn, {
        leaf("Yes", "Printer automatically outputs LF after CR", C::WorksheetGlobalDefaultPrinterAutoLFYes),
        leaf("No", "Printer does not automatically output LF after CR", C::WorksheetGlobalDefaultPrinterAutoLFNo),
    });
    define(default_printer_wait, "/Worksheet Global Default Printer Wait", kHelpWaitMenu, kItemsReturn, {
        leaf("No", "Do not wait at end of page for paper change", C::WorksheetGlobalDefaultPrinterWaitNo),
        leaf("Yes", "Wait at end of page for paper change", C::WorksheetGlobalDefaultPrinterWaitYes),
    });
    // Where the blank columns or rows appear is stated only in these texts, so a handler that
    // inserts on another side would need new wording here.
    define(worksheet_insert, "/Worksheet Insert", kHelpInsertMenu, kItemsReturn, {
        leaf("Column", "Insert one or more blank columns to the left of the cell pointer", C::WorksheetInsertColumn),
        leaf("Row", "Insert one or more blank rows above the cell pointer", C::WorksheetInsertRow),
    });
    define(worksheet_delete, "/Worksheet Delete", kHelpDeleteMenu, kItemsReturn, {
        leaf("Column", "Delete one or more columns", C::WorksheetDeleteColumn),
        leaf("Row", "Delete one or more rows", C::WorksheetDeleteRow),
    });
    // By its text, Reset makes the column follow the global width again. That width is set by
    // C::WorksheetGlobalColumnWidth, in the Global menu.
    define(worksheet_column_width, "/Worksheet Column-Width", kHelpColumnWidthMenu, kItemsReturn, {
        leaf("Set", "Set width of current column", C::WorksheetColumnWidthSet),
        leaf("Reset", "Use global column width", C::WorksheetColumnWidthReset),
    });
    // The registry binds No to restart_ready, so it abandons the command without any help from the
    // owner. Yes has no built-in handler and beeps until one is bound.
    define(worksheet_erase, "/Worksheet Erase", kHelpWorksheetEraseMenu, kItemsReturn, {
        leaf("No", "Do not erase the worksheet; return to READY mode", C::WorksheetEraseNo),
        leaf("Yes", "Erase the entire worksheet", C::WorksheetEraseYes),
    });
    // The names describe the title that stays in view: Horizontal holds rows and Vertical holds
    // columns. With the cell pointer in C4, Horizontal freezes rows 1 to 3 and Vertical freezes
    // columns A and B.
    define(worksheet_titles, "/Worksheet Titles", kHelpTitlesMenu, kItemsReturn, {
        leaf("Both", "Set both horizontal and vertical titles", C::WorksheetTitlesBoth),
        leaf("Horizontal", "Freeze all rows above the cell pointer", C::WorksheetTitlesHorizontal),
        leaf("Vertical", "Freeze all columns to the left of the cell pointer", C::WorksheetTitlesVertical),
        leaf("Clear", "Eliminate horizontal and vertical titles", C::WorksheetTitlesClear),
    });
    // Sync and Unsync are two commands rather than one toggle, so choosing the same one again asks
    // for the same state again.
    define(worksheet_window, "/Worksheet Window", kHelpWindowMenu, kItemsReturn, {
        leaf("Horizontal", "Split the screen horizontally at the current row", C::WorksheetWindowHorizontal),
        leaf("Vertical", "Split the screen vertically at the current column", C::WorksheetWindowVertical),
        leaf("Sync", "Synchronize scrolling", C::WorksheetWindowSync),
        leaf("Unsync", "Unsynchronize scrolling", C::WorksheetWindowUnsync),
        leaf("Clear", "Eliminate split-screen display", C::WorksheetWindowClear),
    });
    // Format, Label-Prefix and Name open menus. The other five items are leaves, so any question
    // about the range itself is left to their handlers.
    define(range, "/Range", kHelpRangeMenu, kItemsReturn, {
        sub("Format", "Format a cell or range of cells", range_format),
        sub("Label-Prefix", "Align a label or range of labels (Left, Right, or Center)", range_label_prefix),
        leaf("Erase", "Erase a cell or range of cells", C::RangeErase),
        sub("Name", "Create, delete, or modify range names", range_name),
        leaf("Justify", "Adjust width of a column of labels", C::RangeJustify),
        leaf("Protect", "Disallow changes to a range if protection is enabled", C::RangeProtect),
        leaf("Unprotect", "Allow changes to a range", C::RangeUnprotect),
        leaf("Input", "Enter data into the unprotected cells in a range", C::RangeInput),
    });
    // Has the nine entries of the global format menu plus Reset, which makes no sense there: a
    // range can fall back on the global format, but the global format has nothing above it.
    define(range_format, "/Range Format", kHelpRangeFormatMenu, kItemsReturn, {
        leaf("Fixed", "Fixed number of decimal places (x.xx)", C::RangeFormatFixed),
        leaf("Scientific", "Exponential format (x.xxE+xx)", C::RangeFormatScientific),
        leaf("Currency", "Currency format ($x,xxx.xx)", C::RangeFormatCurrency),
        leaf(",", "Commas inserted; negative values parenthesized (x,xxx.xx)", C::RangeFormatComma),
        leaf("General", "Standard format (x.xx or x.xxExx)", C::RangeFormatGeneral),
        leaf("+/-", "Horizontal bar graph format (+++ or ---)", C::RangeFormatPlusMinus),
        leaf("Percent", "Percent format (x.xx%)", C::RangeFormatPercent),
        sub("Date", "Date formats", range_format_date),
        leaf("Text", "Display formula instead of value", C::RangeFormatText),
        leaf("Reset", "Use global format", C::RangeFormatReset),
    });
    // The texts and the help context match the global Date menu, but the ids do not. A single
    // shared menu could not tell a handler whether a range or the global format was meant.
    define(range_format_date, "/Range Format Date", kHelpDateFormatMenu, kItemsReturn, {
        leaf("1 (DD-MMM-YY)", "Day-Month-Year", C::RangeFormatDate1),
        leaf("2 (DD-MMM)", "Day-Month", C::RangeFormatDate2),
        leaf("3 (MMM-YY)", "Month-Year", C::RangeFormatDate3),
    });
    define(range_label_prefix, "/Range Label-Prefix", kHelpRangeLabelPrefixMenu, kItemsReturn, {
        leaf("Left", "Align labels with left edges of cells", C::RangeLabelPrefixLeft),
        leaf("Right", "Align labels with right edges of cells", C::RangeLabelPrefixRight),
        leaf("Center", "Center labels in cells", C::RangeLabelPrefixCenter),
    });
    // Labels is the only item with a menu, because taking names from labels also needs a
    // direction. Delete and Reset differ in reach: one name against all of them.
    define(range_name, "/Range Name", kHelpNameMenu, kItemsReturn, {
        leaf("Create", "Create or modify a range name", C::RangeNameCreate),
        leaf("Delete", "Delete a range name", C::RangeNameDelete),
        sub("Labels", "Create names from a range of labels", range_name_labels),
        leaf("Reset", "Delete all range names", C::RangeNameReset),
    });
    // The direction says where the named cell lies as seen from its label. For a label in B2,
    // Right names C2, Down names B3, Left names A2 and Up names B1.
    define(range_name_labels, "/Range Name Labels", kHelpNameLabelsMenu, kItemsReturn, {
        leaf("Right", "Each label in range names cell to its right", C::RangeNameLabelsRight),
        leaf("Down", "Each label in range names cell below it", C::RangeNameLabelsDown),
        leaf("Left", "Each label in range names cell to its left", C::RangeNameLabelsLeft),
        leaf("Up", "Each label in range names cell above it", C::RangeNameLabelsUp),
    });
    // Retrieve, Save and Directory are leaves, so whatever they need to ask, file names included,
    // is up to their handlers. The other five items first narrow the operation down through
    // further menus.
    define(file, "/File", kHelpFileMenu, kItemsReturn, {
        leaf("Retrieve", "Erase the worksheet and read a worksheet file", C::FileRetrieve),
        leaf("Save", "Store the entire worksheet in a worksheet file", C::FileSave),
        sub("Combine", "Incorporate all or part of a worksheet file into the worksheet", file_combine),
        sub("Xtract", "Store a cell range in a worksheet file", file_xtract),
        sub("Erase", "Erase a worksheet, print, or graph file", file_erase),
        sub("List", "Display names of Zelkon files on current disk", file_list),
        sub("Import", "Read text or numbers from a print file into the worksheet", file_import),
        leaf("Directory", "Display and/or set the current directory", C::FileDirectory),
    });
    // The choice made here is not stored anywhere. Each item leads to a menu object of its own,
    // and the ids in that menu carry the operation.
    define(file_combine, "/File Combine", kHelpFileCombineMenu, kItemsReturn, {
        sub("Copy", "Replace cells in worksheet with cell from file", file_combine_copy),
        sub("Add", "Add values from file to values in worksheet", file_combine_add),
        sub("Subtract", "Subtract values from file from values in worksheet", file_combine_subtract),
    });
    // Three operations with two scopes each give six ids. The menu is therefore repeated for Add
    // and Subtract with another title and other ids, while the help context is the same for all
    // three.
    define(file_combine_copy, "/File Combine Copy", kHelpFileCombineWhatMenu, kItemsReturn, {
        leaf("Entire File", "Incorporate entire file into worksheet", C::FileCombineCopyEntireFile),
        leaf("Named Range", "Incorporate only a named range from file into worksheet", C::FileCombineCopyNamedRange),
    });
    define(file_combine_add, "/File Combine Add", kHelpFileCombineWhatMenu, kItemsReturn, {
        leaf("Entire File", "Incorporate entire file into worksheet", C::FileCombineAddEntireFile),
        leaf("Named Range", "Incorporate only a named range from file into worksheet", C::FileCombineAddNamedRange),
    });
    define(file_combine_subtract, "/File Combine Subtract", kHelpFileCombineWhatMenu, kItemsReturn, {
        leaf("Entire File", "Incorporate entire file into worksheet", C::FileCombineSubtractEntireFile),
        leaf("Named Range", "Incorporate only a named range from file into worksheet", C::FileCombineSubtractNamedRange),
    });
    // The id carries the choice, so the handler already knows whether formulas or values are
    // wanted when it starts to prompt.
    define(file_xtract, "/File Xtract", kHelpFileXtractMenu, kItemsReturn, {
        leaf("Formulas", "Save formulas", C::FileXtractFormulas),
        leaf("Values", "Save current formula values only", C::FileXtractValues),
    });
    // All three items pass the same confirmation menu to their handlers as follow_up. It is opened
    // by the handler, which leaves room to ask for the file before the question is put.
    define(file_erase, "/File Erase", kHelpFileEraseMenu, kItemsReturn, {
        command_then("Worksheet", "Erase worksheet file", C::FileEraseWorksheet, file_erase_confirmation),
        command_then("Print", "Erase print file", C::FileErasePrint, file_erase_confirmation),
        command_then("Graph", "Erase graph file", C::FileEraseGraph, file_erase_confirmation),
    });
    // There is one Yes id for all kinds of file, so its handler has to find out from state kept by
    // the earlier command which file to erase. No is among the registry's restart commands and
    // abandons the whole command.
    define(file_erase_confirmation, "/File Erase confirmation", kHelpFileEraseConfirmationMenu, kItemsReturn, {
        leaf("No", "Cancel command -- Do not erase the file", C::FileEraseNo),
        leaf("Yes", "Erase the file", C::FileEraseYes),
    });
    // The kind of file is all that is chosen here, so plain leaves are enough, with no follow-up
    // menu as in /File Erase.
    define(file_list, "/File List", kHelpFileListMenu, kItemsReturn, {
        leaf("Worksheet", "Display the names of all worksheet files on current disk", C::FileListWorksheet),
        leaf("Print", "Display the names of all print files on current disk", C::FileListPrint),
        leaf("Graph", "Display the names of all graph files on current disk", C::FileListGraph),
    });
    // By these texts, a line such as 12 "ab" becomes a single label under Text, but a number and a
    // label under Numbers.
    define(file_import, "/File Import", kHelpFileImportMenu, kItemsReturn, {
        leaf("Text", "Enter each line of file as a single label", C::FileImportText),
        leaf("Numbers", "Treat each line as numbers and quoted labels", C::FileImportNumbers),
    });
    // Both items lead to the same /Print menu object, which cannot tell where its output goes. The
    // destination has to be settled by the handlers of C::PrintPrinter and C::PrintFile before
    // they open it.
    define(print_destination, "/Print destination", kHelpPrintDestinationMenu, kItemsReturn, {
        command_then("Printer", "Send print output directly to printer", C::PrintPrinter, print),
        command_then("File", "Send print output to file", C::PrintFile, print),
    });
    // Go is not marked as leaving, unlike Go in /Data Sort, so paper movements and further ranges
    // can follow a printout. Quit is the only item with kLeaves.
    define(print, "/Print", kHelpPrintMenu, kItemsStay, {
        leaf("Range", "Specify a range to print", C::PrintRange),
        leaf("Line", "Advance one line", C::PrintLine),
        leaf("Page", "Advance to top of page", C::PrintPage),
        sub("Options", "Header, Footer, Margins, Borders, Setup, Page-Length, Other", print_options),
        sub("Clear", "Reset some or all print settings", print_clear),
        leaf("Align", "Reset to top of page (after adjusting paper)", C::PrintAlign),
        leaf("Go", "Print the specified range", C::PrintGo),
        leaf("Quit", "Return to READY mode", C::PrintQuit, kLeaves),
    });
    // Nested inside another kItemsStay menu, so it has its own Quit with its own id. Margins,
    // Borders and Other are kItemsReturn menus and have no Quit item.
    define(print_options, "/Print Options", kHelpPrintOptionsMenu, kItemsStay, {
        leaf("Header", "Specify header line", C::PrintOptionsHeader),
        leaf("Footer", "Specify footer line", C::PrintOptionsFooter),
        sub("Margins", "Set left, right, top, or bottom margin", print_options_margins),
        sub("Borders", "Print border columns and/or rows", print_options_borders),
        leaf("Setup", "Specify printer setup string", C::PrintOptionsSetup),
        leaf("Page-Length", "Set number of lines per page", C::PrintOptionsPageLength),
        sub("Other", "Cell formulas, Unformatted output", print_options_other),
        leaf("Quit", "Return to Print menu", C::PrintOptionsQuit, kLeaves),
    });
    define(print_options_margins, "/Print Options Margins", kHelpPrintMarginsMenu, kItemsReturn, {
        leaf("Left", "Set left margin", C::PrintOptionsMarginsLeft),
        leaf("Right", "Set right margin", C::PrintOptionsMarginsRight),
        leaf("Top", "Set top margin", C::PrintOptionsMarginsTop),
        leaf("Bottom", "Set bottom margin", C::PrintOptionsMarginsBottom),
    });
    define(print_options_borders, "/Print Options Borders", kHelpPrintBordersMenu, kItemsReturn, {
        leaf("Columns", "Set border columns to appear to the left of each range", C::PrintOptionsBordersColumns),
        leaf("Rows", "Set border rows to appear above each range", C::PrintOptionsBordersRows),
    });
    // Two separate choices share this list: As-Displayed or Cell-Formulas, and Formatted or
    // Unformatted. The menu does not group them, so the handlers must see to it that one choice
    // leaves the other alone.
    define(print_options_other, "/Print Options Other", kHelpPrintOtherMenu, kItemsReturn, {
        leaf("As-Displayed", "Print range as displayed", C::PrintOptionsOtherAsDisplayed),
        leaf("Cell-Formulas", "List cell entries, one-per-line", C::PrintOptionsOtherCellFormulas),
        leaf("Formatted", "Print headers, footers, and page breaks", C::PrintOptionsOtherFormatted),
        leaf("Unformatted", "Suppress headers, footers, and page breaks", C::PrintOptionsOtherUnformatted),
    });
    // Range, Borders and Format each reset a part and All resets everything, so a newly added
    // print setting has to be covered by the handler of All as well.
    define(print_clear, "/Print Clear", kHelpPrintClearMenu, kItemsReturn, {
        leaf("All", "Return all print settings to default values", C::PrintClearAll),
        leaf("Range", "Cancel print range", C::PrintClearRange),
        leaf("Borders", "Cancel border column and row ranges", C::PrintClearBorders),
        leaf("Format", "Return margins, page length, and setup string to default settings", C::PrintClearFormat),
    });
    // The ids for ranges A to F are written out here. The letters must agree with kRangeLetters,
    // which names the same ranges in the menus that the loops below build.
    define(graph, "/Graph", kHelpGraphMenu, kItemsStay, {
        sub("Type", "Set graph type", graph_type),
        leaf("X", "Set X-range", C::GraphX),
        leaf("A", "Set first data range", C::GraphA),
        leaf("B", "Set second data range", C::GraphB),
        leaf("C", "Set third data range", C::GraphC),
        leaf("D", "Set fourth data range", C::GraphD),
        leaf("E", "Set fifth data range", C::GraphE),
        leaf("F", "Set sixth data range", C::GraphF),
        sub("Reset", "Cancel graph settings", graph_reset),
        leaf("View", "View the current graph", C::GraphView),
        leaf("Save", "Save the current graph in a file for later printing", C::GraphSave),
        sub("Options", "Legend, Format, Titles, Grid, Scale, Color, B&W, Data-Labels", graph_options),
        sub("Name", "Use, Create, Delete, or Reset named graphs", graph_name),
        leaf("Quit", "Return to READY mode", C::GraphQuit, kLeaves),
    });
    // Each type is a command of its own because a handler receives only the interaction and a
    // follow-up menu; the id is what carries the choice.
    define(graph_type, "/Graph Type", kHelpGraphTypeMenu, kItemsReturn, {
        leaf("Line", "Line graph", C::GraphTypeLine),
        leaf("Bar", "Bar graph", C::GraphTypeBar),
        leaf("XY", "XY graph", C::GraphTypeXY),
        leaf("Stacked-Bar", "Stacked bar graph", C::GraphTypeStackedBar),
        leaf("Pie", "Pie chart", C::GraphTypePie),
    });
    // As a kItemsReturn menu it needs no leaving item, so this is the one Quit leaf in the tree
    // without kLeaves. It still has a built-in handler, which returns Done.
    define(graph_reset, "/Graph Reset", kHelpGraphResetMenu, kItemsReturn, {
        leaf("Graph", "Cancel all graph settings", C::GraphResetGraph),
        leaf("X", "Cancel X-range", C::GraphResetX),
        leaf("A", "Cancel A-range", C::GraphResetA),
        leaf("B", "Cancel B-range", C::GraphResetB),
        leaf("C", "Cancel C-range", C::GraphResetC),
        leaf("D", "Cancel D-range", C::GraphResetD),
        leaf("E", "Cancel E-range", C::GraphResetE),
        leaf("F", "Cancel F-range", C::GraphResetF),
        leaf("Quit", "Return to Graph menu", C::GraphResetQuit),
    });
    // Color and B&W are separate commands, and neither item shows which one is in force: the items
    // are built once and hold no state of the current graph.
    define(graph_options, "/Graph Options", kHelpGraphOptionsMenu, kItemsStay, {
        sub("Legend", "Specify data-range legends", graph_legend),
        sub("Format", "Draw lines or symbols in Line or XY graphs", graph_format),
        sub("Titles", "Specify graph title or axis title lines", graph_titles),
        sub("Grid", "Set horizontal and/or vertical grid lines", graph_grid),
        sub("Scale", "Select scaling options (Auto, Manual, Format)", graph_scale),
        leaf("Color", "Display graph in color", C::GraphOptionsColor),
        leaf("B&W", "Display graph in black and white", C::GraphOptionsBW),
        sub("Data-Labels", "Specify label ranges corresponding to data ranges", graph_data_labels),
        leaf("Quit", "Return to Graph menu", C::GraphOptionsQuit, kLeaves),
    });
    // One menu with a leaf for each range is enough here, since a legend needs no second choice.
    // Format and Data-Labels do need one and so have a menu for each range.
    define(graph_legend, "/Graph Options Legend", kHelpGraphLegendMenu, kItemsReturn, {
        leaf("A", "Set legend for A-range", C::GraphOptionsLegendA),
        leaf("B", "Set legend for B-range", C::GraphOptionsLegendB),
        leaf("C", "Set legend for C-range", C::GraphOptionsLegendC),
        leaf("D", "Set legend for D-range", C::GraphOptionsLegendD),
        leaf("E", "Set legend for E-range", C::GraphOptionsLegendE),
        leaf("F", "Set legend for F-range", C::GraphOptionsLegendF),
    });
    // Index 0 stands for A and index 5 for F, the same mapping that the loop below makes through
    // kRangeLetters. If the two disagreed, an item would open a menu titled for another range.
    define(graph_format, "/Graph Options Format", kHelpGraphFormatMenu, kItemsStay, {
        sub("Graph", "Set format for all ranges", graph_format_graph),
        sub("A", "Set A-range format", graph_format_range[0]),
        sub("B", "Set B-range format", graph_format_range[1]),
        sub("C", "Set C-range format", graph_format_range[2]),
        sub("D", "Set D-range format", graph_format_range[3]),
        sub("E", "Set E-range format", graph_format_range[4]),
        sub("F", "Set F-range format", graph_format_range[5]),
        leaf("Quit", "Return to Graph Options menu", C::GraphOptionsFormatQuit, kLeaves),
    });
    // The line-and-symbol menus: for all ranges, then one for each range.
    auto line_and_symbol = [this](Menu& menu, const std::string& of, CommandId first) {
        // Only the title and the first id differ between calls. The items use offsets 0 to 3, so
        // every block in the command list must hold Lines, Symbols, Both and Neither in this
        // order.
        define(menu, "/Graph Options Format " + of, kHelpGraphFormatMenu, kItemsReturn, {
            leaf("Lines", "Draw lines between data points", nth(first, 0)),
            leaf("Symbols", "Draw symbols at data points", nth(first, 1)),
            leaf("Both", "Draw symbols at data points and lines between data points", nth(first, 2)),
            leaf("Neither", "Display data-labels only", nth(first, 3)),
        });
    };
    // The menu for all ranges has its own block of ids, so a handler can tell "all ranges" from
    // any single range by the id.
    line_and_symbol(graph_format_graph, "Graph", C::GraphOptionsFormatGraphLines);
    // Range i starts 4 * i ids after the A block. For i = 2 the title ends in "C", Lines is offset
    // 8 and Neither is offset 11; for i = 5 the last offset is 23, the value asserted above.
    for (std::size_t i = 0; i < graph_format_range.size(); ++i)
        line_and_symbol(graph_format_range[i], std::string(1, kRangeLetters[i]),
                        nth(C::GraphOptionsFormatALines, 4 * i));
    define(graph_titles, "/Graph Options Titles", kHelpGraphTitlesMenu, kItemsReturn, {
        leaf("First", "Specify first graph title line", C::GraphOptionsTitlesFirst),
        leaf("Second", "Specify second graph title line", C::GraphOptionsTitlesSecond),
        leaf("X-Axis", "Specify X-axis title", C::GraphOptionsTitlesXAxis),
        leaf("Y-Axis", "Specify Y-axis title", C::GraphOptionsTitlesYAxis),
    });
    define(graph_grid, "/Graph Options Grid", kHelpGraphGridMenu, kItemsReturn, {
        leaf("Horizontal", "Draw horizontal grid lines", C::GraphOptionsGridHorizontal),
        leaf("Vertical", "Draw vertical grid lines", C::GraphOptionsGridVertical),
        leaf("Both", "Draw both horizontal and vertical grid lines", C::GraphOptionsGridBoth),
        leaf("Clear", "Draw no grid lines", C::GraphOptionsGridClear),
    });
    // A leaf has no place for a number, so the n in the text of Skip has to be asked for by its
    // handler.
    define(graph_scale, "/Graph Options Scale", kHelpGraphScaleMenu, kItemsReturn, {
        sub("Y Scale", "Set Y-axis scaling", graph_y_scale),
        sub("X Scale", "Set X-axis scaling", graph_x_scale),
        leaf("Skip", "Display every n-th cell in X range", C::GraphOptionsScaleSkip),
    });
    // The two axis menus have the same texts and help context but separate ids, so each axis is
    // set on its own. Lower and Upper only give the limits; by its text, Manual is the mode that
    // uses them.
    define(graph_y_scale, "/Graph Options Scale Y Scale", kHelpAxisScaleMenu, kItemsStay, {
        leaf("Automatic", "Scale automatically based on data ranges", C::GraphOptionsScaleYScaleAutomatic),
        leaf("Manual", "Scale according to specified Lower and Upper limits", C::GraphOptionsScaleYScaleManual),
        leaf("Lower", "Set Lower limit", C::GraphOptionsScaleYScaleLower),
        leaf("Upper", "Set Upper limit", C::GraphOptionsScaleYScaleUpper),
        leaf("Format", "Specify format for scale numbers", C::GraphOptionsScaleYScaleFormat),
        leaf("Quit", "Return to Graph menu", C::GraphOptionsScaleYScaleQuit, kLeaves),
    });
    // Written out separately from the Y-axis menu, so a change to the item list has to be made in
    // both.
    define(graph_x_scale, "/Graph Options Scale X Scale", kHelpAxisScaleMenu, kItemsStay, {
        leaf("Automatic", "Scale automatically based on data ranges", C::GraphOptionsScaleXScaleAutomatic),
        leaf("Manual", "Scale according to specified Lower and Upper limits", C::GraphOptionsScaleXScaleManual),
        leaf("Lower", "Set Lower limit", C::GraphOptionsScaleXScaleLower),
        leaf("Upper", "Set Upper limit", C::GraphOptionsScaleXScaleUpper),
        leaf("Format", "Specify format for scale numbers", C::GraphOptionsScaleXScaleFormat),
        leaf("Quit", "Return to Graph menu", C::GraphOptionsScaleXScaleQuit, kLeaves),
    });
    // The labels are chosen before their alignment, hence command_then: the handler asks for the
    // label range and then runs the alignment menu that it receives as follow_up. The indices 0 to
    // 5 stand for A to F, as in the loop below.
    define(graph_data_labels, "/Graph Options Data-Labels", kHelpDataLabelsMenu, kItemsStay, {
        command_then("A", "Specify data-labels for A-range", C::GraphOptionsDataLabelsA, graph_data_labels_range[0]),
        command_then("B", "Specify data-labels for B-range", C::GraphOptionsDataLabelsB, graph_data_labels_range[1]),
        command_then("C", "Specify data-labels for C-range", C::GraphOptionsDataLabelsC, graph_data_labels_range[2]),
        command_then("D", "Specify data-labels for D-range", C::GraphOptionsDataLabelsD, graph_data_labels_range[3]),
        command_then("E", "Specify data-labels for E-range", C::GraphOptionsDataLabelsE, graph_data_labels_range[4]),
        command_then("F", "Specify data-labels for F-range", C::GraphOptionsDataLabelsF, graph_data_labels_range[5]),
        leaf("Quit", "Return to Graph Options menu", C::GraphOptionsDataLabelsQuit, kLeaves),
    });
    for (std::size_t i = 0; i < graph_data_labels_range.size(); ++i) {
        // There are five alignments per range, so i = 3, range D, starts at offset 15 and has
        // Right at offset 18. For i = 5 the last offset is 29, as asserted above.
        const CommandId first = nth(C::GraphOptionsDataLabelsACenter, 5 * i);
        // The offsets are fixed numbers, so every block in the command list must keep the order
        // Center, Left, Above, Right, Below. Moving an item here is harmless only if its offset
        // moves with it.
        define(graph_data_labels_range[i], "/Graph Options Data-Labels " + std::string(1, kRangeLetters[i]),
               kHelpDataLabelAlignmentMenu, kItemsReturn, {
                   leaf("Center", "Align center of labels with data point", nth(first, 0)),
                   leaf("Left", "Place label left of data point", nth(first, 1)),
                   leaf("Above", "Place label above data point", nth(first, 2)),
                   leaf("Right", "Place label right of data point", nth(first, 3)),
                   leaf("Below", "Place label below data point", nth(first, 4)),
               });
    }
    // This Reset deletes the named graphs, while /Graph Reset one level up cancels settings. The
    // ids GraphNameReset and GraphResetGraph keep the two apart.
    define(graph_name, "/Graph Name", kHelpGraphNameMenu, kItemsReturn, {
        leaf("Use", "Make a named graph the current graph", C::GraphNameUse),
        leaf("Create", "Save the current graph as a named graph", C::GraphNameCreate),
        leaf("Delete", "Delete a named graph", C::GraphNameDelete),
        leaf("Reset", "Delete all named graphs", C::GraphNameReset),
    });
    // Query works like Print in the main menu: its built-in handler just opens the next menu, and
    // an owner can put a step before that. Table and Sort are plain links without a command, so
    // there is no handler in which to add such a step.
    define(data, "/Data", kHelpDataMenu, kItemsReturn, {
        leaf("Fill", "Fill a range with numbers", C::DataFill),
        sub("Table", "Create a table of values", data_table),
        sub("Sort", "Sort data records", data_sort),
        command_then("Query", "Find all data records satisfying given criteria", C::DataQuery, data_query),
        leaf("Distribution", "Calculate frequency distribution of a range", C::DataDistribution),
    });
    // The names 1 and 2 give the number of input cells and not a place in the list, so they must
    // stay as they are if items are added or moved.
    define(data_table, "/Data Table", kHelpDataTableMenu, kItemsReturn, {
        leaf("1", "One input cell, one or more dependent formulas", C::DataTable1),
        leaf("2", "Two input cells, one dependent formula", C::DataTable2),
        leaf("Reset", "Reset table ranges and disable TABLE key", C::DataTableReset),
    });
    // Go is marked as leaving along with Quit, since its text promises a return to READY after the
    // sort. Only Quit has a built-in handler; Go beeps until the owner binds it.
    define(data_sort, "/Data Sort", kHelpDataSortMenu, kItemsStay, {
        leaf("Data-Range", "Specify records to be sorted", C::DataSortDataRange),
        leaf("Primary-Key", "Specify primary sort key column", C::DataSortPrimaryKey),
        leaf("Secondary-Key", "Specify secondary sort key column", C::DataSortSecondaryKey),
        leaf("Reset", "Cancel sort range and keys", C::DataSortReset),
        leaf("Go", "Perform sort and return to READY mode", C::DataSortGo, kLeaves),
        leaf("Quit", "Return to READY mode", C::DataSortQuit, kLeaves),
    });
    // Input, Criterion and Output set the ranges that the search commands then work with, so
    // several choices in a row are normal here. Delete removes records and goes through a question
    // first; Extract and Unique copy and run directly.
    define(data_query, "/Data Query", kHelpDataQueryMenu, kItemsStay, {
        leaf("Input", "Set the range containing data records", C::DataQueryInput),
        leaf("Criterion", "Set the range containing criteria", C::DataQueryCriterion),
        leaf("Output", "Set the range to which extracted records are copied", C::DataQueryOutput),
        leaf("Find", "Highlight each record matching criteria", C::DataQueryFind),
        leaf("Extract", "Copy all records that match criteria to Output range", C::DataQueryExtract),
        leaf("Unique", "Copy all records that match criteria to Output range, eliminating duplicates", C::DataQueryUnique),
        sub("Delete", "Delete all records that match criteria", data_query_delete),
        leaf("Reset", "Cancel Input, Criterion, and Output ranges", C::DataQueryReset),
        leaf("Quit", "Return to READY mode", C::DataQueryQuit, kLeaves),
    });
    // Cancel is not one of the registry's restart commands, unlike the No and Cancel items of the
    // other confirmation menus, because it goes back to the Data Query menu and not to READY. It
    // needs a handler from its owner.
    define(data_query_delete, "/Data Query Delete", kHelpDataQueryDeleteMenu, kItemsReturn, {
        leaf("Cancel", "Do NOT delete any records, return to Data Query menu", C::DataQueryDeleteCancel),
        leaf("Delete", "Delete records and contract Input range", C::DataQueryDeleteDelete),
    });
    // Both items work without an owner: No restarts to READY, and Yes calls the quit_program hook,
    // or beeps and stays if that hook is empty.
    define(quit, "/Quit", kHelpQuitMenu, kItemsReturn, {
        leaf("No", "Do not end Zelkon session; return to READY mode", C::QuitNo),
        leaf("Yes", "End Zelkon session (Remember to save your worksheet first)", C::QuitYes),
    });
    // No item in this tree links here, so code that has to ask this question must take the menu
    // from the tree itself. Cancel restarts to READY through the registry, while Replace needs a
    // handler from its owner.
    define(replace_confirmation, "Replace confirmation", kHelpReplaceConfirmationMenu, kItemsReturn, {
        leaf("Cancel", "Cancel command -- Leave existing file intact", C::ConfirmReplaceCancel),
        leaf("Replace", "Erase existing file and create a new file", C::ConfirmReplaceReplace),
    });
}

// Fills the menu in place instead of returning a new one, because items of other menus may already
// hold its address.
void CommandTree::define(Menu& menu, std::string title, int help_context, bool items_stay,
                         std::vector<MenuItem> items) {
    menu.title = std::move(title);
    menu.help_context = help_context;
    menu.items_stay = items_stay;
    // Replaces the whole list, so a menu cannot be put together over several calls.
    menu.items = std::move(items);
    // A plain pointer to a member of this object, valid only while the tree exists and stays where
    // it is.
    all_.push_back(&menu);
}

const CommandTree& command_tree() {
    // Built on the first call and kept until the program ends; the language guarantees a single
    // initialization even if several threads arrive at once. Callers should hold references into
    // this object and not copy it, since the items of a copy would still point at the menus of the
    // original.
    static const CommandTree tree;
    return tree;
}

}  // namespace zel
