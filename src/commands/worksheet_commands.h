#pragma once
// The handlers of the worksheet commands (/Copy, /Move, /Worksheet,
// /Range except Input, /Worksheet Global Default) and what they work on.
// ProgramObjects builds one WorksheetCommands over its SheetContext (whose
// worksheet it works on) and registers it; it must live as long as the
// registry.
#include <functional>

#include "files/configuration.h"
#include "commands/erase_worksheet.h"
#include "commands/sheet_edit.h"
#include "files/file_access.h"
#include "platform/disk.h"
#include "sheet/worksheet.h"
#include "ui/interaction.h"
#include "ui/pointer.h"

namespace zel {

// Parts of other subsystems the commands reach; each may stay unset.
struct WorksheetCommandHooks {
    std::function<CellAddr*()> macro_cell;      // the running macro's current cell, or null
    std::function<void()> stop_macro;           // /Worksheet Erase stops a running macro
    std::function<void()> graph_display_clear;  // /Worksheet Erase clears a graphics display
};

class WorksheetCommands {
public:
    WorksheetCommands(SheetContext& context, DefaultSettings& defaults, Disk& disk, OpenFile& file)
        : context(context), sheet(context.sheet), defaults(defaults), disk(disk), file(file) {}
    WorksheetCommands(const WorksheetCommands&) = delete;
    WorksheetCommands& operator=(const WorksheetCommands&) = delete;

    // Binds every command of these menus in the registry, and the NAME key
    // of range prompts (the range-name menu) in the SheetContext's hooks.
    void register_all(CommandRegistry& registry);

    // The engines' view of the worksheet.
    SheetEdit edit() const;
    // /Worksheet Erase Yes: the whole worksheet afresh (also for start-up
    // and /File Retrieve).
    void erase_all() const;

    SheetContext& context;
    Worksheet& sheet;  // the context's worksheet
    DefaultSettings& defaults;
    Disk& disk;
    OpenFile& file;
    WorksheetCommandHooks hooks;

private:
    void register_copy_move_names(CommandRegistry& r);
    void register_insert_delete(CommandRegistry& r);
    void register_settings(CommandRegistry& r);
    void register_range_settings(CommandRegistry& r);
    void register_defaults(CommandRegistry& r);
};

}  // namespace zel
