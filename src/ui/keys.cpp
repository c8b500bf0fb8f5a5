/*
 * Turns the keyboard driver's raw codes into internal codes and hands them out at two levels. The
 * lower one, read_key, shows the screen, waits and returns a translated key; get_key sits on top
 * of it, asks a running macro first and deals with HELP, Ctrl-Break and the Alt keys itself. The
 * polling methods look at the driver's waiting key directly, going through neither level.
 */
#include "ui/keys.h"

#include "base/restart.h"

#include <array>
#include <chrono>
#include <thread>

namespace zel {

namespace {

// Raw codes 0..255 of the keyboard driver and the internal code each gives
// (0 = not a key). Printable characters map to themselves.
constexpr std::array<std::uint8_t, 256> make_raw_table() {
    std::array<std::uint8_t, 256> t{};
    for (int c = 32; c <= 126; ++c) t[c] = static_cast<std::uint8_t>(c);
    t[128] = key::Up;
    t[129] = key::Down;
    t[130] = key::Left;
    t[131] = key::Right;
    t[144] = key::Name;
    t[137] = key::End;
    t[138] = key::CtrlBreak;
    t[146] = key::Goto;
    t[145] = key::Abs;
    t[142] = key::Help;
    t[13] = key::Enter;
    t[27] = key::Esc;
    t[8] = key::Backspace;
    t[151] = key::Graph;
    t[141] = key::Del;
    t[136] = key::Home;
    t[150] = key::Calc;
    t[147] = key::Window;
    t[9] = key::BigRight;
    t[135] = key::BigRight;
    t[134] = key::BigLeft;
    t[139] = key::BigLeft;
    t[132] = key::PgUp;
    t[133] = key::PgDn;
    t[143] = key::Edit;
    t[149] = key::Table;
    t[148] = key::Query;
    // The 26 Alt letters lie in a row on both sides: raw 162 gives 128 (Alt-A), raw 164 gives 130
    // and raw 187 gives 153 (Alt-Z).
    for (int i = 0; i < 26; ++i) t[162 + i] = static_cast<std::uint8_t>(key::AltA + i);
    t[152] = key::Step;
    return t;
}
constexpr auto kRawTable = make_raw_table();

}  // namespace

std::optional<std::uint8_t> translate_raw_key(std::uint16_t raw) {
    // The range test comes first because a raw code has 16 bits and the table ends at 255.
    if (raw >= kRawTable.size() || kRawTable[raw] == 0) return std::nullopt;
    return kRawTable[raw];
}

Keys::Keys(KeyboardDriver& keyboard, ScreenWriter& screen) : keyboard_(keyboard), screen_(screen) {}

void Keys::follow_screen_size() {
    if (screen_.follow_display_size() && screen_resized) screen_resized();
}

bool Keys::wait_for_key(int mode) {
    if (keyboard_.is_scripted()) return true;
    while (keyboard_.peek(mode) == kRawNone) {
        // Leaves without a key, so that read_key loops and takes the new size before it asks for
        // one.
        if (screen_.display().size_wanted()) return false;
        LockStates now = keyboard_.locks();
        if (!(now == screen_.indicators().locks)) {
            screen_.indicators().locks = now;
            screen_.show_indicators();
            screen_.show();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::uint8_t Keys::read_key() {
    for (;;) {
        follow_screen_size();
        screen_.indicators().locks = keyboard_.locks();
        screen_.show_indicators();
        screen_.show();
        const int mode = static_cast<int>(screen_.mode());
        if (!wait_for_key(mode)) continue;
        // Taken before the size test, so a key typed while the terminal is too small is used up
        // and not acted on after the resize.
        const std::uint16_t raw = keyboard_.take(mode);
        // Nothing is typed into a worksheet that cannot be seen.
        if (screen_.display().too_small()) {
            screen_.beep();
            continue;
        }
        auto k = translate_raw_key(raw);
        if (!k) {
            screen_.beep();
            continue;
        }
        if (*k == key::Step) {
            if (toggle_step) toggle_step();
            continue;
        }
        return *k;
    }
}

std::optional<std::uint8_t> Keys::key_waiting() {
    const int mode = static_cast<int>(screen_.mode());
    for (;;) {
        std::uint16_t raw = keyboard_.peek(mode);
        if (raw == kRawNone) return std::nullopt;
        if (auto k = translate_raw_key(raw)) return k;
        // Dropped without a beep; left in place, the code would hide the keys behind it.
        keyboard_.take(mode);
    }
}

void Keys::discard_typeahead() {
    if (keyboard_.is_scripted()) return;
    const int mode = static_cast<int>(screen_.mode());
    while (keyboard_.peek(mode) != kRawNone) keyboard_.take(mode);
}

bool Keys::break_waiting() {
    const int mode = static_cast<int>(screen_.mode());
    if (keyboard_.peek(mode) != kRawCtrlBreak) return false;
    keyboard_.take(mode);
    return true;
}

void Keys::check_break() {
    if (break_waiting()) raise_error(Error::CtrlBreak);
}

std::uint8_t Keys::get_key() {
    for (;;) {
        // A macro's key is returned as it is, even HELP or Enter, and goes ahead of a pending
        // break; this is why Ctrl-Break calls macro_stop below.
        if (macro_next_key) {
            if (auto k = macro_next_key()) return *k;
        }
        // Each call gives one Esc without reading the keyboard, until the caller has backed out to
        // READY or ERROR; then the flag drops and a real key is read.
        if (break_pending_) {
            Mode m = screen_.mode();
            if (m == Mode::Ready || m == Mode::Error)
                break_pending_ = false;
            else
                return key::Esc;
        }
        std::uint8_t k = read_key();
        if (k == key::Help) {
            if (show_help) show_help();
            continue;
        }
        if (k == key::CtrlBreak) {
            if (macro_stop) macro_stop();
            break_pending_ = true;
            // Moves the mode out of READY or ERROR, in which the next call would drop the pending
            // break.
            screen_.set_mode(Mode::Edit);
            return key::Esc;
        }
        if (key::is_alt(k)) {
            if (start_alt_macro)
                start_alt_macro(k);
            else
                screen_.beep();
            continue;
        }
        if (k == key::Enter && macro_resume && macro_resume()) continue;
        return k;
    }
}

}  // namespace zel
