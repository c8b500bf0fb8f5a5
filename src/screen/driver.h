#pragma once
// The four device drivers as the program sees them. Display, keyboard,
// printer and graphics are reached only through these operations; the
// drivers themselves are linked in (src/drivers) and a driver file selects
// one of them (screen/driver_loader.h).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zel {

// Driver kinds as they stand in a driver file's header.
enum class DriverKind : std::uint16_t { Display = 0, Graphics = 1, Keyboard = 2, Printer = 3 };

// Screen attributes.
inline constexpr std::uint8_t kAttrNormal = 0;
inline constexpr std::uint8_t kAttrHighlight = 1;
inline constexpr std::uint8_t kAttrUnprotected = 2;
inline constexpr std::uint8_t kAttrWait = 9;

// Raw key codes from the keyboard driver: 32..126 are the characters
// themselves; the special keys are translated by the key layer.
inline constexpr std::uint16_t kRawNone = 65535;    // peek: no key waiting
inline constexpr std::uint16_t kRawCtrlBreak = 138;

// A screen's size in characters and lines.
struct ScreenSize {
    int width = 0, height = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// Where a display's cursor is; a row of the screen's height hides it.
struct CursorPlace {
    int col = 0, row = 0;
    friend bool operator==(const CursorPlace&, const CursorPlace&) = default;
};

// Display: keeps a screen image of width x height cells (byte, attribute);
// a position is row * width + column. Only `show` makes the image visible.
//
// A display that follows its terminal's size changes size only when the
// program asks it to: a resized terminal makes it want a size, and the
// program takes it at its next key wait (ScreenWriter::follow_display_size).
// A display of a fixed size (a dump display) never wants one.
class DisplayDriver {
public:
    virtual ~DisplayDriver() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual bool init() = 0;                                   // initialise text display
    virtual void put_char(int pos, std::uint8_t ch, std::uint8_t attr) = 0;
    virtual void put_text(int pos, const std::uint8_t* text, int n, std::uint8_t attr) = 0;
    virtual void put_blanks(int pos, int n) = 0;               // attribute 0
    virtual void show() = 0;                                   // before every key wait
    virtual void set_cursor(int col, int row) = 0;             // row == height hides it
    // The cursor as last set (a display that does not keep it: hidden).
    virtual CursorPlace cursor() const { return {0, height()}; }
    virtual void add_highlight(int pos, int n) = 0;            // attribute 1 on n cells
    virtual void remove_highlight(int pos, int n) = 0;
    virtual void set_unprotected(int pos, int n) = 0;          // attribute 2 on n cells
    // Scroll the rectangle (first row, rows, first column, width) one line.
    virtual void scroll_down(int first_row, int rows, int first_col, int cols) = 0;
    virtual void scroll_up(int first_row, int rows, int first_col, int cols) = 0;
    virtual void beep() = 0;
    virtual void shutdown() = 0;
    // The size the terminal was resized to since the image took its size,
    // or nothing.
    virtual std::optional<ScreenSize> size_wanted() const { return std::nullopt; }
    // The image becomes the wanted size, all blank; the cursor stays where
    // it still fits and is hidden otherwise.
    virtual void resize(ScreenSize) {}
    // True while the terminal is smaller than the program accepts: the
    // display shows a notice instead of its image (and keeps its size), and
    // the keys typed meanwhile are not for the worksheet.
    virtual bool too_small() const { return false; }
    // The image as last written (for tests and snapshots).
    virtual std::uint8_t char_at(int pos) const = 0;
    virtual std::uint8_t attr_at(int pos) const = 0;
};

struct LockStates {
    bool caps = false, scroll = false, num = false;
    friend bool operator==(const LockStates&, const LockStates&) = default;
};

class KeyboardDriver {
public:
    virtual ~KeyboardDriver() = default;
    virtual bool init() = 0;
    virtual std::uint16_t take(int mode) = 0;  // waits; raw code
    virtual std::uint16_t peek(int mode) = 0;  // raw code or kRawNone
    virtual LockStates locks() = 0;
    virtual void shutdown() = 0;
    // A scripted keyboard types each key when it is asked for: it keeps its
    // keys when the program discards typed-ahead keys, and waiting on it
    // never polls.
    virtual bool is_scripted() const { return false; }
};

class PrinterDriver {
public:
    virtual ~PrinterDriver() = default;
    virtual bool init() = 0;
    virtual bool prepare(int interface, int baud_index) = 0;
    virtual bool print_char(std::uint8_t ch) = 0;     // false: printer failure
    virtual bool send_setup(std::uint8_t byte) = 0;   // false: printer failure
    // Ends the print job begun since `prepare` (a spooler gets the job now);
    // false: the job failed after all.
    virtual bool end_job() { return true; }
    // The lines of a page for the job begun by the last `prepare` (a
    // printer that lays out pages itself breaks them there; paper does not
    // need to be told).
    virtual void set_page_length(int lines) { (void)lines; }
    virtual void shutdown() = 0;
};

class GraphicsDriver {
public:
    virtual ~GraphicsDriver() = default;
    virtual bool init() = 0;
    virtual const std::array<std::uint8_t, 19>& description() const = 0;
    virtual void open(std::uint8_t colour) = 0;   // 0 black and white, 255 colour
    virtual void colour(int c) = 0;
    virtual void move_to(int x, int y) = 0;
    virtual void line_to(int x, int y) = 0;
    virtual void text(const std::string& s, int alignment, int direction) = 0;
    virtual void fill_rect(int x1, int y1, int x2, int y2) = 0;
    virtual void shutdown() = 0;
    // The drawing begun by `open` is complete: a driver that keeps its
    // drawings (as files) puts this one out now.
    virtual void end_drawing() {}
    // The display, once it is loaded: a driver that shares the text screen
    // draws through the display's screen image.
    virtual void attach_display(DisplayDriver&) {}
};

}  // namespace zel
