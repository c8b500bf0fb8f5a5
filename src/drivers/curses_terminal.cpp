/*
 * Holds the terminal through curses: takes it over, draws cells, reads keys and gives it back.
 * start saves the locale and terminal modes, installs the signal handlers, opens curses and
 * collects the bytes that undo the takeover; stop reverses this, whether called directly, by the
 * destructor or at exit. A fatal signal can't go through curses, so its handler works from
 * g_restore alone. That state and g_held are shared by all objects, hence only one can hold the
 * terminal at a time. Drawing goes into curses' window and reaches the screen with flush.
 */
#include "drivers/curses_terminal.h"

// Must come before curses.h, whose macros named clear and beep would otherwise rewrite the methods
// of those names below.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "base/cp437.h"
#include "drivers/graph_cells.h"
#include "drivers/terminal_look.h"

namespace zel {

namespace {

// What a fatal signal needs to give the terminal back: prepared while the
// terminal is taken over, read only with async-signal-safe calls.
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL,
                                 SIGTERM, SIGHUP,  SIGINT, SIGQUIT};
constexpr int kSignalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];

struct RestoreState {
    // Of a type that a signal handler may read whatever code it interrupted.
    volatile std::sig_atomic_t active = 0;
    termios modes{};                    // the terminal modes before the takeover
    bool have_modes = false;
    char reset[512] = {};               // attributes off, cursor on, keypad off, screen back
    std::size_t reset_len = 0;
    struct sigaction previous[kSignalCount] = {};
};
RestoreState g_restore;
// The terminal held now, given back at exit.
CursesTerminal* g_held = nullptr;

extern "C" void restore_and_reraise(int sig) {
    if (g_restore.active) {
        // Cleared first, so a different fatal signal that interrupts this handler does not restore
        // a second time.
        g_restore.active = 0;
        if (g_restore.reset_len) {
            ssize_t ignored = ::write(STDOUT_FILENO, g_restore.reset, g_restore.reset_len);
            (void)ignored;
        }
        if (g_restore.have_modes) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_restore.modes);
    }
    for (int i = 0; i < kSignalCount; ++i)
        if (kFatalSignals[i] == sig) ::sigaction(sig, &g_restore.previous[i], nullptr);
    ::raise(sig);  // delivered with the previous action once this handler returns
}

void install_signal_handlers() {
    struct sigaction sa {};
    sa.sa_handler = restore_and_reraise;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kFatalSignals[i], &sa, &g_restore.previous[i]);
}

void remove_signal_handlers() {
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kFatalSignals[i], &g_restore.previous[i], nullptr);
}

void restore_at_exit() {
    if (g_held) g_held->stop();
}

// Appends a terminal capability string, without its padding marks.
void append_capability(const char* name) {
    char* s = tigetstr(name);
    if (!s || s == reinterpret_cast<char*>(-1)) return;
    for (std::size_t i = 0; s[i]; ++i) {
        if (s[i] == '$' && s[i + 1] == '<') {
            const char* close = std::strchr(s + i, '>');
            if (close) {
                // Moves to the closing mark, which the loop then steps past: a capability ending
                // in $<2> loses those four characters.
                i = static_cast<std::size_t>(close - s);
                continue;
            }
        }
        // At most 511 of the 512 bytes are filled; what does not fit is dropped.
        if (g_restore.reset_len + 1 >= sizeof g_restore.reset) return;
        g_restore.reset[g_restore.reset_len++] = s[i];
    }
}

static_assert(kColourBlack == COLOR_BLACK && kColourRed == COLOR_RED && kColourGreen == COLOR_GREEN &&
                  kColourYellow == COLOR_YELLOW && kColourBlue == COLOR_BLUE && kColourMagenta == COLOR_MAGENTA &&
                  kColourCyan == COLOR_CYAN,
              "the look's colour numbers are the library's");

}  // namespace

CursesTerminal::~CursesTerminal() { stop(); }

// A pipe or file on either side makes this false.
bool CursesTerminal::attached() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

bool CursesTerminal::size(int& cols, int& rows) {
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 && ::ioctl(STDIN_FILENO, TIOCGWINSZ, &ws) != 0)
        return false;
    // A terminal can report zero for a size it does not know; the caller's values then stay
    // untouched.
    if (ws.ws_col == 0 || ws.ws_row == 0) return false;
    cols = ws.ws_col;
    rows = ws.ws_row;
    return true;
}

bool CursesTerminal::start() {
    if (started_) return true;
    // A failure is remembered in failed_, so later calls return at once; an object that ran and
    // stopped can start again.
    if (failed_ || g_held || !attached()) {
        failed_ = true;
        return false;
    }
    // Wide characters need a UTF-8 character type; the numeric and other
    // categories stay as they are.
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    saved_locale_ = old ? old : "C";
    std::setlocale(LC_CTYPE, "");
    // A one-byte character type can't carry the wide glyphs, so a UTF-8 one is then asked for by
    // name.
    if (MB_CUR_MAX == 1) std::setlocale(LC_CTYPE, "C.UTF-8");

    g_restore.have_modes = ::tcgetattr(STDIN_FILENO, &g_restore.modes) == 0;
    install_signal_handlers();  // before curses, which then leaves these signals alone
    // newterm returns null on failure, where initscr would end the program.
    SCREEN* sp = newterm(nullptr, stdout, stdin);
    if (!sp) {
        remove_signal_handlers();
        std::setlocale(LC_CTYPE, saved_locale_.c_str());
        failed_ = true;
        return false;
    }
    screen_ = sp;
    set_term(sp);
    // Ctrl-C and its like then arrive as characters and not as signals.
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    set_escdelay(kTermKeyWaitMs);
    colours_ = false;
    if (colours_allowed(host_environment()) && has_colors() && start_color() == OK) {
        const bool own_colours = use_default_colors() == OK;
        colours_ = true;
        for (const ColourPair& p : kColourPairs) {
            auto colour = [&](short c) { return c == kColourDefault && !own_colours ? short{COLOR_BLACK} : c; };
            // One pair that can't be set up turns colour off altogether, and the rest are not
            // tried.
            colours_ = colours_ && init_pair(p.pair, colour(p.foreground), colour(p.background)) == OK;
        }
    }
    define_ctrl_arrows();
    leave_keypad_to_keyboard();

    // A second start builds the string anew instead of adding to the old one.
    g_restore.reset_len = 0;
    append_capability("sgr0");
    append_capability("cnorm");
    append_capability("rmkx");
    append_capability("rmcup");
    // Set after the string is complete, so the handler never writes half of it.
    g_restore.active = 1;
    g_held = this;
    // The static initialiser runs once, so repeated starts register the exit function a single
    // time.
    static const bool registered = std::atexit(restore_at_exit) == 0;
    (void)registered;
    started_ = true;
    // Neither 0 nor 1, so the first place_cursor call sets the cursor whichever state it asks for.
    cursor_visible_ = -1;
    return true;
}

void CursesTerminal::define_ctrl_arrows() {
    // The usual sequences of Ctrl-Left / Ctrl-Right; where the terminal
    // description binds one to a key already, that key code is an alias.
    struct Arrow {
        const char* capability;
        const char* sequences[3];
        int code;
        int* aliases;
    };
    Arrow arrows[] = {
        {"kLFT5", {"\033[1;5D", "\033O5D", "\033Od"}, kTermKeyCtrlLeft, ctrl_left_alias_},
        {"kRIT5", {"\033[1;5C", "\033O5C", "\033Oc"}, kTermKeyCtrlRight, ctrl_right_alias_},
    };
    for (Arrow& a : arrows) {
        const char* seqs[4] = {nullptr, a.sequences[0], a.sequences[1], a.sequences[2]};
        char* cap = tigetstr(a.capability);
        if (cap && cap != reinterpret_cast<char*>(-1)) seqs[0] = cap;
        for (int i = 0; i < 4; ++i) {
            if (!seqs[i]) continue;
            // key_defined gives a key code, 0 for an unbound sequence, or -1 when it clashes with
            // a longer bound one; that last case is left alone.
            const int existing = key_defined(seqs[i]);
            if (existing > 0)
                a.aliases[i] = existing;
            else if (existing == 0)
                define_key(seqs[i], a.code);
        }
    }
}

void CursesTerminal::leave_keypad_to_keyboard() {
    // Some descriptions name keypad keys in application mode after their
    // place (the upper-left key for keypad 7, read as Home); the keyboard
    // reads these sequences itself, the same under every description.
    for (const char* final = " IMXjklmnopqrstuvwxy"; *final; ++final) {
        const char sequence[] = {'\033', 'O', *final, '\0'};
        // Code 0 removes the binding, so the bytes reach read one at a time as plain characters.
        if (key_defined(sequence) > 0) define_key(sequence, 0);
    }
}

void CursesTerminal::stop() {
    if (!started_) return;
    started_ = false;
    // From here endwin gives the terminal back, so a signal must not write the reset bytes as
    // well.
    g_restore.active = 0;
    endwin();
    delscreen(static_cast<SCREEN*>(screen_));
    screen_ = nullptr;
    std::fflush(stdout);
    remove_signal_handlers();
    std::setlocale(LC_CTYPE, saved_locale_.c_str());
    if (g_held == this) g_held = nullptr;
}

void CursesTerminal::draw(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    if (!started_) return;
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    if (row < 0 || col < 0 || row >= rows || col >= cols) return;
    const TerminalLook look = terminal_look(attr, colours_);
    attr_t a = A_NORMAL;
    if (look.reverse) a |= A_REVERSE;
    if (look.bold) a |= A_BOLD;
    if (look.blink) a |= A_BLINK;
    const wchar_t text[2] = {static_cast<wchar_t>(graph_cells::glyph(ch, attr)), 0};
    cchar_t cc;
    if (setcchar(&cc, text, a, look.pair, nullptr) != OK) return;
    mvwadd_wch(stdscr, row, col, &cc);
}

void CursesTerminal::place_cursor(int row, int col, bool visible) {
    if (!started_) return;
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    if (row < 0 || row >= rows || col < 0 || col >= cols) visible = false;
    if (visible) {
        if (cursor_visible_ != 1) curs_set(1);
        cursor_visible_ = 1;
        // A refresh then leaves the cursor at the place set next; with TRUE it may end wherever
        // drawing stopped.
        leaveok(stdscr, FALSE);
        wmove(stdscr, row, col);
    } else {
        if (cursor_visible_ != 0) curs_set(0);
        cursor_visible_ = 0;
        leaveok(stdscr, TRUE);
    }
}

void CursesTerminal::clear() {
    // wclear also makes the next flush repaint the whole screen.
    if (started_) wclear(stdscr);
}

void CursesTerminal::flush() {
    if (started_) wrefresh(stdscr);
}

void CursesTerminal::beep() {
    if (started_) ::beep();
}

std::optional<TerminalInput> CursesTerminal::read(int timeout_ms) {
    if (!started_) return std::nullopt;
    // A negative timeout waits without limit, 0 only looks, and a positive one is in milliseconds.
    wtimeout(stdscr, timeout_ms < 0 ? -1 : timeout_ms);
    // Failures add up over the whole call, though resizes and interrupted waits do not count.
    for (int failures = 0;;) {
        wint_t ch = 0;
        // Cleared so that an EINTR left from earlier is not taken for this call's.
        errno = 0;
        const int r = wget_wch(stdscr, &ch);
        if (r == KEY_CODE_YES) {
            int code = static_cast<int>(ch);
            if (code == KEY_RESIZE) {
                int rows = 0, cols = 0;
                getmaxyx(stdscr, rows, cols);
                if (on_resize) on_resize(cols, rows);
                // A limited wait ends here, so a resize can't lengthen it; an unlimited one goes
                // on waiting.
                if (timeout_ms >= 0) return std::nullopt;
                continue;
            }
            for (int a : ctrl_left_alias_)
                if (a > 0 && a == code) code = kTermKeyCtrlLeft;
            for (int a : ctrl_right_alias_)
                if (a > 0 && a == code) code = kTermKeyCtrlRight;
            return TerminalInput{true, code};
        }
        if (r == OK) return TerminalInput{false, static_cast<int>(ch)};
        if (timeout_ms >= 0) return std::nullopt;
        if (errno == EINTR) continue;
        // A wait without limit that keeps failing: the terminal is gone.
        if (++failures >= 50) return std::nullopt;
    }
}

}  // namespace zel
