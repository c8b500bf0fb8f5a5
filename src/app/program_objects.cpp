#include "app/program_objects.h"

#include "base/restart.h"
#include "formula/typed_entry.h"
#include "sheet/display_format.h"
#include "ui/command_tree.h"
#include "ui/menu.h"
#include "ui/point_mode.h"
#include "ui/ready_entry.h"

namespace zel {

ProgramObjects::ProgramObjects(DisplayDriver& display, KeyboardDriver& keyboard, Disk& disk, std::uint32_t arena_bytes,
                               PrinterDriver* printer)
    : sheet(arena_bytes),
      file(disk),
      screen(display),
      keys(keyboard, screen),
      errors(screen, keys),
      interaction(screen, keys, errors),
      recalc(sheet.cells, numbers, sheet.settings, screen.recalc_display()),
      view(screen, sheet, numbers),
      context(interaction, sheet, numbers, view, recalc),
      macros(context),
      commands(context, defaults, disk, file),
      files(interaction, sheet, numbers, disk, file, defaults),
      data(context, commands),
      printing(context, defaults, disk, file, printer),
      graphs(context, keyboard, disk, file),
      help(screen, keys) {
    // The status line shows this recalculation's CALC and CIRC.
    screen.indicators().recalc = &recalc.state();

    bind_edit_hooks(context);
    commands.register_all(interaction.commands);
    files.hooks.erase_worksheet = [this] { commands.erase_all(); };
    files.hooks.range_prompt = [this](std::string_view prompt, Range& r) {
        return range_prompt(context, prompt, r, RangeStart::AtPointer);
    };
    files.register_commands(interaction.commands);
    data.register_commands(interaction.commands);
    printing.register_commands(interaction.commands);
    graphs.register_commands(interaction.commands);
    commands.hooks.graph_display_clear = [this] { graphs.display_clear(); };
    context.hooks.main_menu = [this] {
        screen.set_mode(Mode::Menu);
        menu_run(interaction, command_tree().main);
        screen.clear_panel();
    };
    interaction.commands.set(CommandId::RangeInput, [this](Interaction&) {
        range_input(context);
        return MenuResult::Done;
    });
    // The value prompt: the answer compiled as a formula at A1 and evaluated.
    interaction.hooks.evaluate = [this](std::string_view text) -> std::optional<double> {
        if (!evaluate_typed(sheet.cells, numbers, &sheet.range_names, CellAddr{0, 0}, text)) return std::nullopt;
        if (numbers.depth() != 1) raise_error(Error::FormulaComputation);
        return numbers.pop_double();
    };
    interaction.hooks.format_general = [](double v) { return format_number(v, fmt::kGeneral, 0); };

    errors.close_open_file = [this] { file.file_abandon(); };
    errors.set_help_context = [this](int c) { interaction.help_context = c; };
    keys.screen_resized = [this] { view.follow_screen_size(); };

    // Keyboard macros: the keys, menus and errors reach them; the commands
    // stop them, adjust their cell and start \0 after a retrieve.
    macros.bind();
    commands.hooks.macro_cell = [this] { return macros.current_cell(); };
    commands.hooks.stop_macro = [this] { macros.stop(); };
    files.hooks.stop_macro = [this] { macros.stop(); };
    files.hooks.start_macro = [this](char letter) { macros.start(letter); };

    // The HELP key shows the screen of the help context set now.
    keys.show_help = [this] { help.show(interaction.help_context); };
    help.redraw_windows = [this] { view.redisplay(); };
}

void ProgramObjects::main_loop_turn() {
    try {
        recalc.after_command();
        view.redisplay();
        ready_entry(context, true);
    } catch (const Restart&) {
        // Every restart to READY ends the running macro.
        macros.stop();
        throw;
    }
}

}  // namespace zel
