#pragma once
// The worksheet's main loop in-process, for fixtures that drive the screen,
// the keys and the commands: a display over a real screen image that counts
// what is written, a keyboard typing a script ({SNAP} keeps the screen as
// last shown), the snapshots, and the program's main loop turns
// (ProgramObjects::main_loop_turn: recalc, redisplay, READY entry), errors
// shown in ERROR mode, until the keys run out.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_objects.h"
#include "base/restart.h"
#include "drivers/screen_image.h"
#include "drivers/script_keyboard.h"
#include "screen/driver.h"
#include "ui/ready_entry.h"

namespace zel::testing {

// A display over a real screen image that counts what is written, line by
// line. A test can make it want another size, as a resized terminal does,
// or report a terminal too small.
class CountingDisplay final : public DisplayDriver {
public:
    CountingDisplay(int w, int h) : image_(w, h), shown_(w, h), written_(static_cast<std::size_t>(h), 0) {}
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    bool init() override { return true; }
    void put_char(int pos, std::uint8_t ch, std::uint8_t attr) override {
        check(pos, 1);
        image_.put_char(pos, ch, attr);
    }
    void put_text(int pos, const std::uint8_t* text, int n, std::uint8_t attr) override {
        check(pos, n);
        image_.put_text(pos, text, n, attr);
    }
    void put_blanks(int pos, int n) override {
        check(pos, n);
        image_.put_blanks(pos, n);
    }
    void show() override {
        shown_ = image_;
        shown_cursor_col = cursor_col;
        shown_cursor_row = cursor_row;
        ++shows;
    }
    void set_cursor(int c, int r) override {
        cursor_col = c;
        cursor_row = r;
    }
    CursorPlace cursor() const override { return {cursor_col, cursor_row}; }
    void add_highlight(int pos, int n) override {
        check(pos, n, false);
        highlight_cells += n;
        image_.add_highlight(pos, n);
    }
    void remove_highlight(int pos, int n) override {
        check(pos, n, false);
        highlight_cells += n;
        image_.remove_highlight(pos, n);
    }
    void set_unprotected(int pos, int n) override {
        check(pos, n, false);
        image_.set_unprotected(pos, n);
    }
    void scroll_down(int r, int rows, int c, int cols) override {
        ++scrolls;
        image_.scroll_down(r, rows, c, cols);
    }
    void scroll_up(int r, int rows, int c, int cols) override {
        ++scrolls;
        image_.scroll_up(r, rows, c, cols);
    }
    void beep() override { ++beeps; }
    void shutdown() override {}
    std::uint8_t char_at(int pos) const override { return image_.cell(pos).ch; }
    std::uint8_t attr_at(int pos) const override { return image_.cell(pos).attr; }
    std::optional<ScreenSize> size_wanted() const override { return wanted; }
    void resize(ScreenSize size) override {
        image_ = ScreenImage(size.width, size.height);
        shown_ = ScreenImage(size.width, size.height);
        written_.assign(static_cast<std::size_t>(size.height), 0);
        wanted.reset();
        ++resizes;
    }
    bool too_small() const override { return small; }

    // Line `row` of the image (or of the screen as last shown), trailing blanks removed.
    std::string line(int row, bool as_shown = false) const { return text(row, 0, width(), as_shown, true); }
    // Characters [col, col + n) of line `row`.
    std::string text(int row, int col, int n, bool as_shown = false, bool trim = false) const {
        const ScreenImage& im = as_shown ? shown_ : image_;
        std::string s;
        for (int c = col; c < col + n && c < width(); ++c) s += static_cast<char>(im.cell(row * width() + c).ch);
        if (trim)
            while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    // Attribute digits of line `row`, trailing zeros removed.
    std::string attrs(int row, bool as_shown = false) const {
        const ScreenImage& im = as_shown ? shown_ : image_;
        std::string s;
        for (int c = 0; c < width(); ++c) s += static_cast<char>('0' + im.cell(row * width() + c).attr);
        while (!s.empty() && s.back() == '0') s.pop_back();
        return s;
    }
    std::uint8_t attr(int col, int row) const { return image_.cell(row * width() + col).attr; }

    void reset_counts() {
        std::fill(written_.begin(), written_.end(), 0);
        highlight_cells = scrolls = beeps = 0;
        outside = false;
    }
    // Characters written (not attribute changes) on a line since reset_counts.
    int written(int row) const { return written_[static_cast<std::size_t>(row)]; }
    int written_total() const {
        int n = 0;
        for (int v : written_) n += v;
        return n;
    }

    int beeps = 0, shows = 0, scrolls = 0, highlight_cells = 0, resizes = 0;
    int cursor_col = 0, cursor_row = 0, shown_cursor_col = 0, shown_cursor_row = 0;
    bool outside = false;  // something was asked to be written outside the image
    std::optional<ScreenSize> wanted;  // the size the display asks for
    bool small = false;                // the terminal is too small

private:
    // Notes writes outside the image; counts characters written per line.
    void check(int pos, int n, bool count = true) {
        if (n < 0 || pos < 0 || pos + n > image_.size()) {
            outside = true;
            return;
        }
        if (count)
            for (int p = pos; p < pos + n; ++p) ++written_[static_cast<std::size_t>(p / width())];
    }

    ScreenImage image_, shown_;
    std::vector<int> written_;
};

// Keys typed from a script; the script can be replaced between runs.
struct EndOfScript {};

class ScriptKeys final : public KeyboardDriver {
public:
    void load(std::string_view script, std::function<void()> on_snapshot) {
        kb_ = std::make_unique<ScriptKeyboard>(parse_script(script));
        kb_->on_snapshot = std::move(on_snapshot);
        kb_->on_end = [] { throw EndOfScript{}; };
    }
    bool init() override { return true; }
    std::uint16_t take(int mode) override {
        if (!kb_) throw EndOfScript{};
        return kb_->take(mode);
    }
    std::uint16_t peek(int mode) override { return kb_ ? kb_->peek(mode) : kRawNone; }
    LockStates locks() override { return kb_ ? kb_->locks() : LockStates{}; }
    void shutdown() override {}
    bool is_scripted() const override { return true; }

private:
    std::unique_ptr<ScriptKeyboard> kb_;
};

struct Snap {
    std::vector<std::string> lines, attrs;
    int beeps = 0, cursor_col = 0, cursor_row = 0;
    const std::string& line(int row) const { return lines[static_cast<std::size_t>(row)]; }
    std::string text(int row, int col, int n) const {
        std::string s = line(row);
        s.resize(static_cast<std::size_t>(std::max<int>(static_cast<int>(s.size()), col + n)), ' ');
        return s.substr(static_cast<std::size_t>(col), static_cast<std::size_t>(n));
    }
    char attr(int row, int col) const {
        const std::string& a = attrs[static_cast<std::size_t>(row)];
        return col < static_cast<int>(a.size()) ? a[static_cast<std::size_t>(col)] : '0';
    }
    std::string mode() const { return text(0, 75, 5); }
    std::string dump() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
};

// The screen as last shown.
inline Snap snapshot_of(const CountingDisplay& d) {
    Snap sn;
    for (int r = 0; r < d.height(); ++r) {
        sn.lines.push_back(d.line(r, true));
        sn.attrs.push_back(d.attrs(r, true));
    }
    sn.beeps = d.beeps;
    sn.cursor_col = d.shown_cursor_col;
    sn.cursor_row = d.shown_cursor_row;
    return sn;
}

// Turns of the main loop until the keys run out. An error raised in a turn
// is kept in `pending_error` and `last_error` and shown in ERROR mode at
// the start of the next turn.
inline void run_main_loop(ProgramObjects& objects, int& pending_error, int& last_error) {
    for (;;) {
        try {
            if (pending_error >= 0) {
                const int e = pending_error;
                pending_error = -1;
                objects.errors.report(e);
                objects.screen.shown_mask() = shown::kAll;
            }
            objects.main_loop_turn();
        } catch (const Restart& r) {
            if (r.is_error()) {
                pending_error = r.error;
                last_error = r.error;
            }
        } catch (const EndOfScript&) {
            return;
        }
    }
}

}  // namespace zel::testing
