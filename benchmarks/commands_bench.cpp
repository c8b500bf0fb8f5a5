// Timings of the worksheet commands' engines: inserting one row at row 1
// (and deleting it again) on a worksheet of 20,000 formulas, and copying
// one formula over A1..Z2048.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "commands/copy_move.h"
#include "commands/graph_ranges.h"
#include "commands/insert_delete.h"
#include "formula/formula_compile.h"
#include "formula/recalc.h"
#include "sheet/number_stack.h"
#include "sheet/worksheet.h"

#include "bench_sheet.h"

namespace {

using namespace zel;

using bench::cell;
using bench::Sheet;

// 20 columns by 1,000 rows of formulas, each referring to the cell above,
// the cell to its left and a range, with a few range names and settings
// ranges for the walk to adjust.
std::unique_ptr<Sheet> twenty_thousand_formulas() {
    auto s = std::make_unique<Sheet>();
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 1000; ++r) {
            const std::string col = column_letters(c);
            const std::string left = c ? column_letters(c - 1) : "Z";
            const std::string row = std::to_string(r + 1), above = std::to_string(r ? r : 1);
            s->formula(cell(c, r), left + row + "+" + col + above + "*2+@SUM($A$1.." + col + row + ")");
        }
    for (int i = 0; i < 20; ++i) {
        const Range r{static_cast<std::uint16_t>(i), 0, static_cast<std::uint16_t>(i), 999};
        s->sheet.range_names.set_range(s->sheet.range_names.add("COL" + std::to_string(i)), r);
    }
    s->sheet.settings.print.range = Range{0, 0, 19, 999};
    s->sheet.settings.sort.data = Range{0, 1, 19, 999};
    return s;
}

void BM_InsertRowAtRow1(benchmark::State& state) {
    auto s = twenty_thousand_formulas();
    for (auto _ : state) {
        insert_lines(s->edit, Axis::Rows, 0, 0);
        state.PauseTiming();
        delete_lines(s->edit, Axis::Rows, 0, 0);
        state.ResumeTiming();
    }
    state.SetLabel("20,000 formulas");
}
BENCHMARK(BM_InsertRowAtRow1)->Unit(benchmark::kMillisecond);

void BM_DeleteRowAtRow1(benchmark::State& state) {
    auto s = twenty_thousand_formulas();
    for (auto _ : state) {
        state.PauseTiming();
        insert_lines(s->edit, Axis::Rows, 0, 0);
        state.ResumeTiming();
        delete_lines(s->edit, Axis::Rows, 0, 0);
    }
    state.SetLabel("20,000 formulas");
}
BENCHMARK(BM_DeleteRowAtRow1)->Unit(benchmark::kMillisecond);

void BM_CopyOneFormulaToA1Z2048(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Sheet>();
        s->formula(cell(0, 0), "B1*2+$C$3");
        state.ResumeTiming();
        copy_block(s->edit, Range{0, 0, 0, 0}, Range{0, 0, 25, 2047}, false);
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.SetLabel("53,248 cells");
}
BENCHMARK(BM_CopyOneFormulaToA1Z2048)->Unit(benchmark::kMillisecond);

}  // namespace
