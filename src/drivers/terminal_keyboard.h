#pragma once
// The terminal keyboard. Keys and the raw codes they give:
//
//   F1 HELP 142     F2 EDIT 143     F3 NAME 144     F4 ABS 145
//   F5 GOTO 146     F6 WINDOW 147   F7 QUERY 148    F8 TABLE 149
//   F9 CALC 150     F10 GRAPH 151   F11 STEP 152
//   Alt+letter, or Esc quickly followed by a letter: Alt-A..Alt-Z 162..187
//   Esc 27 (once the Alt wait is over)    Enter 13    Backspace 8
//   Tab 9 and Ctrl-Right 135: big right   Shift-Tab 139 and Ctrl-Left 134: big left
//   Up 128  Down 129  Left 130  Right 131  PgUp 132  PgDn 133
//   Home 136  End 137  Delete 141  Ctrl-C: Ctrl-Break 138
//   the keypad's Enter, digits and operators, also in application mode
//   (Esc O M, Esc O p .. Esc O y, ...): Enter and the characters
//
// Characters 32..126 are themselves; any other typed character gives
// raw::CharBase + its code page byte, and beeps when it has none. Other
// control characters and keys beep. The terminal cannot read the lock
// keys: all are reported off.
//
// Keys the terminal description does not name arrive as escape sequences:
// CSI (Esc [, parameter and intermediate bytes, a final byte) and SS3
// (Esc O, perhaps parameter bytes, a final byte). The keyboard reads each sequence whole, gives the
// key of the usual ones (kSequenceKeys in the .cpp) and drops any other
// with a beep, so no part of it is ever typed. An Esc followed at once by a
// letter is an Alt key; Esc O and Esc [ start a sequence only when a
// further byte follows within the Alt wait (Esc O alone is Alt-O).
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "drivers/terminal_port.h"
#include "screen/driver.h"

namespace zel {

// Where the events of a key come from: the next one, waiting up to
// timeout_ms.
using TerminalInputSource = std::function<std::optional<TerminalInput>(int timeout_ms)>;

// The raw code of the key that starts with event `in`, reading the rest of
// an escape sequence from `next`; nullopt: no key the program knows (beep),
// and every event of it is used up. Events read that belong to the keys
// after it are appended to `unread`, in order.
std::optional<std::uint16_t> raw_code_for(const TerminalInput& in, const TerminalInputSource& next,
                                          std::vector<TerminalInput>& unread);

class TerminalKeyboard final : public KeyboardDriver {
public:
    explicit TerminalKeyboard(std::shared_ptr<TerminalPort> port);
    ~TerminalKeyboard() override;

    bool init() override { return port_ != nullptr; }
    std::uint16_t take(int mode) override;
    std::uint16_t peek(int mode) override;  // never waits
    LockStates locks() override { return {}; }
    void shutdown() override;

private:
    // The next key, waiting up to timeout_ms (negative: no limit).
    std::optional<std::uint16_t> next_key(int timeout_ms);
    std::optional<TerminalInput> read_input(int timeout_ms);

    std::shared_ptr<TerminalPort> port_;
    std::deque<TerminalInput> unread_;
    std::optional<std::uint16_t> peeked_;
};

}  // namespace zel
