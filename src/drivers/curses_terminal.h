#pragma once
// The real terminal, through the wide-character curses library. It is taken
// over at the first `start` and given back by `stop`, by the end of the
// process (exit) and by the fatal signals (SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
// SIGILL, SIGTERM, SIGHUP, SIGINT, SIGQUIT): those restore the terminal
// with async-signal-safe calls and are then raised again. Input is read in
// raw mode, so Ctrl-C arrives as a character; the keypad's keys in
// application mode arrive as their escape sequences, which the keyboard
// reads (terminal_keyboard.h). A resize (the curses resize key, which the
// library makes of SIGWINCH) is no input: the port tells `on_resize` the
// new size and reads on.
#include <string>

#include "drivers/terminal_port.h"

namespace zel {

class CursesTerminal final : public TerminalPort {
public:
    CursesTerminal() = default;
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    bool start() override;
    void stop() override;
    void draw(int row, int col, std::uint8_t ch, std::uint8_t attr) override;
    void place_cursor(int row, int col, bool visible) override;
    void clear() override;
    void flush() override;
    void beep() override;
    std::optional<TerminalInput> read(int timeout_ms) override;

    // Whether standard input and output are a terminal.
    static bool attached();
    // The terminal's size now; false when it cannot be read.
    static bool size(int& cols, int& rows);

private:
    void define_ctrl_arrows();
    void leave_keypad_to_keyboard();

    void* screen_ = nullptr;  // the curses SCREEN
    bool started_ = false;
    bool failed_ = false;
    bool colours_ = false;
    int cursor_visible_ = -1;
    std::string saved_locale_;
    // Key codes the terminal description already gives Ctrl-Left/Right.
    int ctrl_left_alias_[4] = {-1, -1, -1, -1};
    int ctrl_right_alias_[4] = {-1, -1, -1, -1};
};

}  // namespace zel
