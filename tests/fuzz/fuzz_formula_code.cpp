// Arbitrary formula code (as a damaged worksheet file could hold it)
// through the decompiler, the ordering pass and the evaluator; or, when the
// first byte is odd, arbitrary text through the compiler, then its code
// back through the decompiler and the compiler again.
//
// Input: a mode byte, the formula's column and row (one byte each; the row
// is taken modulo 64), then the code or the text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "base/restart.h"
#include "formula/formula_compile.h"
#include "formula/formula_decompile.h"
#include "formula/formula_eval.h"
#include "formula/opcode_table.h"
#include "sheet/range_names.h"
#include "formula/recalc.h"
#include "sheet/cell_store.h"
#include "sheet/number_stack.h"
#include "sheet/worksheet_settings.h"

namespace {

using namespace zel;

class Names final : public RangeNames {
public:
    std::optional<Range> find(std::string_view name) const override {
        if (name == "SALES" || name == "sales") return Range{2, 2, 2, 8};
        if (name == "ONE") return Range{1, 1, 1, 1};
        if (name == "GONE") return Range{kUnset, 0, kUnset, 0};
        return std::nullopt;
    }
    std::optional<std::string> name_for(const Range& r) const override {
        if (r == Range{2, 2, 2, 8}) return "SALES";
        if (r == Range{1, 1, 1, 1}) return "ONE";
        return std::nullopt;
    }
};

struct World {
    CellStore cells{1u << 20};
    NumberStack stack;
    WorksheetSettings settings;
    Recalc recalc{cells, stack, settings};
    Names names;

    void fill() {
        cells.reset();
        cells.store_integer({0, 0}, 3);
        cells.store_double({1, 1}, 2.5);
        cells.store_label({0, 1}, "'x");
        // Formulas around the fuzzed one, so that the ordering pass has
        // neighbours to move: +A1+1 in B1 and @SUM(A1..D8) in D9.
        const std::uint8_t b1[] = {op::Cell, 0xFF, 0xBF, 0, 0x80, op::Integer, 1, 0, op::Add, op::End};
        cells.store_formula({1, 0}, b1, sizeof b1);
        const std::uint8_t d9[] = {op::Range, 0, 0, 0, 0, 3, 0, 7, 0, op::Sum, 1, op::End};
        cells.store_formula({3, 8}, d9, sizeof d9);
    }
};

World& world() {
    static World w;
    return w;
}

void run_code(World& w, const std::uint8_t* code, std::size_t len, CellAddr cell) {
    (void)formula_decompile(code, len, cell, nullptr);
    (void)formula_decompile(code, len, cell, &w.names);
    (void)formula_text_field(code, len, cell, &w.names, 9);

    w.stack.reset();
    try {
        formula_eval(w.stack, w.cells, code, len, cell);
    } catch (const Restart&) {
    }

    w.fill();
    if (len == 0 || len > kMaxCodeLength) return;
    w.cells.store_formula(cell, code, static_cast<std::uint16_t>(len));
    for (RecalcOrder order : {RecalcOrder::Natural, RecalcOrder::Columnwise}) {
        w.settings.recalc_order = order;
        w.settings.iteration_count = 2;
        w.cells.recalc_flags().order_stale = true;
        try {
            w.recalc.calc_key();
        } catch (const Restart&) {
        }
    }
}

void run_text(World& w, const std::uint8_t* data, std::size_t len, CellAddr cell) {
    const std::string text(reinterpret_cast<const char*>(data), len);
    FormulaBuffer buf{};
    try {
        CompileResult r = formula_compile(text, cell, w.stack, buf, &w.names);
        if (!r.ok) return;
        const std::string shown = formula_decompile(buf.data(), r.length, cell, nullptr);
        FormulaBuffer again{};
        (void)formula_compile(shown, cell, w.stack, again, &w.names);
        run_code(w, buf.data(), r.length, cell);
    } catch (const Restart&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    World& w = world();
    const CellAddr cell{data[1], static_cast<std::uint16_t>(data[2] % 64)};
    if (data[0] & 1)
        run_text(w, data + 3, size - 3, cell);
    else
        run_code(w, data + 3, size - 3, cell);
    return 0;
}
