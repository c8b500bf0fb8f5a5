// Costs of the formula language: compiling and showing a long formula, and
// the recalculation of a 100,000-formula dependency chain.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "formula/formula_compile.h"
#include "formula/formula_decompile.h"
#include "formula/recalc.h"
#include "sheet/cell_store.h"
#include "sheet/number_stack.h"
#include "sheet/worksheet_settings.h"

namespace zel {
namespace {

// 200 characters of the usual mixture: references, ranges, constants,
// functions, comparisons and parentheses.
const std::string kFormula =
    "@SUM(A1..B20)+(C3*2.5-D4/7)^2+@IF(E5>=3#AND#F6<>0,G7,-H8)+@AVG(A1..A9,B2,3.25)*$C$10-"
    "@ROUND(D11/12,2)+@MAX(E1..E50)-(F12+G13)*(H14-I15)/@ABS(J16-100)+@CHOOSE(2,K1,K2,K3)+L1^0.5+@MIN(M1..M9)*N2-3.75+O1";

void BM_Compile200(benchmark::State& state) {
    NumberStack stack;
    FormulaBuffer buf{};
    for (auto _ : state) {
        CompileResult r = formula_compile(kFormula, CellAddr{5, 30}, stack, buf);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(std::to_string(kFormula.size()) + " characters");
}
BENCHMARK(BM_Compile200)->Name("compile 200-character formula");

void BM_Decompile200(benchmark::State& state) {
    NumberStack stack;
    FormulaBuffer buf{};
    CompileResult r = formula_compile(kFormula, CellAddr{5, 30}, stack, buf);
    for (auto _ : state) {
        std::string s = formula_decompile(buf.data(), r.length, CellAddr{5, 30});
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_Decompile200)->Name("decompile 200-character formula");

// A1 holds 1; every following cell, down each column and on at the top of
// the next, is the cell before it plus 1: 100,000 formulas in one chain.
struct Chain {
    static constexpr int kFormulas = 100000;
    CellStore cells{32u << 20};
    NumberStack stack;
    WorksheetSettings settings;
    Recalc recalc{cells, stack, settings};

    static CellAddr cell(int i) {
        return CellAddr{static_cast<std::uint16_t>(i / kRows), static_cast<std::uint16_t>(i % kRows)};
    }

    Chain() {
        cells.store_integer(cell(0), 1);
        FormulaBuffer buf{};
        for (int i = 1; i <= kFormulas; ++i) {
            const std::string text = address_text(cell(i - 1)) + "+1";
            CompileResult r = formula_compile(text, cell(i), stack, buf);
            cells.store_formula(cell(i), buf.data(), static_cast<std::uint16_t>(r.length));
        }
        cells.recalc_flags().changed = true;
        recalc.run();
    }
};

Chain& chain() {
    static auto c = std::make_unique<Chain>();
    return *c;
}

void BM_OrderChain(benchmark::State& state) {
    Chain& c = chain();
    for (auto _ : state) c.recalc.order();
}
BENCHMARK(BM_OrderChain)->Name("ordering pass, 100,000-formula chain")->Unit(benchmark::kMillisecond);

void BM_RecalcChainOrdered(benchmark::State& state) {
    Chain& c = chain();
    for (auto _ : state) {
        c.cells.recalc_flags().order_stale = true;
        c.cells.recalc_flags().changed = true;
        c.recalc.run();
    }
}
BENCHMARK(BM_RecalcChainOrdered)
    ->Name("recalculation with ordering, 100,000-formula chain")
    ->Unit(benchmark::kMillisecond);

void BM_RecalcChainRepeat(benchmark::State& state) {
    Chain& c = chain();
    for (auto _ : state) {
        c.cells.recalc_flags().changed = true;
        c.recalc.run();
    }
}
BENCHMARK(BM_RecalcChainRepeat)
    ->Name("repeat recalculation, 100,000-formula chain")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel
