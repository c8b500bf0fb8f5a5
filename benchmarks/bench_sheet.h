#pragma once
// The worksheet the engines' benchmarks work on: a worksheet of 32 MB with
// its number stack, recalculation and edit bundle, and formulas stored from
// their text.
#include <stdexcept>
#include <string>

#include "commands/graph_ranges.h"
#include "commands/sheet_edit.h"
#include "formula/formula_compile.h"
#include "formula/recalc.h"
#include "sheet/number_stack.h"
#include "sheet/worksheet.h"

namespace zel::bench {

inline CellAddr cell(int c, int r) { return CellAddr{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)}; }

struct Sheet {
    Worksheet sheet{33554432};
    NumberStack stack;
    Recalc recalc{sheet.cells, stack, sheet.settings};
    SheetEdit edit{sheet, recalc, nullptr, {}};

    Sheet() { graph_block_reset(sheet.settings.current_graph); }

    void formula(CellAddr at, const std::string& text) {
        FormulaBuffer buf{};
        const CompileResult r = formula_compile(text, at, stack, buf, &sheet.range_names);
        if (!r.ok) throw std::runtime_error("does not compile: " + text);
        sheet.cells.store_formula(at, buf.data(), static_cast<std::uint16_t>(r.length));
    }
};

}  // namespace zel::bench
