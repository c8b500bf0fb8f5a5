#pragma once
// Keyboard macros: keystrokes kept as labels in worksheet cells, replayed
// through get_key exactly as if typed.
//
// The macro named \A to \Z (a range name; \0 runs by itself after every
// retrieve) starts at the character after the prefix of its range's first
// cell and reads down that column: when a cell's text ends the next key
// comes from the cell below, and the first cell that is not a label ends
// the macro. While one is active the status line shows CMD (the macro
// waits for the user: a {?} pause, an /XL, /XN or /XM answer, /Range
// Input) or SST (the keyboard is read while it runs: the STEP wait, a
// command's wait for any key). Every error and every restart to READY ends
// it; a warning keeps it.
//
// STEP mode (the STEP key at any key wait) lets one keystroke through per
// key pressed; Ctrl-Break at that wait goes straight back to READY.
// Ctrl-Break at the keyboard while a macro runs is error 37.
#include <cstdint>
#include <optional>
#include <vector>

#include "sheet/cell_types.h"
#include "ui/pointer.h"

namespace zel {

// Where a macro reads: a cell and the position in its label (1 is the
// character after the prefix).
struct MacroPlace {
    CellAddr cell;
    std::uint32_t pos = 1;
};

inline constexpr std::size_t kMacroCallDepth = 16;

class MacroRunner {
public:
    enum class State : std::uint8_t {
        None,
        Running,    // keys come from the cells
        Paused,     // {?}: the user types until Enter
        Answering,  // the user answers an /XL, /XN or /XM, or /Range Input runs
    };

    explicit MacroRunner(SheetContext& context);
    MacroRunner(const MacroRunner&) = delete;
    MacroRunner& operator=(const MacroRunner&) = delete;

    // Joins the keys, the error report, the menus and the sheet context to
    // this runner (the hooks of Keys, ErrorReport, InteractionHooks and
    // SheetHooks that belong to macros).
    void bind();

    // Starts the macro named backslash and `letter` (A..Z, or 0). While a
    // macro is active nothing changes (true: the key is taken); false when
    // the worksheet has no such name (the Alt key beeps).
    bool start(char letter);
    // Running state none, CMD off, call stack empty.
    void stop();

    State state() const { return state_; }
    bool active() const { return state_ != State::None; }
    bool running() const { return state_ == State::Running; }
    bool step_mode() const { return step_; }
    void toggle_step();

    // get_key's source while a macro runs: the next keystroke, or nothing
    // when the macro has ended or now waits for the user.
    std::optional<std::uint8_t> next_key();
    // Enter typed during a {?} pause: the macro goes on and the Enter is
    // consumed (true); false when no pause is waiting.
    bool resume_after_pause();

    // The answer of a command comes from the keyboard until resume: the
    // macro keeps its place (CMD shown). A stop in between ends it for good.
    void suspend();
    void resume();

    // The running macro's current cell, which Move, Insert and Delete adjust
    // as a reference; null when no macro is active.
    CellAddr* current_cell() { return active() ? &place_.cell : nullptr; }
    const MacroPlace& place() const { return place_; }

    // For the /X commands (ui/macro_commands.h).
    void go_to(CellAddr cell);          // /XG: the first character of `cell`
    void call(CellAddr cell);           // /XC: error 42 with 16 calls open
    void return_from_call();            // /XR: error 43 with none open
    void next_row();                    // /XI false: the first character of the cell below
    void begin_answer();                // the user answers: Answering
    bool end_answer();                  // back to Running; false when the macro ended meanwhile

    SheetContext& context() { return context_; }

private:
    void show_state();
    void step_wait();

    SheetContext& context_;
    State state_ = State::None;
    MacroPlace place_;
    std::vector<MacroPlace> calls_;
    std::vector<State> suspended_;
    bool step_ = false;
};

}  // namespace zel
