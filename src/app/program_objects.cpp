#include "app/program_objects.h"

#include "base/restart.h"
#include "formula/typed_entry.h"
#include "sheet/display_format.h"
#include "ui/command_tree.h"
#include "ui/menu.h"
#include "ui/point_mode.h"
#include "ui/ready_entry.h"

namespace zel {

ProgramObjects::ProgramObjects(DisplayDriver& display, KeyboardDriver& keyboard, Disk& disk, std::uint32_t arena_bytes)
    : sheet(arena_bytes),
      file(disk),
      screen(display),
      keys(keyboard, screen),
      errors(screen, keys),
      ia(screen, keys, errors),
      recalc(sheet.cells, numbers, sheet.settings, screen.recalc_display()),
      view(screen, sheet, numbers),
      sc(ia, sheet, numbers, view, recalc),
      commands(sc, defaults, disk, file),
      files(ia, sheet, numbers, disk, file, defaults) {
    // The status line shows this recalculation's CALC and CIRC.
    screen.indicators().recalc = &recalc.state();

    bind_edit_hooks(sc);
    commands.register_all(ia.commands);
    files.hooks.erase_worksheet = [this] { commands.erase_all(); };
    files.hooks.range_prompt = [this](std::string_view prompt, Range& r) {
        return range_prompt(sc, prompt, r, RangeStart::AtPointer);
    };
    files.register_commands(ia.commands);
    sc.hooks.main_menu = [this] {
        screen.set_mode(Mode::Menu);
        menu_run(ia, command_tree().main);
        screen.clear_panel();
    };
    ia.commands.set(CommandId::RangeInput, [this](Interaction&) {
        range_input(sc);
        return MenuResult::Done;
    });
    // The value prompt: the answer compiled as a formula at A1 and evaluated.
    ia.hooks.evaluate = [this](std::string_view text) -> std::optional<double> {
        if (!evaluate_typed(sheet.cells, numbers, &sheet.range_names, CellAddr{0, 0}, text)) return std::nullopt;
        if (numbers.depth() != 1) raise_error(Error::FormulaComputation);
        return numbers.pop_double();
    };
    ia.hooks.format_general = [](double v) { return format_number(v, fmt::kGeneral, 0); };

    errors.close_open_file = [this] { file.file_abandon(); };
    errors.set_help_context = [this](int c) { ia.help_context = c; };
    keys.toggle_step = [this] { screen.indicators().step = !screen.indicators().step; };
}

void ProgramObjects::main_loop_turn() {
    recalc.after_command();
    view.redisplay();
    ready_entry(sc, true);
}

}  // namespace zel
