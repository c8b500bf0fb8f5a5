// Timings of the worksheet screen over a filled sheet on an 80 x 25 dump
// display: redisplay after a plain pointer move, a full redraw, scrolling by
// one row, a 10,000-key session of entries and movement through the READY
// loop, and the whole turn of an entry that recalculates 100,000 formulas.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/program_objects.h"
#include "base/restart.h"
#include "drivers/dump_display.h"
#include "drivers/script_keyboard.h"
#include "formula/formula_compile.h"
#include "platform/disk.h"
#include "platform/environment.h"
#include "sheet/window_view.h"

namespace {

using namespace zel;

CellAddr cell(int c, int r) { return CellAddr{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)}; }

struct EndOfKeys {};

// The program's objects over a dump display and a script keyboard (the
// keys given, running out of them ends the run), with A1..J2048 filled:
// numbers with decimals, integers, labels, formatted cells.
struct Sheet {
    std::unique_ptr<DumpDisplay> display = DumpDisplay::create("/dev/null", 80, 25, false);
    ScriptKeyboard kb;
    Disk disk{fixed_environment({})};
    ProgramObjects objects{*display, kb, disk, 33554432};
    ScreenWriter& screen = objects.screen;
    CellStore& cells = objects.sheet.cells;
    WorksheetSettings& settings = objects.sheet.settings;
    Redisplay& view = objects.view;

    explicit Sheet(std::string_view keys = {}) : kb(parse_script(keys)) {
        kb.on_end = [] { throw EndOfKeys{}; };
        reset_window_layout(settings, 80, 25);
        for (int c = 0; c < 10; ++c)
            for (int r = 0; r < 2048; ++r) {
                if (c % 3 == 0)
                    cells.store_label(cell(c, r), "'item " + std::to_string(r));
                else if (c % 3 == 1)
                    cells.store_double(cell(c, r), r * 1.25 + c / 7.0);
                else
                    cells.store_integer(cell(c, r), static_cast<std::int16_t>(r - 1000));
                if (c == 4) cells.entry(cell(c, r)).set_format(0x22);  // Currency 2
            }
        view.redisplay();
    }
};

void BM_RedisplayAfterPointerMove(benchmark::State& state) {
    Sheet s;
    WindowBlock& w = s.settings.window();
    int i = 0;
    for (auto _ : state) {
        w.cursor_column = static_cast<std::uint16_t>(i & 7);
        w.cursor_row = static_cast<std::uint16_t>((i >> 3) % 20);
        ++i;
        s.view.redisplay();
    }
}
BENCHMARK(BM_RedisplayAfterPointerMove);

void BM_RedisplayFullRedraw(benchmark::State& state) {
    Sheet s;
    for (auto _ : state) {
        s.screen.mark_for_redraw();
        s.view.redisplay();
    }
}
BENCHMARK(BM_RedisplayFullRedraw);

void BM_ScrollOneRow(benchmark::State& state) {
    Sheet s;
    int dir = 1;
    for (auto _ : state) {
        WindowBlock& w = s.settings.window();
        if (w.top_row == 0) dir = 1;
        if (w.top_row >= 2000) dir = -1;
        s.view.scroll_one_row(0, dir);
        w.cursor_row = static_cast<std::uint16_t>(dir > 0 ? w.top_row + 19 : w.top_row);
        s.view.redisplay();
    }
}
BENCHMARK(BM_ScrollOneRow);

// 10,000 keys: entries of numbers, labels and formulas, moves across the
// filled area with arrows, END, PGDN, PGUP, GOTO and big right/left.
std::string session_keys() {
    const std::string block =
        "123.5{DOWN}label text{DOWN}+B2*2{RIGHT}"          // 3 entries
        "{END}{DOWN}{END}{UP}{PGDN}{PGDN}{PGUP}{RIGHT}"    // moves
        "{BIGRIGHT}{BIGLEFT}{GOTO}e1500~{HOME}{LEFT}{UP}{UP}";
    const std::size_t per_block = parse_script(block).size();
    std::string k;
    for (std::size_t n = 0; n < 10000; n += per_block) k += block;
    return k;
}

void BM_TenThousandKeySession(benchmark::State& state) {
    const std::string keys_text = session_keys();
    const auto key_count = static_cast<std::int64_t>(parse_script(keys_text).size());
    for (auto _ : state) {
        state.PauseTiming();
        Sheet s(keys_text);
        state.ResumeTiming();
        try {
            for (;;) {
                try {
                    s.objects.main_loop_turn();
                } catch (const Restart& r) {
                    if (r.is_error()) s.objects.errors.report(r.error);
                }
            }
        } catch (const EndOfKeys&) {
        }
    }
    state.SetItemsProcessed(state.iterations() * key_count);
}
BENCHMARK(BM_TenThousandKeySession)->Unit(benchmark::kMillisecond);

// A number typed into A1 and Enter, at the head of a 100,000-formula chain
// (each cell the one before it plus 1, down each column and on at the top
// of the next) in automatic mode: one turn of the main loop per entry, the
// recalculation of every formula and the redisplay after it included. The
// entries alternate between 1 and 2, so that every value changes.
void BM_EnterAtChainHead(benchmark::State& state) {
    std::string keys;
    for (int i = 0; i < 50000; ++i) keys += i % 2 ? "1~" : "2~";
    auto s = std::make_unique<Sheet>(keys);
    // The chain replaces the filled area.
    s->cells.reset();
    s->cells.store_integer(cell(0, 0), 1);
    for (int i = 1; i <= 100000; ++i) {
        NumberStack numbers;
        FormulaBuffer buf{};
        const CompileResult r = formula_compile(address_text(cell((i - 1) / kRows, (i - 1) % kRows)) + "+1",
                                                cell(i / kRows, i % kRows), numbers, buf);
        s->cells.store_formula(cell(i / kRows, i % kRows), buf.data(), static_cast<std::uint16_t>(r.length));
    }
    s->cells.recalc_flags().changed = true;
    s->objects.recalc.run();
    s->view.redisplay();
    try {
        for (auto _ : state) s->objects.main_loop_turn();
        // The last entry's recalculation, then a look at the chain's end.
        s->objects.recalc.after_command();
    } catch (const EndOfKeys&) {
        state.SkipWithError("the script of entries ran out");
    }
    const CellView head = s->cells.lookup(cell(0, 0)), end = s->cells.lookup(cell(100000 / kRows, 100000 % kRows));
    if (end.formula().value() != head.integer() + 100000) state.SkipWithError("the chain was not recalculated");
    state.SetLabel("100,000 formulas");
}
BENCHMARK(BM_EnterAtChainHead)->Name("enter a number at a 100,000-formula chain's head, automatic mode")->Unit(benchmark::kMillisecond);

}  // namespace
