#pragma once
// The program's objects (the worksheet screen, keys, entry, pointer and
// commands) over an in-memory display and the script keyboard, with a
// disk that maps no drive but C:, and a main loop like the program's: recalc,
// redisplay, READY entry, and errors shown in ERROR mode. Tests type a
// script ({SNAP} keeps the screen as last shown) and look at the screen,
// the cells and the settings. Running out of keys ends the run.
#include <gtest/gtest.h>

#include <string_view>

#include "app/program_objects.h"
#include "platform/disk.h"
#include "platform/environment.h"
#include "screen/cell_description.h"
#include "sheet/window_view.h"
#include "sheet/cell_store.h"
#include "sheet/number_stack.h"
#include "sheet/worksheet_settings.h"
#include "support/sheet_loop.h"
#include "ui/keys.h"
#include "ui/point_mode.h"

namespace zel::testing {

class SheetFixture : public ::testing::Test {
protected:
    explicit SheetFixture(int w = 80, int h = 25) : d(w, h) {
        reset_window_layout(settings, w, h);
        settings.windows[1] = settings.windows[0];
    }

    // Types a script into READY turns of the main loop until the keys run out.
    void run(std::string_view script) {
        type(script);
        run_main_loop(objects, pending_error, last_error);
    }

    // Runs f with the script's keys; true when the keys ran out inside it.
    template <class F>
    bool with_keys(std::string_view script, F&& f) {
        type(script);
        try {
            f();
        } catch (const EndOfScript&) {
            return true;
        }
        return false;
    }

    void type(std::string_view script) {
        snaps.clear();
        kb.load(script, [this] { snaps.push_back(snapshot()); });
    }

    Snap snapshot() const { return snapshot_of(d); }

    CellAddr pointer() const { return CellAddr{settings.window().cursor_column, settings.window().cursor_row}; }
    void set_pointer(int c, int r) {
        settings.window().cursor_column = static_cast<std::uint16_t>(c);
        settings.window().cursor_row = static_cast<std::uint16_t>(r);
    }
    std::string mode() const { return d.text(0, d.width() - 5, 5); }
    // Throws if the text is not exactly what the cell holds.
    std::string contents(int c, int r) const {
        return cell_contents_text(cells, CellAddr{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)},
                                  nullptr);
    }
    static CellAddr at(int c, int r) { return CellAddr{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r)}; }

    CountingDisplay d;
    ScriptKeys kb;
    Disk disk{fixed_environment({})};
    ProgramObjects objects{d, kb, disk, 1u << 22};
    ScreenWriter& s = objects.screen;
    Keys& keys = objects.keys;
    ErrorReport& errors = objects.errors;
    Interaction& interaction = objects.interaction;
    Worksheet& sheet = objects.sheet;
    CellStore& cells = sheet.cells;
    NumberStack& stack = objects.numbers;
    WorksheetSettings& settings = sheet.settings;
    Redisplay& view = objects.view;
    Recalc& recalc = objects.recalc;
    SheetContext& context = objects.context;
    std::vector<Snap> snaps;
    int pending_error = -1;
    int last_error = -1;
};

}  // namespace zel::testing
