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

void run_hook(SheetContext& sc, const std::function<void()>& hook) {
    if (hook)
        hook();
    else
        sc.screen().beep();
}

void run_ready_command(SheetContext& sc, std::uint8_t k) {
    switch (k) {
    case '/':
        sc.ia.help_context = kHelpMainMenu;
        run_hook(sc, sc.hooks.main_menu);
        break;
    case key::Goto: goto_prompt(sc); break;
    case key::Calc:
        sc.recalc.calc_key();
        sc.screen().mark_for_redraw();
        break;
    case key::Graph: run_hook(sc, sc.hooks.graph_view); break;
    case key::Table: run_hook(sc, sc.hooks.table_repeat); break;
    case key::Query: run_hook(sc, sc.hooks.query_repeat); break;
    default: break;
    }
}

}  // namespace

EntryResult ready_entry(SheetContext& sc, bool full) {
    ScreenWriter& screen = sc.screen();
    screen.clear_lines(1, 2);
    std::string text;
    std::size_t cursor = 0;
    std::uint8_t k = 0;
    for (;;) {
        screen.set_attribute(kAttrNormal);
        screen.set_write_position(0, 1);
        const LineEditResult edit = line_edit(sc.ia, text, cursor, kEntrySize, true, full);
        if (!edit.accepted) return EntryResult{true, false, edit.last_key};
        k = edit.last_key;
        if (full && text.empty() && is_ready_command_key(k)) {
            run_ready_command(sc, k);
            return EntryResult{false, true, k};
        }
        if (text.empty()) {
            if (full) move_pointer(sc, k);
            return EntryResult{false, true, k};
        }
        const EntryOutcome stored = enter_cell(sc.entry(), sc.pointer(), text, sc.settings().label_prefix);
        if (stored.stored) break;
        screen.beep();
        cursor = stored.fail_pos;
    }
    screen.mark_for_redraw();
    screen.clear_lines(1, 2);
    if (full && k != key::Enter) move_pointer(sc, k);
    return EntryResult{false, false, k};
}

std::string edit_cell_text(SheetContext& sc) {
    std::string s = cell_contents_text(sc.cells(), sc.pointer(), nullptr);
    if (s.size() > kEntryMaxText) s.resize(kEntryMaxText);
    return s;
}

std::optional<std::string> calc_value_text(SheetContext& sc, std::string_view value_text) {
    if (!evaluate_typed(sc.cells(), sc.stack, sc.names(), sc.pointer(), value_text)) return std::nullopt;
    std::string value = format_number(sc.stack, fmt::kGeneral, 0);
    sc.stack.reset();
    return value;
}

void bind_edit_hooks(SheetContext& sc) {
    sc.ia.edit_hooks.cell_contents = [&sc] { return edit_cell_text(sc); };
    sc.ia.edit_hooks.calc = [&sc](std::string_view text) { return calc_value_text(sc, text); };
    sc.ia.edit_hooks.point = [&sc](std::uint8_t first_key) { return point_in_formula(sc, first_key); };
}

}  // namespace zel
