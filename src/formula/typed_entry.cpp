#include "formula/typed_entry.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "formula/formula_compile.h"
#include "formula/formula_eval.h"
#include "formula/recalc.h"
#include "sheet/cell_store.h"
#include "sheet/cell_store_number.h"
#include "sheet/number_parse.h"
#include "sheet/number_stack.h"

namespace zel {

namespace {

// Whether the whole text is a number (the parse leaves it on the stack).
bool whole_number(NumberStack& stack, std::string_view text) {
    if (text.empty() || text[0] == ' ') return false;
    const auto used = num_parse(text, stack);
    if (used && *used == text.size()) return true;
    stack.reset();
    return false;
}

// The formula path of an entry; false with the position where compiling
// stopped when it does not compile.
EntryOutcome store_formula(const EntryTarget& e, CellAddr at, std::string_view text) {
    const std::size_t skip = !text.empty() && text[0] == '+' ? 1 : 0;
    FormulaBuffer code;
    const CompileResult c = formula_compile(text.substr(skip), at, e.stack, code, e.names);
    if (!c.ok) return EntryOutcome{false, std::min(text.size(), c.fail_pos + skip)};
    const FormulaRecord f = e.cells.store_formula(at, code.data(), static_cast<std::uint16_t>(c.length));
    e.recalc.formula_stored(f);
    return EntryOutcome{};
}

}  // namespace

bool is_value_start(char c) {
    return (c >= '0' && c <= '9') || (c != '\0' && std::strchr("+-@($#.", c) != nullptr);
}

EntryOutcome enter_cell(const EntryTarget& e, CellAddr at, std::string_view text, char label_prefix) {
    if (whole_number(e.stack, text)) {
        cell_store_number(e.cells, e.stack, at);
    } else if (!text.empty() && is_value_start(text[0])) {
        const EntryOutcome r = store_formula(e, at, text);
        if (!r.stored) return r;
    } else {
        // A label longer than a cell keeps is not stored (only a text grown
        // past the entry line's 240 characters by EDIT can be one).
        const bool prefixed = !text.empty() && is_label_prefix(text[0]);
        const std::size_t room = prefixed ? kLabelMaxLength : kLabelMaxLength - 1;
        if (text.size() > room) return EntryOutcome{false, room};
        if (prefixed) {
            e.cells.store_label(at, text);
        } else {
            std::string label(1, label_prefix);
            label += text;
            e.cells.store_label(at, label);
        }
    }
    e.recalc.mark_changed();
    return EntryOutcome{};
}

EntryOutcome enter_value(const EntryTarget& e, CellAddr at, std::string_view text) {
    if (whole_number(e.stack, text)) {
        cell_store_number(e.cells, e.stack, at);
    } else {
        const EntryOutcome r = store_formula(e, at, text);
        if (!r.stored) return r;
    }
    e.recalc.mark_changed();
    return EntryOutcome{};
}

bool evaluate_typed(CellStore& cells, NumberStack& stack, const RangeNames* names, CellAddr at,
                    std::string_view text) {
    FormulaBuffer code;
    const CompileResult c = formula_compile(text, at, stack, code, names);
    if (!c.ok) return false;
    stack.reset();
    formula_eval(stack, cells, code.data(), c.length, at);
    return true;
}

}  // namespace zel
