#pragma once
// The spreadsheet program: it owns every long-lived object (the disk, the
// drivers, the screen, the keys, the cells, the number stack, the settings)
// and runs start-up, the main loop and Quit.
#include <cstdint>
#include <memory>
#include <optional>

#include "files/configuration.h"
#include "commands/worksheet_commands.h"
#include "ui/error_report.h"
#include "base/restart.h"
#include "drivers/devices.h"
#include "files/file_access.h"
#include "commands/file_commands.h"
#include "formula/recalc.h"
#include "platform/disk.h"
#include "platform/environment.h"
#include "screen/screen_writer.h"
#include "sheet/cell_store.h"
#include "sheet/number_stack.h"
#include "sheet/worksheet.h"
#include "ui/commands.h"
#include "ui/keys.h"
#include "ui/pointer.h"
#include "screen/redisplay.h"
#include "formula/recalc.h"

namespace zel {

inline constexpr std::uint32_t kDefaultArenaBytes = 33554432;

// The arena size from ZEL_MEMORY (a decimal byte count), else the default.
std::uint32_t arena_size_from(const Environment& env);

class Program {
public:
    explicit Program(const Environment& env = host_environment());
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Start-up in its fixed order, then the main loop; does not return.
    [[noreturn]] void run();

private:
    [[noreturn]] void driver_failure();
    void load_drivers();
    void build_screen();
    void show_startup_screen();
    void read_settings_and_start();
    [[noreturn]] void main_loop();
    void after_restart(const Restart& r);
    [[noreturn]] void quit_program();
    void erase();

    // Compiles a typed value at A1 and evaluates it (the value prompt).
    std::optional<double> evaluate_text(std::string_view text);

    Environment env_;
    Disk disk_;
    Devices devices_;
    Worksheet sheet_;
    NumberStack numbers_;
    DefaultSettings defaults_;
    OpenFile file_;
    std::unique_ptr<ScreenWriter> screen_;
    std::unique_ptr<Keys> keys_;
    std::unique_ptr<ErrorReport> errors_;
    std::unique_ptr<Interaction> ia_;
    std::unique_ptr<Recalc> recalc_;
    std::unique_ptr<Redisplay> view_;
    std::unique_ptr<SheetContext> sc_;
    std::unique_ptr<WorksheetCommands> commands_;
    std::unique_ptr<FileCommands> files_;
    std::optional<Restart> pending_;
};

// The program's entry: builds the program object and runs it.
[[noreturn]] void program_main();

}  // namespace zel
