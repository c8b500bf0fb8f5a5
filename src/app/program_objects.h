#pragma once
// The program's objects and the hooks that join them, built over a display
// driver, a keyboard driver and a disk that the caller owns: the worksheet
// with its number stack, the default settings, the open file, the screen,
// the keys, the error report, the interaction of menus and prompts, the
// recalculation, the redisplay, the sheet context, the keyboard macros,
// the worksheet commands, the /File commands, the /Data commands, the
// /Print commands (over the printer driver, when one is given), the
// /Graph commands (their graphics driver is given with graphs.set_driver)
// and the help screens (the owner opens the help file). The program builds
// one once its drivers are loaded; test fixtures build one over their own
// display and keyboard.
//
// Building draws nothing and reads no key. Left to the owner: /Quit Yes
// (interaction.hooks.quit_program) and the worksheet's first erase.
#include <cstdint>

#include "commands/file_commands.h"
#include "commands/worksheet_commands.h"
#include "data/data_commands.h"
#include "files/configuration.h"
#include "files/file_access.h"
#include "formula/recalc.h"
#include "graph/graph_commands.h"
#include "platform/disk.h"
#include "print/print_commands.h"
#include "screen/driver.h"
#include "screen/redisplay.h"
#include "screen/screen_writer.h"
#include "sheet/number_stack.h"
#include "sheet/worksheet.h"
#include "ui/interaction.h"
#include "ui/error_report.h"
#include "ui/help_viewer.h"
#include "ui/keys.h"
#include "ui/macro_runner.h"
#include "ui/pointer.h"

namespace zel {

class ProgramObjects {
public:
    // `arena_bytes`: the size of the worksheet's arena; `printer`: the
    // printer driver /Print Printer prints through (none: a printer error).
    ProgramObjects(DisplayDriver& display, KeyboardDriver& keyboard, Disk& disk, std::uint32_t arena_bytes,
                   PrinterDriver* printer = nullptr);
    ProgramObjects(const ProgramObjects&) = delete;
    ProgramObjects& operator=(const ProgramObjects&) = delete;

    // One turn of the main loop once the last turn's restart is dealt with:
    // the recalculation after the last command, the redisplay, one READY
    // turn (a Restart it raises goes to the caller, the running macro
    // ended).
    void main_loop_turn();

    Worksheet sheet;
    NumberStack numbers;
    DefaultSettings defaults;
    OpenFile file;
    ScreenWriter screen;
    Keys keys;
    ErrorReport errors;
    Interaction interaction;
    Recalc recalc;
    Redisplay view;
    SheetContext context;
    MacroRunner macros;
    WorksheetCommands commands;
    FileCommands files;
    DataCommands data;
    PrintCommands printing;
    GraphCommands graphs;
    HelpViewer help;
};

}  // namespace zel
