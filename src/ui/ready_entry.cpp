#include "ui/ready_entry.h"

#include "formula/formula_compile.h"
#include "formula/formula_eval.h"
#include "screen/cell_description.h"
#include "sheet/cell_store_number.h"
#include "sheet/display_format.h"
#include "sheet/number_parse.h"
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
        sc.ia.help_context = kMainMenuHelpContext;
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

// Whether the whole text is a number (the parse leaves it on the stack).
bool whole_number(SheetContext& sc, const std::string& text) {
    if (text.empty() || text[0] == ' ') return false;
    const auto used = num_parse(text, sc.stack);
    if (used && *used == text.size()) return true;
    sc.stack.reset();
    return false;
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
        const CellAddr at = sc.pointer();
        if (whole_number(sc, text)) {
            cell_store_number(sc.cells(), sc.stack, at);
            break;
        }
        if (is_value_start(text[0])) {
            const std::size_t skip = text[0] == '+' ? 1 : 0;
            FormulaBuffer code;
            const CompileResult c =
                formula_compile(std::string_view(text).substr(skip), at, sc.stack, code, sc.names());
            if (!c.ok) {
                screen.beep();
                cursor = std::min(text.size(), c.fail_pos + skip);
                continue;
            }
            const FormulaRecord f = sc.cells().store_formula(at, code.data(), static_cast<std::uint16_t>(c.length));
            sc.recalc.formula_stored(f);
            break;
        }
        if (!is_label_prefix(text[0])) text.insert(text.begin(), sc.settings().label_prefix);
        sc.cells().store_label(at, text);
        break;
    }
    sc.recalc.mark_changed();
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
    const CellAddr at = sc.pointer();
    FormulaBuffer code;
    const CompileResult c = formula_compile(value_text, at, sc.stack, code, sc.names());
    if (!c.ok) return std::nullopt;
    sc.stack.reset();
    formula_eval(sc.stack, sc.cells(), code.data(), c.length, at);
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
