/*
 * Runs one turn of input at the current cell: the line editor collects text, and the turn then
 * ends as a command, a pointer move or a stored cell. The text, its cursor and its size last for
 * the whole turn, so a refused entry can be edited again. The functions after ready_entry serve
 * the line editor through hooks, which have to be bound before it can reach the worksheet.
 */
#include "ui/ready_entry.h"

#include "formula/typed_entry.h"
#include "screen/cell_description.h"
#include "sheet/display_format.h"
#include "ui/help_contexts.h"
#include "ui/keys.h"
#include "ui/line_edit.h"
#include "ui/point_mode.h"

namespace zel {

namespace {

bool is_ready_command_key(std::uint8_t k) {
    return k == '/' || k == key::Goto || k == key::Calc || k == key::Graph || k == key::Table || k == key::Query;
}

// Calling an empty std::function throws, so an unset hook is answered with a beep.
void run_hook(SheetContext& context, const std::function<void()>& hook) {
    if (hook)
        hook();
    else
        context.screen().beep();
}

void run_ready_command(SheetContext& context, std::uint8_t k) {
    switch (k) {
    case '/':
        context.interaction.help_context = kHelpMainMenu;
        run_hook(context, context.hooks.main_menu);
        break;
    case key::Goto: goto_prompt(context); break;
    case key::Calc:
        context.recalc.calc_key();
        context.screen().mark_for_redraw();
        break;
    case key::Graph: run_hook(context, context.hooks.graph_view); break;
    case key::Table: run_hook(context, context.hooks.table_repeat); break;
    case key::Query: run_hook(context, context.hooks.query_repeat); break;
    default: break;
    }
}

}  // namespace

EntryResult ready_entry(SheetContext& context, bool full) {
    ScreenWriter& screen = context.screen();
    screen.clear_lines(1, 2);
    std::string text;
    std::size_t cursor = 0;
    std::size_t size = kEntrySize;  // EDIT grows it to hold a long cell, and editing again keeps it
    std::uint8_t k = 0;
    for (;;) {
        screen.set_attribute(kAttrNormal);
        screen.set_write_position(0, 1);
        const LineEditResult edit = line_edit(context.interaction, text, cursor, size, true, full);
        if (!edit.accepted) return EntryResult{true, false, edit.last_key};
        k = edit.last_key;
        size = edit.size;
        // Commands are tried before the pointer move below and return at once, so one key cannot
        // do both.
        if (full && text.empty() && is_ready_command_key(k)) {
            run_ready_command(context, k);
            return EntryResult{false, true, k};
        }
        if (text.empty()) {
            if (full) move_pointer(context, k);
            return EntryResult{false, true, k};
        }
        const EntryOutcome stored = enter_cell(context.entry(), context.pointer(), text, context.settings().label_prefix);
        if (stored.stored) break;
        screen.beep();
        // The text is kept, so the next pass reopens it at the failing place: a fail_pos of 3 puts
        // the cursor on the fourth character.
        cursor = stored.fail_pos;
    }
    screen.mark_for_redraw();
    screen.clear_lines(1, 2);
    if (full && k != key::Enter) move_pointer(context, k);
    return EntryResult{false, false, k};
}

std::optional<std::string> edit_cell_text(SheetContext& context) {
    return cell_edit_text(context.cells(), context.pointer());
}

std::optional<std::string> calc_value_text(SheetContext& context, std::string_view value_text) {
    if (!evaluate_typed(context.cells(), context.stack, context.names(), context.pointer(), value_text)) return std::nullopt;
    // The value is read from the shared stack, so the reset has to wait until the text is made.
    std::string value = format_number(context.stack, fmt::kGeneral, 0);
    context.stack.reset();
    return value;
}

// The lambdas hold a reference to the context, which must outlive them and stay at the same
// address.
void bind_edit_hooks(SheetContext& context) {
    context.interaction.edit_hooks.cell_contents = [&context] { return edit_cell_text(context); };
    context.interaction.edit_hooks.calc = [&context](std::string_view text) { return calc_value_text(context, text); };
    context.interaction.edit_hooks.point = [&context](std::uint8_t first_key) { return point_in_formula(context, first_key); };
}

}  // namespace zel
