#pragma once
// The part the linked-in displays share: the screen image every write goes
// to, the cursor, and the image and cursor as last shown. A display derived
// from it decides what `show` does with them.
#include "drivers/screen_image.h"
#include "screen/driver.h"

namespace zel {

class ImageDisplay : public DisplayDriver {
public:
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    void put_char(int pos, std::uint8_t ch, std::uint8_t attr) override { image_.put_char(pos, ch, attr); }
    void put_text(int pos, const std::uint8_t* text, int n, std::uint8_t attr) override {
        image_.put_text(pos, text, n, attr);
    }
    void put_blanks(int pos, int n) override { image_.put_blanks(pos, n); }
    // A row outside the screen hides the cursor; it is kept as the height.
    void set_cursor(int col, int row) override;
    CursorPlace cursor() const override { return {cursor_col_, cursor_row_}; }
    void add_highlight(int pos, int n) override { image_.add_highlight(pos, n); }
    void remove_highlight(int pos, int n) override { image_.remove_highlight(pos, n); }
    void set_unprotected(int pos, int n) override { image_.set_unprotected(pos, n); }
    void scroll_down(int r, int rows, int c, int cols) override { image_.scroll_down(r, rows, c, cols); }
    void scroll_up(int r, int rows, int c, int cols) override { image_.scroll_up(r, rows, c, cols); }
    // The image and the image as last shown become blank ones of the size.
    void resize(ScreenSize size) override;
    std::uint8_t char_at(int pos) const override { return image_.cell(pos).ch; }
    std::uint8_t attr_at(int pos) const override { return image_.cell(pos).attr; }

protected:
    ImageDisplay(int width, int height) : image_(width, height), shown_(width, height) {}
    // The image and the cursor become what was last shown.
    void remember_shown();

    ScreenImage image_;
    ScreenImage shown_;
    int cursor_col_ = 0, cursor_row_ = 0;
    int shown_col_ = 0, shown_row_ = 0;
};

}  // namespace zel
