// Arbitrary bytes as a worksheet file through Retrieve, Combine (copy and
// add, entire file and a range name) and a save of what was read. After
// every reading the windows must lie inside the screen and the worksheet's
// values inside their ranges, else the target traps.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "files/configuration.h"
#include "base/restart.h"
#include "commands/erase_worksheet.h"
#include "files/byte_stream.h"
#include "files/worksheet_read.h"
#include "files/worksheet_write.h"
#include "sheet/number_stack.h"
#include "sheet/worksheet.h"

namespace {

constexpr int kWidth = 80, kHeight = 25;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void check_windows(const zel::WorksheetSettings& s) {
    for (const zel::WindowBlock& w : s.windows) {
        check(w.screen_left >= 4 && w.screen_left + w.window_width <= kWidth - 4 + 4);
        check(w.screen_top >= 4 && w.screen_top + w.rows_shown <= kHeight - 1);
        check(w.window_width >= 1 && w.rows_shown >= 1);
        check(w.cursor_column < 256 && w.cursor_row < 2048 && w.left_column < 256 && w.top_row < 2048);
        check(w.global_width >= 1 && w.global_width <= 72);
        check(w.first_title_column + w.title_columns <= 256 && w.first_title_row + w.title_rows <= 2048);
    }
    check(s.current_window == 0 || (s.current_window == 1 && s.split != zel::WindowSplit::None));
    check(s.iteration_count >= 1 && s.iteration_count <= 50);
}

struct State {
    zel::Worksheet sheet{1u << 20};
    zel::NumberStack stack;
    void erase() {
        sheet.cells.reset();
        sheet.cells.set_protection(false);
        sheet.range_names.forget();
        sheet.named_graphs.forget();
        sheet.settings = zel::fresh_settings(kWidth, kHeight, zel::DefaultSettings{});
    }
};

template <class F>
void guarded(F&& f) {
    try {
        f();
    } catch (const zel::Restart&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static State* st = new State;
    const zel::ReadTarget target{st->sheet, st->stack, kWidth, kHeight};

    st->erase();
    guarded([&] {
        zel::MemorySource in({data, size});
        zel::read_worksheet(in, target);
    });
    check_windows(st->sheet.settings);

    // Save what was read and read it again.
    zel::VectorSink out;
    guarded([&] { zel::write_worksheet(out, st->sheet, zel::whole_worksheet(st->sheet.cells), true); });
    st->erase();
    guarded([&] {
        zel::MemorySource in(out.bytes);
        zel::read_worksheet(in, target);
    });
    check_windows(st->sheet.settings);

    guarded([&] {
        zel::MemorySource in({data, size});
        zel::combine_worksheet(in, target, {3, 2000}, std::nullopt, zel::CombineKind::Add);
    });
    guarded([&] {
        zel::MemorySource in({data, size});
        zel::combine_worksheet(in, target, {250, 7}, std::string_view("A"), zel::CombineKind::Copy);
    });
    check_windows(st->sheet.settings);
    return 0;
}
