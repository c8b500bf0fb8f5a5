#include "app/program.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/startup_screen.h"
#include "base/ascii.h"

namespace zel {

namespace {

// Driver files in the order they are loaded: keyboard, graphics, printer,
// display; only the graphics driver may be missing.
struct DriverStep {
    DriverKind kind;
    const char* file;
    bool required;
};
constexpr DriverStep kDriverSteps[] = {
    {DriverKind::Keyboard, "KB.DRV", true},
    {DriverKind::Graphics, "GD.DRV", false},
    {DriverKind::Printer, "PR.DRV", true},
    {DriverKind::Display, "TD.DRV", true},
};

}  // namespace

std::uint32_t arena_size_from(const Environment& env) {
    auto text = env("ZEL_MEMORY");
    if (!text || text->empty() || text->size() > 10) return kDefaultArenaBytes;
    std::uint64_t n = 0;
    for (char c : *text) {
        if (!is_ascii_digit(c)) return kDefaultArenaBytes;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    // Below a few kilobytes not even the first growth of the table fits;
    // above 2 GB the 32-bit accounting would not hold.
    if (n < 4096 || n > 0x7FFFFFFFu) return kDefaultArenaBytes;
    return static_cast<std::uint32_t>(n);
}

Program::Program(const Environment& env)
    : env_(env), disk_(env_), devices_(disk_.launch_host_directory()) {}

void Program::driver_failure() {
    std::fputs("Error loading driver", stdout);
    std::fflush(stdout);
    devices_.shutdown();
    // The driver failure is reported to the shell as a failure.
    std::exit(1);
}

void Program::load_drivers() {
    const std::string& dir = disk_.launch_host_directory();
    for (const DriverStep& step : kDriverSteps) {
        std::string name = find_entry_ignoring_case(dir, step.file, false);
        bool ok = !name.empty() && devices_.load(step.kind, join_host_path(dir, name));
        if (!ok && step.required) driver_failure();
    }
}

void Program::build_screen() {
    objects_ = std::make_unique<ProgramObjects>(*devices_.display(), *devices_.keyboard(), disk_,
                                                arena_size_from(env_), devices_.printer());
    ScreenWriter& screen = objects_->screen;
    screen.set_write_position(0, 0);
    screen.set_attribute(kAttrNormal);
    screen.clear_screen();
    objects_->interaction.hooks.quit_program = [this] { quit_program(); };
    objects_->graphs.set_driver(devices_.graphics());
}

void Program::open_help() {
    // ZEL.HLP in the launch directory; without it HELP does nothing.
    const std::string& dir = disk_.launch_host_directory();
    const std::string name = find_entry_ignoring_case(dir, "ZEL.HLP", false);
    if (!name.empty()) objects_->help.open(join_host_path(dir, name));
}

void Program::show_startup_screen() {
    // Nothing but the block is shown until the key; step 8 then brings every
    // part of the screen and every indicator back.
    objects_->screen.shown_mask() = 0;
    draw_startup_screen(objects_->screen);
    objects_->keys.discard_typeahead();
    objects_->keys.read_key();
    objects_->screen.clear_screen();
}

void Program::erase() { objects_->commands.erase_all(); }

void Program::read_settings_and_start() {
    if (!read_configuration(objects_->file, disk_, objects_->defaults)) {
        {
            SilentNotReady quiet(disk_);
            disk_.change_directory(field_text(objects_->defaults.startup_directory));
        }
        raise_error(Error::BadConfiguration);
    }
    erase();
    {
        SilentNotReady quiet(disk_);
        disk_.change_directory(field_text(objects_->defaults.startup_directory));
    }
    objects_->files.retrieve_startup_worksheet();
}

void Program::run() {
    load_drivers();
    build_screen();
    open_help();
    show_startup_screen();
    objects_->screen.shown_mask() = shown::kAll;
    objects_->screen.mark_for_redraw();
    erase();
    try {
        read_settings_and_start();
    } catch (const Restart& r) {
        pending_ = r;
    }
    main_loop();
}

void Program::after_restart(const Restart& r) {
    disk_.set_silent_not_ready(false);
    objects_->screen.cell_text_to_buffer(false);
    objects_->file.file_abandon();
    if (r.is_error()) objects_->errors.report(r.error);
}

void Program::main_loop() {
    for (;;) {
        try {
            if (pending_) {
                Restart r = *pending_;
                pending_.reset();
                after_restart(r);
            }
            objects_->main_loop_turn();
        } catch (const Restart& r) {
            pending_ = r;
        }
    }
}

void Program::quit_program() {
    try {
        disk_.return_to_launch_directory();
    } catch (const Restart&) {
        // The launch directory may be gone; the program ends all the same.
    }
    objects_->screen.clear_screen();
    objects_->screen.show();
    objects_->graphs.display_clear();
    devices_.shutdown();
    std::exit(0);
}

void program_main() {
    static Program program;
    program.run();
}

}  // namespace zel
