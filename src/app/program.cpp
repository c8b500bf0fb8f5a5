#include "app/program.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/startup_screen.h"
#include "base/ascii.h"
#include "ui/command_tree.h"
#include "ui/menu.h"
#include "ui/point_mode.h"
#include "ui/ready_entry.h"
#include "formula/formula_compile.h"
#include "formula/formula_eval.h"
#include "sheet/display_format.h"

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
    : env_(env),
      disk_(env_),
      devices_(disk_.launch_host_directory()),
      sheet_(arena_size_from(env_)),
      file_(disk_) {}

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
    screen_ = std::make_unique<ScreenWriter>(*devices_.display());
    screen_->set_write_position(0, 0);
    screen_->set_attribute(kAttrNormal);
    screen_->clear_screen();
    keys_ = std::make_unique<Keys>(*devices_.keyboard(), *screen_);
    errors_ = std::make_unique<ErrorReport>(*screen_, *keys_);
    ia_ = std::make_unique<Interaction>(*screen_, *keys_, *errors_);
    recalc_ = std::make_unique<Recalc>(sheet_.cells, numbers_, sheet_.settings, screen_->recalc_display());

    view_ = std::make_unique<Redisplay>(*screen_, sheet_.cells, sheet_.settings, numbers_);
    view_->set_range_names(&sheet_.range_names);
    sc_ = std::make_unique<SheetContext>(*ia_, sheet_.cells, sheet_.settings, numbers_, *view_, *recalc_);
    bind_edit_hooks(*sc_);
    commands_ = std::make_unique<WorksheetCommands>(*sc_, sheet_, defaults_, disk_, file_);
    commands_->register_all(ia_->commands);
    files_ = std::make_unique<FileCommands>(*ia_, sheet_, numbers_, disk_, file_, defaults_);
    files_->hooks.erase_worksheet = [this] { erase(); };
    files_->hooks.range_prompt = [this](std::string_view prompt, Range& r) {
        return range_prompt(*sc_, prompt, r, RangeStart::AtPointer);
    };
    files_->register_commands(ia_->commands);
    sc_->hooks.main_menu = [this] {
        screen_->set_mode(Mode::Menu);
        menu_run(*ia_, command_tree().main);
        screen_->clear_panel();
    };
    ia_->commands.set(CommandId::RangeInput, [this](Interaction&) {
        range_input(*sc_);
        return MenuResult::Done;
    });
    ia_->hooks.evaluate = [this](std::string_view text) { return evaluate_text(text); };
    ia_->hooks.format_general = [](double v) { return format_number(v, fmt::kGeneral, 0); };

    errors_->close_open_file = [this] { file_.file_abandon(); };
    errors_->set_help_context = [this](int c) { ia_->help_context = c; };
    keys_->toggle_step = [this] { screen_->indicators().step = !screen_->indicators().step; };
    ia_->hooks.quit_program = [this] { quit_program(); };
}

void Program::show_startup_screen() {
    // Nothing but the block is shown until the key; step 8 then brings every
    // part of the screen and every indicator back.
    screen_->shown_mask() = 0;
    draw_startup_screen(*screen_);
    keys_->discard_typeahead();
    keys_->read_key();
    screen_->clear_screen();
}

void Program::erase() { commands_->erase_all(); }

void Program::read_settings_and_start() {
    if (!read_configuration(file_, disk_, defaults_)) {
        {
            SilentNotReady quiet(disk_);
            disk_.change_directory(field_text(defaults_.startup_directory));
        }
        raise_error(Error::BadConfiguration);
    }
    erase();
    {
        SilentNotReady quiet(disk_);
        disk_.change_directory(field_text(defaults_.startup_directory));
    }
    files_->retrieve_startup_worksheet();
}

void Program::run() {
    load_drivers();
    build_screen();
    show_startup_screen();
    screen_->shown_mask() = shown::kAll;
    screen_->mark_for_redraw();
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
    screen_->cell_text_to_buffer(false);
    file_.file_abandon();
    if (r.is_error()) errors_->report(r.error);
}

void Program::main_loop() {
    for (;;) {
        try {
            if (pending_) {
                Restart r = *pending_;
                pending_.reset();
                after_restart(r);
            }
            recalc_->after_command();
            view_->redisplay();
            ready_entry(*sc_, true);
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
    screen_->clear_screen();
    screen_->show();
    devices_.shutdown();
    std::exit(0);
}

std::optional<double> Program::evaluate_text(std::string_view text) {
    FormulaBuffer code;
    CompileResult c = formula_compile(text, CellAddr{0, 0}, numbers_, code, &sheet_.range_names);
    if (!c.ok) return std::nullopt;
    numbers_.reset();
    formula_eval(numbers_, sheet_.cells, code.data(), c.length, CellAddr{0, 0});
    if (numbers_.depth() != 1) raise_error(Error::FormulaComputation);
    return numbers_.pop_double();
}

void program_main() {
    static Program program;
    program.run();
}

}  // namespace zel
