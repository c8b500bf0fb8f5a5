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
//
// Characters 32..126 are themselves; any other typed character gives
// raw::CharBase + its code page byte, and beeps when it has none. Other
// control characters and keys beep. The terminal cannot read the lock
// keys: all are reported off.
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "drivers/terminal_port.h"
#include "screen/driver.h"

namespace zel {

// The raw code of one input event, with `next` giving the event after an Esc
// if one is already there (for Alt keys); nullopt: not a key (beep).
// `pushed_back` receives an event read but not used.
std::optional<std::uint16_t> raw_code_for(const TerminalInput& in,
                                          const std::function<std::optional<TerminalInput>()>& next,
                                          std::optional<TerminalInput>& pushed_back);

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
