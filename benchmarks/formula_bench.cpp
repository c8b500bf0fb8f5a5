// Costs of the formula language: compiling and showing a long formula, and
// the recalculation of a dependency chain of 100,000 and of 500,000
// formulas, beside a plain loop of doubles doing the chain's arithmetic.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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
// the next, is the cell before it plus 1: a chain of N formulas (100,000:
// 49 columns; 500,000: 245). Laid row after row instead, each cell is the
// one to its left plus 1, and the first of a row the last of the row above
// (100,000: 391 rows of 256).
struct Chain {
    const int formulas;
    const bool by_row;
    CellStore cells{32u << 20};
    NumberStack stack;
    WorksheetSettings settings;
    Recalc recalc{cells, stack, settings};

    CellAddr cell(int i) const {
        if (by_row) return CellAddr{static_cast<std::uint16_t>(i % kColumns), static_cast<std::uint16_t>(i / kColumns)};
        return CellAddr{static_cast<std::uint16_t>(i / kRows), static_cast<std::uint16_t>(i % kRows)};
    }

    explicit Chain(int n, bool rows = false) : formulas(n), by_row(rows) {
        cells.store_integer(cell(0), 1);
        FormulaBuffer buf{};
        for (int i = 1; i <= formulas; ++i) {
            const std::string text = address_text(cell(i - 1)) + "+1";
            CompileResult r = formula_compile(text, cell(i), stack, buf);
            cells.store_formula(cell(i), buf.data(), static_cast<std::uint16_t>(r.length));
        }
        cells.recalc_flags().changed = true;
        recalc.run();
    }

    void repeat() {
        cells.recalc_flags().changed = true;
        recalc.run();
    }
};

Chain& chain() {
    static auto c = std::make_unique<Chain>(100000);
    return *c;
}

Chain& long_chain() {
    static auto c = std::make_unique<Chain>(500000);
    return *c;
}

Chain& row_chain() {
    static auto c = std::make_unique<Chain>(100000, true);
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
    for (auto _ : state) c.repeat();
}
BENCHMARK(BM_RecalcChainRepeat)
    ->Name("repeat recalculation, 100,000-formula chain")
    ->Unit(benchmark::kMillisecond);

// The machine's own pace over the same references: a table of doubles,
// one per cell, and for each formula in evaluation order the index of its
// cell and of the cell it refers to; each step is table[to] = table[from]
// + 1, as plain as a loop of doubles through a table can be.
struct PlainChain {
    std::vector<double> table;
    std::vector<std::uint32_t> to, from;

    // Column after column for a chain down the columns, row after row for
    // one along the rows: the table walked in the chain's own direction.
    static std::uint32_t slot(const Chain& c, CellAddr a) {
        return c.by_row ? static_cast<std::uint32_t>(a.row) * kColumns + a.col
                        : static_cast<std::uint32_t>(a.col) * kRows + a.row;
    }

    explicit PlainChain(Chain& c) : table(std::size_t{kColumns} * kRows, 0.0) {
        table[slot(c, c.cell(0))] = 1;
        int i = 1;
        for (const FormulaRecord f : c.recalc.evaluation_order()) {
            // The chain's one reference is the cell before it in the chain.
            to.push_back(slot(c, f.address()));
            from.push_back(slot(c, c.cell(i - 1)));
            if (f.address() != c.cell(i)) throw std::runtime_error("the chain is not evaluated in its own order");
            ++i;
        }
    }

    void run() {
        double* t = table.data();
        const std::size_t n = to.size();
        for (std::size_t i = 0; i < n; ++i) t[to[i]] = t[from[i]] + 1.0;
        benchmark::DoNotOptimize(t);
    }
};

// Both in each iteration, so that they meet the same load on the machine:
// the time reported is the recalculation's; the counters give both per
// formula and their ratio.
void recalc_against_plain(benchmark::State& state, Chain& c) {
    PlainChain plain(c);
    using Clock = std::chrono::steady_clock;
    Clock::duration plain_time{}, recalc_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        plain.run();
        const auto t1 = Clock::now();
        c.repeat();
        const auto t2 = Clock::now();
        plain_time += t1 - t0;
        recalc_time += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    const double n = static_cast<double>(state.iterations()) * c.formulas;
    const double plain_ns = std::chrono::duration<double, std::nano>(plain_time).count() / n;
    const double recalc_ns = std::chrono::duration<double, std::nano>(recalc_time).count() / n;
    state.counters["plain_ns"] = plain_ns;
    state.counters["recalc_ns"] = recalc_ns;
    state.counters["ratio"] = recalc_ns / plain_ns;
}

void BM_ChainAgainstPlain(benchmark::State& state) { recalc_against_plain(state, chain()); }
BENCHMARK(BM_ChainAgainstPlain)
    ->Name("repeat recalculation against a plain-double loop, 100,000-formula chain")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_LongChainAgainstPlain(benchmark::State& state) { recalc_against_plain(state, long_chain()); }
BENCHMARK(BM_LongChainAgainstPlain)
    ->Name("repeat recalculation against a plain-double loop, 500,000-formula chain")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_RowChainAgainstPlain(benchmark::State& state) { recalc_against_plain(state, row_chain()); }
BENCHMARK(BM_RowChainAgainstPlain)
    ->Name("repeat recalculation against a plain-double loop, 100,000-formula chain along the rows")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel
