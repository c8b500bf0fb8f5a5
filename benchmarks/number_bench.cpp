// Costs of the working arithmetic and of General formatting.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>

#include "sheet/display_format.h"
#include "sheet/number_entry_text.h"
#include "sheet/number.h"
#include "sheet/number_parse.h"
#include "sheet/number_stack.h"

namespace zel {
namespace {

// A ring of ordinary operands, so that the branches are not all predicted
// from one pair.
std::array<WorkingValue, 256> operands() {
    std::array<WorkingValue, 256> v{};
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> mant(-1000.0, 1000.0);
    for (auto& x : v) x = WorkingValue::from_double(mant(rng) * 1.0e-3 * static_cast<double>(1 + rng() % 100000));
    return v;
}

template <WorkingValue (*Op)(const WorkingValue&, const WorkingValue&)>
void BM_Binary(benchmark::State& state) {
    const auto v = operands();
    std::size_t i = 0;
    for (auto _ : state) {
        WorkingValue r = Op(v[i & 255], v[(i + 1) & 255]);
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
BENCHMARK_TEMPLATE(BM_Binary, wv_add)->Name("add");
BENCHMARK_TEMPLATE(BM_Binary, wv_mul)->Name("multiply");
BENCHMARK_TEMPLATE(BM_Binary, wv_div)->Name("divide");

void BM_StackAdd(benchmark::State& state) {
    // Push two stored doubles, add, pop the rounded sum: one "A1+B1".
    NumberStack s;
    const auto v = operands();
    std::size_t i = 0;
    for (auto _ : state) {
        s.push_bits(v[i & 255].to_bits());
        s.push_bits(v[(i + 1) & 255].to_bits());
        s.add();
        benchmark::DoNotOptimize(s.pop_bits());
        ++i;
    }
}
BENCHMARK(BM_StackAdd)->Name("stack_push_push_add_pop");

void BM_General(benchmark::State& state) {
    const double values[] = {1.0 / 3, 1234.5678, -0.000123456, 987654321098.0, 42.0, 3.14159, 1e-20, 100000.5};
    std::size_t i = 0;
    for (auto _ : state) {
        std::string s = format_number(values[i & 7], 0x71, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(s);
        ++i;
    }
}
BENCHMARK(BM_General)->Name("format_general")->Arg(9)->Arg(0);

// The text the control panel and EDIT give a number: General's when it
// reads back (0), the fewest digits that do (1), a number past the number
// reader's exponents (2).
void BM_EntryText(benchmark::State& state) {
    static const double kValues[][4] = {
        {0.5, 1234.5678, 42.25, 100000.5},
        {0.1 + 0.2, 1.23456789012345, 1.0 / 3, 123456789012345.0},
        {1e-150, 1e300, 1.2345678901234567e-200, 6.02214076e250},
    };
    const double* values = kValues[state.range(0)];
    std::size_t i = 0;
    for (auto _ : state) {
        std::string s = number_entry_text(values[i & 3]);
        benchmark::DoNotOptimize(s);
        ++i;
    }
}
BENCHMARK(BM_EntryText)->Name("number_entry_text")->Arg(0)->Arg(1)->Arg(2);

void BM_Fixed2(benchmark::State& state) {
    const double values[] = {4567.5, -12.345, 0.001, 1234567.891};
    std::size_t i = 0;
    for (auto _ : state) {
        std::string s = format_number(values[i & 3], 0x42, 12);
        benchmark::DoNotOptimize(s);
        ++i;
    }
}
BENCHMARK(BM_Fixed2)->Name("format_comma2");

void BM_Parse(benchmark::State& state) {
    NumberStack s;
    for (auto _ : state) {
        benchmark::DoNotOptimize(num_parse("1234.5678E-3", s));
    }
}
BENCHMARK(BM_Parse)->Name("parse");

}  // namespace
}  // namespace zel
