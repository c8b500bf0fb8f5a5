#pragma once
// The screen writer: everything the program shows goes through it into the
// display driver's screen image. It keeps the write position and attribute,
// the mode and status indicators, the shown-parts mask and the redraw mark.
//
// It owns the screen's size for the program: everything above the driver
// reads it from here, and `follow_display_size` is the one place where it
// changes (the redisplay follows it, see Redisplay::follow_screen_size).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "formula/recalc_state.h"
#include "screen/driver.h"

namespace zel {

// Mode numbers and the words the mode indicator shows.
enum class Mode : std::uint8_t {
    Value = 0, Point = 1, Edit = 2, Menu = 3, Error = 4, Label = 5, Ready = 6, Find = 7, Help = 8,
};
const char* mode_word(Mode m);  // "VALUE", "POINT", ...

// Bits of the shown-parts mask.
namespace shown {
inline constexpr std::uint16_t kWindow = 1 << 0;   // worksheet window and panel line 1
inline constexpr std::uint16_t kMode = 1 << 1;
inline constexpr std::uint16_t kEnd = 1 << 2;
inline constexpr std::uint16_t kScroll = 1 << 3;
inline constexpr std::uint16_t kCaps = 1 << 4;
inline constexpr std::uint16_t kNum = 1 << 5;
inline constexpr std::uint16_t kCirc = 1 << 6;
inline constexpr std::uint16_t kCalc = 1 << 7;
inline constexpr std::uint16_t kCmd = 1 << 8;
inline constexpr std::uint16_t kStep = 1 << 9;
inline constexpr std::uint16_t kAll = 0x3FF;
inline constexpr std::uint16_t kHelp = kMode | kCmd;  // while a help screen shows
}  // namespace shown

enum class CmdIndicator : std::uint8_t { Off, Cmd, Sst };

struct Indicators {
    Mode mode = Mode::Ready;
    CmdIndicator cmd = CmdIndicator::Off;
    bool end = false, step = false;
    const RecalcState* recalc = nullptr;  // CALC and CIRC, as the recalculation keeps them
    LockStates locks;
};

class ScreenWriter {
public:
    explicit ScreenWriter(DisplayDriver& display);

    int width() const { return width_; }
    int height() const { return height_; }
    DisplayDriver& display() { return display_; }

    // Takes the size the display wants after its terminal was resized:
    // the image gets the new size, the control panel and the window lines
    // stay at the top as far as they fit, and the status line moves to the
    // new last line; the indicators are left for show_indicators to draw at
    // their new places. False when the display wants no new size (the
    // screen is then left as it is).
    bool follow_display_size();

    void set_write_position(int col, int line) { col_ = col; line_ = line; }
    int write_col() const { return col_; }
    int write_line() const { return line_; }
    void set_attribute(std::uint8_t a) { attr_ = a; }
    std::uint8_t attribute() const { return attr_; }

    void put_char(std::uint8_t ch);
    void put_text(std::string_view s);
    void put_blanks(int count);
    void clear_to_end_of_line();
    void clear_lines(int first, int count);
    void clear_panel();       // lines 1 and 2, and the left half of the status line
    void clear_screen();

    // Redirection of put_char into a 242-character text buffer. A carriage
    // return written while redirected ends the buffer's line: trailing blanks
    // are dropped and the line is handed to the line consumer (printing).
    void cell_text_to_buffer(bool on);
    bool redirected() const { return redirect_; }
    const std::string& buffer() const { return buffer_; }
    void set_line_consumer(std::function<void(const std::string&)> f) { line_consumer_ = std::move(f); }

    Indicators& indicators() { return ind_; }
    // The recalculation's hooks pointed at this screen (WAIT, redraw marks).
    RecalcDisplay recalc_display() {
        return RecalcDisplay{[this] { show_wait(); }, [this] { mark_for_redraw(); }};
    }
    const Indicators& indicators() const { return ind_; }
    void set_mode(Mode m) { ind_.mode = m; }
    Mode mode() const { return ind_.mode; }
    std::uint16_t& shown_mask() { return mask_; }

    void show_indicators();   // from the current states, as the mask selects
    void show_wait();         // "WAIT " over the mode indicator, then show

    void mark_for_redraw() { redraw_ = true; }
    bool marked_for_redraw() const { return redraw_; }
    void clear_redraw_mark() { redraw_ = false; }

    // Whether the windows are what the screen shows: the shown-parts mask
    // has them and no page (ScreenPage) lies over them.
    bool shows_windows() const { return (mask_ & shown::kWindow) && pages_ == 0; }

    void show() { display_.show(); }
    void beep() { display_.beep(); }
    void hide_cursor() { display_.set_cursor(0, height_); }

private:
    void put_indicator(bool on, int line, int col, const char* word, int len);

    DisplayDriver& display_;
    int width_, height_;
    int col_ = 0, line_ = 0;
    std::uint8_t attr_ = kAttrNormal;
    bool redirect_ = false;
    std::string buffer_;
    std::function<void(const std::string&)> line_consumer_;
    Indicators ind_;
    std::uint16_t mask_ = shown::kAll;
    bool redraw_ = true;
    int pages_ = 0;

    friend class ScreenPage;
};

// While one lives, the screen shows a page of its own over the windows (a
// status screen, a list of files) and waits for a key: a resize then keeps
// the page as it is, and the windows are drawn for the new size once the
// page is gone (the screen is marked for redrawing).
class ScreenPage {
public:
    explicit ScreenPage(ScreenWriter& screen) : screen_(screen) { ++screen_.pages_; }
    ~ScreenPage() { --screen_.pages_; }
    ScreenPage(const ScreenPage&) = delete;
    ScreenPage& operator=(const ScreenPage&) = delete;

private:
    ScreenWriter& screen_;
};

}  // namespace zel
