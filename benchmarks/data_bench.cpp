// Timings of the data commands' engines: sorting 2,048 rows by two keys, a
// two-input table of 20 x 20 substitutions over a worksheet of 1,000
// formulas, and extracting 2,000 records.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "commands/graph_ranges.h"
#include "data/query_records.h"
#include "data/row_sort.h"
#include "data/what_if_table.h"
#include "formula/formula_compile.h"
#include "formula/recalc.h"
#include "sheet/number_stack.h"
#include "sheet/worksheet.h"

#include "bench_sheet.h"

namespace {

using namespace zel;

using bench::cell;
using bench::Sheet;

// Rows 1..2048: A a key of 50 values, B a label of 200, C the row's tag.
void shuffle_rows(Sheet& s, std::mt19937& rng) {
    for (int r = 0; r < 2048; ++r) {
        s.sheet.cells.store_integer(cell(0, r), static_cast<std::int16_t>(rng() % 50));
        s.sheet.cells.store_label(cell(1, r), "'name" + std::to_string(rng() % 200));
        s.sheet.cells.store_integer(cell(2, r), static_cast<std::int16_t>(r));
    }
}

void BM_Sort2048RowsByTwoKeys(benchmark::State& state) {
    auto s = std::make_unique<Sheet>();
    std::mt19937 rng(5);
    SortSettings& sort = s->sheet.settings.sort;
    sort.data = Range{0, 0, 2, 2047};
    sort.primary_key = Range{0, 0, 0, 0};
    sort.primary_order = 0xFF;
    sort.secondary_key = Range{1, 0, 1, 0};
    sort.secondary_order = 0x00;
    for (auto _ : state) {
        state.PauseTiming();
        shuffle_rows(*s, rng);
        state.ResumeTiming();
        sort_go(s->edit);
    }
    state.SetLabel("numbers then labels");
}
BENCHMARK(BM_Sort2048RowsByTwoKeys)->Unit(benchmark::kMillisecond);

// Input cells A1 and A2; D1..D1000 a chain of formulas on them; the corner
// F1 on the chain's end; 20 values down F2..F21 and across G1..Z1.
void BM_Table2Of20x20Over1000Formulas(benchmark::State& state) {
    auto s = std::make_unique<Sheet>();
    s->sheet.cells.store_integer(cell(0, 0), 1);
    s->sheet.cells.store_integer(cell(0, 1), 2);
    s->formula(cell(3, 0), "A1+A2");
    for (int r = 1; r < 1000; ++r) s->formula(cell(3, r), "D" + std::to_string(r) + "+$A$1*0.5");
    s->formula(cell(5, 0), "D1000");
    for (int i = 1; i <= 20; ++i) {
        s->sheet.cells.store_integer(cell(5, i), static_cast<std::int16_t>(i));
        s->sheet.cells.store_integer(cell(5 + i, 0), static_cast<std::int16_t>(i * 10));
    }
    TableSettings t;
    t.kind = 2;
    t.range = Range{5, 0, 25, 20};
    t.input1 = Range{0, 0, 0, 0};
    t.input2 = Range{0, 1, 0, 1};
    s->recalc.calc_key();
    for (auto _ : state) table_run(s->edit, s->stack, t, {});
    state.SetLabel("400 recalculations");
}
BENCHMARK(BM_Table2Of20x20Over1000Formulas)->Unit(benchmark::kMillisecond);

// 2,000 records of a name and a number; a label criterion with a wildcard
// that every record matches, and a single-row output range of both fields.
void BM_Extract2000Records(benchmark::State& state) {
    auto s = std::make_unique<Sheet>();
    CellStore& c = s->sheet.cells;
    c.store_label(cell(0, 0), "'Name");
    c.store_label(cell(1, 0), "'N");
    for (int r = 1; r <= 2000; ++r) {
        c.store_label(cell(0, r), "'name" + std::to_string(r));
        c.store_integer(cell(1, r), static_cast<std::int16_t>(r));
    }
    c.store_label(cell(3, 0), "'Name");
    c.store_label(cell(3, 1), "'name*");
    c.store_label(cell(5, 0), "'Name");
    c.store_label(cell(6, 0), "'N");
    QuerySettings& q = s->sheet.settings.query;
    q.input = Range{0, 0, 1, 2000};
    q.criterion = Range{3, 0, 3, 1};
    q.output = Range{5, 0, 6, 0};
    for (auto _ : state) query_extract(s->edit, s->stack, false);
    state.SetLabel("every record matches");
}
BENCHMARK(BM_Extract2000Records)->Unit(benchmark::kMillisecond);

}  // namespace
