// Costs of the functions: the transcendental approximations one by one, and
// worksheets recalculated whole: a 2,000-row table of row sums with a grand
// total, 10,000 cells mixing @ROUND, @IF, @VLOOKUP and @SIN, and one @SUM
// over 500,000 cells.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <string>

#include "formula/formula_compile.h"
#include "formula/functions_math.h"
#include "formula/functions_trig.h"
#include "formula/recalc.h"
#include "sheet/cell_store.h"
#include "sheet/number_stack.h"
#include "sheet/worksheet_settings.h"

namespace zel {
namespace {

// --- one function at a time -------------------------------------------------

std::array<WorkingValue, 256> arguments(double lo, double hi) {
    std::array<WorkingValue, 256> v{};
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> d(lo, hi);
    for (auto& x : v) x = WorkingValue::from_double(d(rng));
    return v;
}

template <WorkingValue (*F)(const WorkingValue&)>
void BM_Function(benchmark::State& state) {
    const auto v = arguments(0.001, 700.0);
    std::size_t i = 0;
    for (auto _ : state) {
        WorkingValue r = F(v[i++ & 255]);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK_TEMPLATE(BM_Function, functions::ln)->Name("@LN");
BENCHMARK_TEMPLATE(BM_Function, functions::exp)->Name("@EXP");
BENCHMARK_TEMPLATE(BM_Function, functions::sqrt)->Name("@SQRT");
BENCHMARK_TEMPLATE(BM_Function, functions::sin)->Name("@SIN");
BENCHMARK_TEMPLATE(BM_Function, functions::atan)->Name("@ATAN");

// --- whole worksheets ---------------------------------------------------------

struct Sheet {
    CellStore cells{32u << 20};
    NumberStack stack;
    WorksheetSettings settings;
    Recalc recalc{cells, stack, settings};

    void formula(CellAddr at, const std::string& text) {
        FormulaBuffer buf{};
        const CompileResult r = formula_compile(text, at, stack, buf);
        if (!r.ok) throw std::runtime_error("does not compile: " + text);
        cells.store_formula(at, buf.data(), static_cast<std::uint16_t>(r.length));
    }

    void recalculate() {
        cells.recalc_flags().changed = true;
        recalc.run();
    }
};

CellAddr cell(int col, int row) { return {static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)}; }

// A1..J2000 hold numbers; K1..K2000 hold @SUM(A1..J1) and so on; K2001
// holds @SUM(K1..K2000).
std::unique_ptr<Sheet> row_sums() {
    auto s = std::make_unique<Sheet>();
    constexpr int kRowCount = 2000;
    for (int r = 0; r < kRowCount; ++r) {
        for (int c = 0; c < 10; ++c) s->cells.store_double(cell(c, r), (r * 10 + c) * 0.25);
        const std::string row = std::to_string(r + 1);
        s->formula(cell(10, r), "@SUM(A" + row + "..J" + row + ")");
    }
    s->formula(cell(10, kRowCount), "@SUM(K1..K2000)");
    s->recalculate();
    return s;
}

void BM_RowSums(benchmark::State& state) {
    auto s = row_sums();
    for (auto _ : state) s->recalculate();
    state.SetLabel("2,001 formulas over 22,000 values");
}
BENCHMARK(BM_RowSums)->Name("recalc 2,000 row sums and a total")->Unit(benchmark::kMicrosecond);

void BM_RowSumsOrdered(benchmark::State& state) {
    auto s = row_sums();
    for (auto _ : state) {
        s->cells.recalc_flags().order_stale = true;
        s->recalculate();
    }
}
BENCHMARK(BM_RowSumsOrdered)->Name("recalc 2,000 row sums and a total, order stale")->Unit(benchmark::kMicrosecond);

// A lookup table of 100 keys in A1..B100; D1..M1000 each round a choice
// between a lookup and a cosine, chosen by the sign of a sine.
std::unique_ptr<Sheet> mixed() {
    auto s = std::make_unique<Sheet>();
    for (int r = 0; r < 100; ++r) {
        s->cells.store_integer(cell(0, r), static_cast<std::int16_t>(r * 10));
        s->cells.store_double(cell(1, r), r * 1.5 + 0.125);
    }
    for (int r = 0; r < 1000; ++r) s->cells.store_double(cell(2, r), r * 0.37);
    for (int r = 0; r < 1000; ++r) {
        const std::string row = std::to_string(r + 1);
        for (int c = 3; c < 13; ++c) {
            const std::string k = std::to_string(c);
            s->formula(cell(c, r), "@ROUND(@IF(@SIN($C" + row + "+" + k + ")>0,@VLOOKUP($C" + row + "*" + k +
                                       ",$A$1..$B$100,1),@COS($C" + row + ")*" + k + "),2)");
        }
    }
    s->recalculate();
    return s;
}

void BM_Mixed(benchmark::State& state) {
    auto s = mixed();
    for (auto _ : state) s->recalculate();
    state.SetLabel("10,000 formulas");
}
BENCHMARK(BM_Mixed)->Name("recalc 10,000 @ROUND/@IF/@VLOOKUP/@SIN cells")->Unit(benchmark::kMicrosecond);

// One @SUM over 500,000 cells: A1..IJ2048 and the first 288 rows of IK
// (245 columns) hold numbers, and IV1 sums A1..IK2048 column by column.
// Eighths keep every partial sum a double exactly; tenths do not, so from
// the first inexact sum on the working arithmetic adds.
std::unique_ptr<Sheet> big_sum(double step) {
    auto s = std::make_unique<Sheet>();
    constexpr int kValues = 500000;
    for (int i = 0; i < kValues; ++i) s->cells.store_double(cell(i / kRows, i % kRows), (i % 1000) * step + step);
    s->formula(cell(255, 0), "@SUM(A1..IK2048)");
    s->recalculate();
    return s;
}

void BM_BigSum(benchmark::State& state) {
    auto s = big_sum(state.range(0) == 8 ? 0.125 : 0.1);
    for (auto _ : state) s->recalculate();
    state.SetLabel(state.range(0) == 8 ? "eighths: every partial sum exact" : "tenths: inexact partial sums");
}
BENCHMARK(BM_BigSum)->Name("one @SUM over 500,000 cells")->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel
