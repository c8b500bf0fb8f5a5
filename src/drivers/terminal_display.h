#pragma once
// The terminal display: keeps its own screen image and draws it on the
// terminal only at `show`, and then only the cells that changed since the
// last show. Attribute 1 shows in reverse video, 2 in a colour of its own
// (bold without colours), 9 blinking in reverse video.
#include <memory>

#include "drivers/screen_image.h"
#include "drivers/terminal_port.h"
#include "screen/driver.h"

namespace zel {

class TerminalDisplay final : public DisplayDriver {
public:
    TerminalDisplay(std::shared_ptr<TerminalPort> port, int width, int height);
    ~TerminalDisplay() override;

    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    bool init() override;
    void put_char(int pos, std::uint8_t ch, std::uint8_t attr) override { image_.put_char(pos, ch, attr); }
    void put_text(int pos, const std::uint8_t* text, int n, std::uint8_t attr) override {
        image_.put_text(pos, text, n, attr);
    }
    void put_blanks(int pos, int n) override { image_.put_blanks(pos, n); }
    void show() override;
    void set_cursor(int col, int row) override;
    void add_highlight(int pos, int n) override { image_.add_highlight(pos, n); }
    void remove_highlight(int pos, int n) override { image_.remove_highlight(pos, n); }
    void set_unprotected(int pos, int n) override { image_.set_unprotected(pos, n); }
    void scroll_down(int r, int rows, int c, int cols) override { image_.scroll_down(r, rows, c, cols); }
    void scroll_up(int r, int rows, int c, int cols) override { image_.scroll_up(r, rows, c, cols); }
    void beep() override;
    void shutdown() override;
    std::uint8_t char_at(int pos) const override { return image_.cell(pos).ch; }
    std::uint8_t attr_at(int pos) const override { return image_.cell(pos).attr; }

private:
    void repaint_shown();  // draws everything last shown again

    std::shared_ptr<TerminalPort> port_;
    ScreenImage image_;
    ScreenImage shown_;        // what the terminal shows
    bool shown_valid_ = false; // false: the terminal holds something else
    int cursor_col_ = 0, cursor_row_ = 0;
    int shown_col_ = 0, shown_row_ = 0;
};

}  // namespace zel
