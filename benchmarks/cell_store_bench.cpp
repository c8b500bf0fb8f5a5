// Timings of the cell store: filling cells, formula records, and rewriting
// cells over a fragmented heap.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "sheet/cell_store.h"

namespace {

using zel::CellAddr;
using zel::CellStore;

constexpr std::uint32_t kArena = 33554432;
const std::uint8_t kCode[] = {1, 0x01, 0x80, 0x00, 0x80, 0, 0, 0, 0, 3};

CellAddr cell(int c, int r) { return CellAddr{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)}; }

// A1..J2048 with numbers, column by column (the table grows as it goes).
void BM_FillNumbersA1ToJ2048(benchmark::State& state) {
    CellStore s(kArena);
    for (auto _ : state) {
        s.reset();
        for (int c = 0; c < 10; ++c)
            for (int r = 0; r < 2048; ++r) s.store_double(cell(c, r), c * 10000.5 + r);
        benchmark::DoNotOptimize(s.memory_available());
    }
    state.SetItemsProcessed(state.iterations() * 10 * 2048);
}
BENCHMARK(BM_FillNumbersA1ToJ2048)->Unit(benchmark::kMillisecond);

// 100,000 formula records stored, then all cleared (each leaves the list).
void BM_Formulas100k(benchmark::State& state) {
    CellStore s(kArena);
    constexpr int kCount = 100000;
    for (auto _ : state) {
        s.reset();
        s.make_addressable(cell(kCount / 2048, 2047));
        for (int i = 0; i < kCount; ++i) s.store_formula(cell(i / 2048, i % 2048), kCode, sizeof kCode);
        for (int i = 0; i < kCount; i += 2) s.clear(cell(i / 2048, i % 2048));
        for (int i = 1; i < kCount; i += 2) s.clear(cell(i / 2048, i % 2048));
        benchmark::DoNotOptimize(s.formula_list().head);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Formulas100k)->Unit(benchmark::kMillisecond);

// Every other cell of 20 full columns cleared, then refilled with labels
// of several lengths: allocations walk a long free list of small holes.
void BM_RefillFragmentedHeap(benchmark::State& state) {
    CellStore s(kArena);
    const char* labels[] = {"'ab", "'abcdef", "'abcdefghijk", "'abcdefghijklmnopqrs"};
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        for (int c = 0; c < 20; ++c)
            for (int r = 0; r < 2048; ++r) s.store_double(cell(c, r), r);
        for (int c = 0; c < 20; ++c)
            for (int r = 0; r < 2048; r += 2) s.clear(cell(c, r));
        state.ResumeTiming();
        int i = 0;
        for (int c = 0; c < 20; ++c)
            for (int r = 0; r < 2048; r += 2) s.store_label(cell(c, r), labels[i++ % 4]);
        benchmark::DoNotOptimize(s.memory_available());
    }
    state.SetItemsProcessed(state.iterations() * 20 * 1024);
}
BENCHMARK(BM_RefillFragmentedHeap)->Unit(benchmark::kMillisecond);

}  // namespace
