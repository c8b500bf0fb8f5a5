/*
 * Supplies keystrokes from worksheet labels and tracks whether the macro runs, pauses or waits for
 * an answer. bind installs the hooks through which keys, errors, menus and the sheet reach the
 * runner; start sets the place, and next_key then hands out one key per call, going down the
 * column as labels are used up. The state decides the source of keys: next_key yields nothing
 * unless it is Running.
 */
#include "ui/macro_runner.h"

#include <string>

#include "base/restart.h"
#include "ui/keys.h"
#include "ui/macro_commands.h"
#include "ui/macro_text.h"

namespace zel {

MacroRunner::MacroRunner(SheetContext& context) : context_(context) {}

void MacroRunner::bind() {
    // The hooks set here capture this, so the runner must outlive their use.
    Keys& keys = context_.interaction.keys;
    keys.macro_next_key = [this] { return next_key(); };
    keys.macro_stop = [this] { stop(); };
    keys.macro_resume = [this] { return resume_after_pause(); };
    keys.start_alt_macro = [this](std::uint8_t alt_key) {
        if (!start(static_cast<char>('A' + (alt_key - key::AltA)))) context_.screen().beep();
    };
    keys.toggle_step = [this] { toggle_step(); };

    ErrorReport& errors = context_.interaction.errors;
    errors.stop_macro = [this] { stop(); };
    errors.suspend_macro = [this] { suspend(); };
    errors.resume_macro = [this] { resume(); };

    context_.interaction.hooks.macro_running = [this] { return running(); };
    context_.interaction.hooks.macro_x_command = [this] { return macro_x_command(*this); };
    context_.hooks.suspend_macro = [this] { suspend(); };
    context_.hooks.resume_macro = [this] { resume(); };
}

bool MacroRunner::start(char letter) {
    if (active()) return true;
    const std::string name{'\\', letter};
    const std::optional<Range> r = context_.sheet.range_names.find(name);
    if (!r || !r->is_set()) return false;
    place_ = MacroPlace{CellAddr{r->c1, r->r1}, 1};
    calls_.clear();
    suspended_.clear();
    state_ = State::Running;
    show_state();
    return true;
}

void MacroRunner::stop() {
    state_ = State::None;
    calls_.clear();
    suspended_.clear();
    show_state();
}

void MacroRunner::toggle_step() {
    step_ = !step_;
    context_.screen().indicators().step = step_;
}

void MacroRunner::show_state() {
    ScreenWriter& screen = context_.screen();
    CmdIndicator cmd = CmdIndicator::Off;
    if (state_ == State::Running) cmd = CmdIndicator::Sst;
    if (state_ == State::Paused || state_ == State::Answering) cmd = CmdIndicator::Cmd;
    // A change of state with the same indicator needs no drawing, for example Paused to Answering,
    // which both show CMD.
    if (screen.indicators().cmd == cmd) return;
    screen.indicators().cmd = cmd;
    screen.show_indicators();
}

void MacroRunner::step_wait() {
    Keys& keys = context_.interaction.keys;
    // Keys typed ahead are dropped, so that one fresh press lets one keystroke through.
    keys.discard_typeahead();
    if (keys.read_key() == key::CtrlBreak) {
        stop();
        restart_ready();
    }
}

std::optional<std::uint8_t> MacroRunner::next_key() {
    Keys& keys = context_.interaction.keys;
    const CellStore& cells = context_.cells();
    while (state_ == State::Running) {
        // In STEP mode the keyboard is read before every keystroke, and a
        // Ctrl-Break there goes back to READY; otherwise one typed while
        // the macro runs is error 37.
        if (!step_ && keys.break_waiting()) raise_error(Error::CtrlBreak);
        // A cell that Delete took away, or the last row read to its end.
        if (place_.cell.col >= kColumns || place_.cell.row >= kRows) {
            stop();
            break;
        }
        const CellView cell = cells.lookup(place_.cell);
        if (cell.kind() != CellKind::Label) {
            stop();
            break;
        }
        const std::string_view text = cell.label();
        // A label holding just its prefix is passed over, since position 1 is not below its size
        // of 1. The new row may equal kRows; the check at the top of the loop catches that before
        // the lookup.
        if (place_.pos >= text.size()) {
            place_ = MacroPlace{CellAddr{place_.cell.col, static_cast<std::uint16_t>(place_.cell.row + 1)}, 1};
            continue;
        }
        if (step_) step_wait();
        const MacroStep step = read_macro_step(text, place_.pos);
        // The place moves on before the step is acted on, so after a {?} pause the macro continues
        // behind the closing brace instead of reading the pause again.
        place_.pos = static_cast<std::uint32_t>(step.next);
        switch (step.kind) {
        case MacroStep::Kind::Key: return step.key;
        case MacroStep::Kind::Pause:
            state_ = State::Paused;
            show_state();
            break;
        case MacroStep::Kind::BadName: raise_error(Error::UnrecognizedKeyName);
        case MacroStep::Kind::NotAKey: context_.screen().beep(); break;
        case MacroStep::Kind::End: break;
        }
    }
    return std::nullopt;
}

bool MacroRunner::resume_after_pause() {
    if (state_ != State::Paused) return false;
    state_ = State::Running;
    show_state();
    return true;
}

void MacroRunner::suspend() {
    // The state is pushed even when no macro is active, so that suspend and resume stay paired.
    // Nested pairs unwind in order: Running and then Answering are pushed, and two resumes bring
    // back Answering and then Running.
    suspended_.push_back(state_);
    if (active()) state_ = State::Answering;
    show_state();
}

void MacroRunner::resume() {
    // A stop while suspended emptied the list: the macro stays ended.
    if (suspended_.empty()) return;
    state_ = suspended_.back();
    suspended_.pop_back();
    show_state();
}

void MacroRunner::go_to(CellAddr cell) { place_ = MacroPlace{cell, 1}; }

void MacroRunner::call(CellAddr cell) {
    if (calls_.size() >= kMacroCallDepth) raise_error(Error::MacroNestingTooDeep);
    // The saved place already stands behind the last keystroke read, so the return continues
    // there, in the middle of a label if need be. Sixteen entries fit; the seventeenth call raises
    // the error before anything is pushed.
    calls_.push_back(place_);
    go_to(cell);
}

void MacroRunner::return_from_call() {
    if (calls_.empty()) raise_error(Error::MacroReturnWithoutCall);
    place_ = calls_.back();
    calls_.pop_back();
}

void MacroRunner::next_row() {
    // The last row has no cell below, so a false condition there ends the macro.
    if (place_.cell.row + 1 >= kRows) {
        stop();
        return;
    }
    go_to(CellAddr{place_.cell.col, static_cast<std::uint16_t>(place_.cell.row + 1)});
}

void MacroRunner::begin_answer() {
    state_ = State::Answering;
    show_state();
}

bool MacroRunner::end_answer() {
    // A stop during the answer has set the state to None; setting Running here regardless would
    // revive an ended macro.
    if (state_ != State::Answering) return false;
    state_ = State::Running;
    show_state();
    return true;
}

}  // namespace zel
