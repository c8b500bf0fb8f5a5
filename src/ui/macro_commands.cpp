/*
 * Runs the command whose letter follows the X a macro typed in a menu. The letter is looked up in
 * a table of handlers, which read their arguments through the ordinary prompts with an empty
 * prompt text. Some handlers then move the macro to another cell or stop it; others ask the user
 * something between begin_answer and end_answer and store the reply in a cell or jump by it.
 */
#include "ui/macro_commands.h"

#include <array>
#include <optional>
#include <string>

#include "base/ascii.h"
#include "base/restart.h"
#include "sheet/cell_store_number.h"
#include "ui/macro_menu.h"
#include "ui/menu.h"
#include "ui/point_mode.h"
#include "ui/prompts.h"

namespace zel {

namespace {

constexpr int kPromptLine = 1;
constexpr std::size_t kMessageSize = 40;  // 39 characters
constexpr std::size_t kAnswerSize = 241;  // 240 characters

// A location typed by the macro after an empty prompt; nothing after Esc.
std::optional<CellAddr> read_location(MacroRunner& runner) {
    SheetContext& context = runner.context();
    context.screen().set_write_position(0, kPromptLine);
    // The prompt starts from the pointer's cell, and of the range it gives back just the first
    // corner counts.
    Range r = Range::cell(context.pointer());
    if (!range_prompt(context, "", r, RangeStart::Free)) return std::nullopt;
    return CellAddr{r.c1, r.r1};
}

std::optional<std::string> read_message(MacroRunner& runner) {
    ScreenWriter& screen = runner.context().screen();
    screen.set_attribute(kAttrNormal);
    screen.set_write_position(0, kPromptLine);
    std::string message;
    if (!prompt_text(runner.context().interaction, "", message, kMessageSize, false)) return std::nullopt;
    return message;
}

// After the user's answer: Esc, or a Ctrl-Break pending, abandons the macro.
void abandon_unless(MacroRunner& runner, bool answered) {
    // A break is tested apart from the answer, so that one still pending abandons the macro even
    // if the prompt was accepted. The input commands store right after this call, so the
    // abandoning path must not return to them.
    if (answered && !runner.context().interaction.keys.break_pending()) return;
    runner.stop();
    restart_ready();
}

void go(MacroRunner& r) {
    if (auto at = read_location(r)) r.go_to(*at);
}

void call(MacroRunner& r) {
    if (auto at = read_location(r)) r.call(*at);
}

void give_back(MacroRunner& r) { r.return_from_call(); }

void quit(MacroRunner& r) { r.stop(); }

void branch_if(MacroRunner& r) {
    double value = 0;
    if (!prompt_value(r.context().interaction, "", value, 0, kPromptLine, false, false)) return;
    // Zero skips the rest of the row; another value lets the macro go on with the keys after the
    // command.
    if (value == 0) r.next_row();
}

// The store of an /XL or /XN answer: the screen redrawn, the worksheet changed.
void stored(SheetContext& context) {
    context.recalc.mark_changed();
    context.screen().mark_for_redraw();
    context.view.redisplay();
}

// Message and location are read before begin_answer and the user's reply after it. Esc at either
// of the first two drops the command with nothing stored.
void label_input(MacroRunner& r) {
    const auto message = read_message(r);
    if (!message) return;
    const auto at = read_location(r);
    if (!at) return;
    SheetContext& context = r.context();
    r.begin_answer();
    context.screen().set_write_position(0, kPromptLine);
    std::string answer;
    const bool answered = prompt_text(context.interaction, *message, answer, kAnswerSize, false);
    abandon_unless(r, answered);
    // The apostrophe makes the reply a label whatever was typed: 123 is stored as '123, and an
    // empty reply as the prefix alone.
    context.cells().store_label(*at, "'" + answer);
    stored(context);
    r.end_answer();
}

void number_input(MacroRunner& r) {
    const auto message = read_message(r);
    if (!message) return;
    const auto at = read_location(r);
    if (!at) return;
    SheetContext& context = r.context();
    r.begin_answer();
    double value = 0;
    const bool answered = prompt_value(context.interaction, *message, value, 0, kPromptLine, false, true);
    abandon_unless(r, answered);
    // Emptied first, so that the reply is the one value on the stack when cell_store_number runs.
    context.stack.reset();
    context.stack.push_double(value);
    cell_store_number(context.cells(), context.stack, *at);
    stored(context);
    r.end_answer();
}

void user_menu(MacroRunner& r) {
    const auto at = read_location(r);
    if (!at) return;
    SheetContext& context = r.context();
    // Checked before the menu's cells are read, as the typed location may lie outside the
    // worksheet.
    if (at->col >= kColumns || at->row >= kRows) raise_error(Error::IllegalMenu);
    const std::vector<MacroMenuItem> items =
        macro_menu_items(context.cells(), *at, context.window().global_format, context.screen().width());
    std::optional<std::size_t> chosen;
    Menu menu;
    menu.title = "/XM";
    menu.help_context = kNoHelpContext;
    for (std::size_t i = 0; i < items.size(); ++i) {
        MenuItem item;
        item.name = items[i].name;
        item.description = items[i].description;
        // The action notes the choice and nothing more; the jump waits until the menu is closed.
        // Holding chosen by reference works because menu_run is called while this function is
        // still active.
        item.action = [&chosen, i](Interaction&) {
            chosen = i;
            return MenuResult::Done;
        };
        menu.items.push_back(std::move(item));
    }
    r.begin_answer();
    menu_run(context.interaction, menu);
    // end_answer stands first in the test so that it is called even when the menu was left without
    // a choice.
    if (!r.end_answer() || !chosen) return;
    // A choice continues two rows below the menu's cell, in the column of the item: for a menu at
    // column 3, row 10, the third item goes to column 5, row 12. Without such a row the macro
    // stops.
    if (at->row + 2 >= kRows) {
        r.stop();
        return;
    }
    r.go_to(CellAddr{static_cast<std::uint16_t>(at->col + *chosen), static_cast<std::uint16_t>(at->row + 2)});
}

struct XCommand {
    char letter;
    void (*run)(MacroRunner&);
};

constexpr std::array<XCommand, 8> kXCommands = {{
    {'G', go},
    {'C', call},
    {'R', give_back},
    {'Q', quit},
    {'I', branch_if},
    {'L', label_input},
    {'N', number_input},
    {'M', user_menu},
}};

}  // namespace

MenuResult macro_x_command(MacroRunner& runner) {
    // Read through get_key, which gives a running macro's next key; raising it to upper case lets
    // g and G both match.
    const int letter = ascii_upper(static_cast<int>(runner.context().interaction.keys.get_key()));
    for (const XCommand& x : kXCommands) {
        if (x.letter == letter) {
            x.run(runner);
            return MenuResult::Done;
        }
    }
    raise_error(Error::IllegalMacroCommand);
}

}  // namespace zel
