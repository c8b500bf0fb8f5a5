#pragma once
// The program's keys: one-byte internal key codes, their translation from the
// keyboard driver's raw codes, and the key-reading operations every mode uses.
#include <cstdint>
#include <functional>
#include <optional>

#include "screen/driver.h"
#include "screen/screen_writer.h"

namespace zel {

// Internal key codes; characters 32..126 are themselves.
namespace key {
inline constexpr std::uint8_t Up = 1, Down = 2, Left = 3, Right = 4, Name = 5, End = 6,
                              CtrlBreak = 7, Goto = 8, Abs = 9, Help = 10, Enter = 11, Esc = 12,
                              Backspace = 13, Graph = 14, Del = 15, Home = 16, Calc = 17,
                              Window = 18, BigRight = 19, BigLeft = 20, PgUp = 21, PgDn = 22,
                              Edit = 23, Table = 24, Query = 25;
inline constexpr std::uint8_t AltA = 128, AltZ = 153, Step = 155;
inline constexpr bool is_printable(int k) { return k >= 32 && k <= 126; }
inline constexpr bool is_alt(int k) { return k >= AltA && k <= AltZ; }
}  // namespace key

// Raw code -> internal code; nullopt for a raw code that is not a key.
std::optional<std::uint8_t> translate_raw_key(std::uint16_t raw);

class Keys {
public:
    Keys(KeyboardDriver& keyboard, ScreenWriter& screen);

    // Waits for a key: takes a new screen size the display wants (and then
    // calls screen_resized), shows the indicators and the screen, follows
    // the lock states and any further resize while waiting, beeps at raw
    // codes that are not keys and at keys typed while the terminal is too
    // small, toggles STEP mode at the STEP key. A resize is never a key.
    std::uint8_t read_key();
    // The next key without taking it; keys that are not keys are dropped.
    std::optional<std::uint8_t> key_waiting();
    // Drops every key typed ahead (a script keyboard keeps its keys).
    void discard_typeahead();
    // True when the waiting key is Ctrl-Break, which is then taken.
    bool break_waiting();
    // Raises "Ctrl-Break" when it is waiting (long operations poll this).
    void check_break();

    // The next key for any mode: a running macro's key, the pending
    // Ctrl-Break backing out one level at a time, HELP and the Alt keys.
    std::uint8_t get_key();

    bool break_pending() const { return break_pending_; }
    void clear_break_pending() { break_pending_ = false; }

    // Hooks that later parts fill: the running macro's next key, the help
    // screen, the start of an Alt-key macro, STEP toggling, and Enter
    // ending a macro's {?} pause (true: the macro goes on, the key is used).
    std::function<std::optional<std::uint8_t>()> macro_next_key;
    std::function<void()> macro_stop;
    std::function<bool()> macro_resume;
    std::function<void()> show_help;
    std::function<void(std::uint8_t alt_key)> start_alt_macro;
    std::function<void()> toggle_step;
    // After the screen took a new size: lay it out and draw it again.
    std::function<void()> screen_resized;

private:
    void follow_screen_size();
    // Waits until a key is there; false when the display wants a new size
    // first. A scripted keyboard never waits.
    bool wait_for_key(int mode);

    KeyboardDriver& keyboard_;
    ScreenWriter& screen_;
    bool break_pending_ = false;
};

}  // namespace zel
