#pragma once
// What the terminal display and the terminal keyboard need from a terminal.
// One port serves both; the curses terminal (curses_terminal.h) is the real
// one, tests use a fake.
#include <cstdint>
#include <functional>
#include <optional>

namespace zel {

// One input event: a character (Unicode) or a special key (a curses key code).
struct TerminalInput {
    bool is_key = false;
    int code = 0;
    friend bool operator==(const TerminalInput&, const TerminalInput&) = default;
};

// Key codes the keyboard understands beyond the curses set; the port maps
// the terminal's sequences for these keys onto them.
inline constexpr int kTermKeyCtrlLeft = 0x7F01;
inline constexpr int kTermKeyCtrlRight = 0x7F02;

// The Alt wait: how long the terminal waits after an Esc for what may follow
// it, and the keyboard for each further byte of an escape sequence.
inline constexpr int kTermKeyWaitMs = 100;

class TerminalPort {
public:
    virtual ~TerminalPort() = default;
    // Takes over the terminal (once; later calls only report whether it is
    // held). False when the terminal cannot be used.
    virtual bool start() = 0;
    // Gives the terminal back as it was; also done on exit and crash signals.
    virtual void stop() = 0;

    // Output; nothing shows until `flush`. Cells outside the terminal are
    // dropped.
    virtual void draw(int row, int col, std::uint8_t ch, std::uint8_t attr) = 0;
    virtual void place_cursor(int row, int col, bool visible) = 0;
    virtual void clear() = 0;  // the next flush repaints the whole terminal
    virtual void flush() = 0;
    virtual void beep() = 0;

    // The next input event; waits up to timeout_ms (negative: no limit).
    virtual std::optional<TerminalInput> read(int timeout_ms) = 0;

    // Called when the terminal was resized (to cols x rows, now its size)
    // and has lost what it showed.
    std::function<void(int cols, int rows)> on_resize;
};

}  // namespace zel
