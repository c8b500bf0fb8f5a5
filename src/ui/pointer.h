#pragma once
// The cell pointer: the movement keys of READY and POINT mode (arrows with
// END and Scroll Lock, HOME, PGUP, PGDN, big left and right, WINDOW) and
// the GOTO key.
//
// SheetContext is what the pointer, POINT mode, READY entry and /Range
// Input work with: the interaction bundle of the menus and prompts, the
// worksheet (its cells, settings and range names), the screen view,
// recalculation, and the hooks into parts that are not theirs (menus,
// range names, graphs, macros).
#include <cstdint>
#include <functional>
#include <string>

#include "formula/recalc.h"
#include "formula/typed_entry.h"
#include "screen/redisplay.h"
#include "sheet/number_stack.h"
#include "sheet/range_names.h"
#include "sheet/worksheet.h"
#include "ui/interaction.h"

namespace zel {

// How the range-name menu of a range prompt ended.
struct NameMenuAnswer {
    enum class Kind : std::uint8_t {
        Chosen,     // a name was chosen: `name`
        Cancelled,  // Esc: back to pointing
        Key,        // another key ended the menu: `key`, handled as pointing's ending key
    };
    Kind kind = Kind::Cancelled;
    std::string name;
    std::uint8_t key = 0;
};

// Parts of other subsystems that READY and pointing reach. A hook that is
// not set beeps where it would be used.
struct SheetHooks {
    std::function<NameMenuAnswer()> name_menu;   // NAME in a range prompt
    std::function<void()> main_menu;             // "/" in READY (help context already set)
    std::function<void()> graph_view;            // GRAPH in READY
    std::function<void()> table_repeat;          // TABLE in READY
    std::function<void()> query_repeat;          // QUERY in READY
    std::function<void()> suspend_macro;         // /Range Input: save and stop a running macro
    std::function<void()> resume_macro;          // ... and give it back at the end
};

struct SheetContext {
    SheetContext(Interaction& i, Worksheet& w, NumberStack& n, Redisplay& v, Recalc& r)
        : interaction(i), sheet(w), stack(n), view(v), recalc(r) {}
    SheetContext(const SheetContext&) = delete;
    SheetContext& operator=(const SheetContext&) = delete;

    Interaction& interaction;
    Worksheet& sheet;
    NumberStack& stack;
    Redisplay& view;
    Recalc& recalc;
    SheetHooks hooks;

    ScreenWriter& screen() { return interaction.screen; }
    CellStore& cells() { return sheet.cells; }
    WorksheetSettings& settings() { return sheet.settings; }
    WindowBlock& window() { return sheet.settings.window(); }
    CellAddr pointer() const {
        const WindowBlock& w = sheet.settings.window();
        return CellAddr{w.cursor_column, w.cursor_row};
    }
    const RangeNames* names() const { return &sheet.range_names; }
    // Typed entry into this worksheet.
    EntryTarget entry() { return EntryTarget{sheet.cells, stack, recalc, names()}; }
};

// Moves the pointer for a movement key (an arrow, HOME, END, PGUP, PGDN,
// big left, big right, WINDOW); false for any other key, which is left
// alone. A key that cannot move beeps. `pointing`: POINT mode, where the
// first movable column and row are 0.
bool move_pointer(SheetContext& context, std::uint8_t key, bool pointing = false);

// Whether `key` is one move_pointer takes.
bool is_movement_key(std::uint8_t key);

// The WINDOW key: with a split screen the other window becomes current and
// its pointer is moved out of its frozen titles; without one, a beep.
void switch_window(WorksheetSettings& s, ScreenWriter& screen);

// The GOTO key: "Enter address to go to: " on control panel line 2 and a
// free range prompt; the pointer goes to the range's top-left cell.
void goto_prompt(SheetContext& context);

}  // namespace zel
