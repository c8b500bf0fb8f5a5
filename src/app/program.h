#pragma once
// The spreadsheet program: it owns the environment, the disk, the drivers
// and, once the drivers are loaded, the program's objects (the worksheet,
// the screen, the keys, the commands: app/program_objects.h), and runs
// start-up, the main loop and Quit.
#include <cstdint>
#include <memory>
#include <optional>

#include "app/program_objects.h"
#include "base/restart.h"
#include "drivers/devices.h"
#include "platform/disk.h"
#include "platform/environment.h"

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
    void open_help();
    void show_startup_screen();
    void read_settings_and_start();
    [[noreturn]] void main_loop();
    void after_restart(const Restart& r);
    [[noreturn]] void quit_program();
    void erase();

    Environment env_;
    Disk disk_;
    Devices devices_;
    std::unique_ptr<ProgramObjects> objects_;
    std::optional<Restart> pending_;
};

// The program's entry: builds the program object and runs it.
[[noreturn]] void program_main();

}  // namespace zel
