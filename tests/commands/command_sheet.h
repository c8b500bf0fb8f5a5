#pragma once
// A worksheet for the command tests: cells, names, settings, recalculation
// and the SheetEdit the engines take, with entry as the user types it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include "base/restart.h"
#include "commands/graph_ranges.h"
#include "commands/sheet_edit.h"
#include "formula/formula_compile.h"
#include "formula/formula_decompile.h"
#include "formula/recalc.h"
#include "formula/typed_entry.h"
#include "sheet/number_stack.h"
#include "sheet/worksheet.h"
#include "support/raised.h"

namespace zel::testing {

// "B2" -> column 1, row 1; "IV2048" -> 255, 2047.
inline CellAddr cell_at(std::string_view text) {
    std::size_t i = 0;
    int col = 0;
    while (i < text.size() && text[i] >= 'A' && text[i] <= 'Z') col = col * 26 + (text[i++] - 'A' + 1);
    int row = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') row = row * 10 + (text[i++] - '0');
    return CellAddr{static_cast<std::uint16_t>(col - 1), static_cast<std::uint16_t>(row - 1)};
}

// "A1..C5" or "B2".
inline Range range_at(std::string_view text) {
    const std::size_t dots = text.find("..");
    const CellAddr a = cell_at(text.substr(0, dots));
    const CellAddr b = dots == std::string_view::npos ? a : cell_at(text.substr(dots + 2));
    return Range{a.col, a.row, b.col, b.row};
}

struct CommandSheet {
    explicit CommandSheet(std::uint32_t arena = 1u << 22) : sheet(arena) {
        graph_block_reset(sheet.settings.current_graph);
    }

    Worksheet sheet;
    NumberStack stack;
    Recalc recalc{sheet.cells, stack, sheet.settings};
    RangeNameList& names = sheet.range_names;
    CellAddr macro_cell{kUnset, 0};
    bool macro_running = false;
    SheetEdit edit{sheet, recalc, nullptr, [this]() -> CellAddr* { return macro_running ? &macro_cell : nullptr; }};

    CellStore& cells() { return sheet.cells; }

    // Types `text` into the cell as READY entry stores it: a number when the
    // whole text is one, a formula when it begins like a value, otherwise a
    // label.
    void enter(std::string_view cell, const std::string& text) {
        const EntryTarget entry{sheet.cells, stack, recalc, &names};
        if (!enter_cell(entry, cell_at(cell), text, sheet.settings.label_prefix).stored)
            throw std::runtime_error("does not compile: " + text);
    }

    // What the cell holds as the control panel would show it: a formula's
    // text (without range names), a label with its prefix, a number.
    std::string contents(std::string_view cell) const {
        const CellAddr a = cell_at(cell);
        const CellView v = sheet.cells.lookup(a);
        switch (v.kind()) {
        case CellKind::Label: return std::string(v.label());
        case CellKind::Integer: return std::to_string(v.integer());
        case CellKind::Number: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.15g", v.number());
            return buf;
        }
        case CellKind::Formula: return formula_decompile(v.formula(), a);
        default: return "";
        }
    }

    // The value after recalculation (formulas recalculated first).
    double value(std::string_view cell) {
        recalc.run();
        const CellView v = sheet.cells.lookup(cell_at(cell));
        switch (v.kind()) {
        case CellKind::Formula: return v.formula().value();
        case CellKind::Integer: return v.integer();
        case CellKind::Number: return v.number();
        default: return 0;
        }
    }
    bool is_err(std::string_view cell) {
        const double d = value(cell);
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        return bits == 0x7FF0000000000000ULL;
    }

    std::uint8_t format(std::string_view cell) const { return sheet.cells.format_at(cell_at(cell)); }
    CellKind kind(std::string_view cell) const { return sheet.cells.lookup(cell_at(cell)).kind(); }

    void name(const std::string& n, std::string_view range) {
        sheet.range_names.set_range(sheet.range_names.add(n), range_at(range));
    }
    Range named(const std::string& n) const { return sheet.range_names.find(n).value_or(Range{1, 1, 1, 1}); }
};

}  // namespace zel::testing
