#pragma once
// The dump display: no terminal. It keeps the screen image and, at each
// show, remembers it "as last shown"; a snapshot appends that screen to the
// dump file:
//
//   @@ screen N beeps B cursor X,Y
//   H lines of text (code page 437 as UTF-8, byte 0 as a blank, trailing
//   blanks removed)
//   with attributes: H lines of one digit per cell, trailing zeros removed
//
// N counts snapshots from 1, B the beeps since the previous snapshot, X,Y is
// the cursor as last shown (Y equal to the height when it is hidden).
#include <cstdio>
#include <memory>
#include <string>

#include "drivers/screen_image.h"
#include "screen/driver.h"

namespace zel {

class DumpDisplay final : public DisplayDriver {
public:
    // Creates (truncates) the dump file; nullptr when it cannot be written.
    static std::unique_ptr<DumpDisplay> create(const std::string& path, int width, int height,
                                               bool with_attributes);
    ~DumpDisplay() override;

    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    bool init() override { return true; }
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
    void beep() override { ++beeps_; }
    void shutdown() override;
    std::uint8_t char_at(int pos) const override { return image_.cell(pos).ch; }
    std::uint8_t attr_at(int pos) const override { return image_.cell(pos).attr; }

    // Appends a snapshot of the screen as last shown; false when the file
    // could not be written.
    bool snapshot();
    // The text a snapshot would append now (without counting it).
    std::string snapshot_text() const;

private:
    DumpDisplay(std::FILE* file, int width, int height, bool with_attributes);

    ScreenImage image_;
    ScreenImage shown_;
    int cursor_col_ = 0, cursor_row_ = 0;
    int shown_col_ = 0, shown_row_ = 0;
    int beeps_ = 0;
    int snapshots_ = 0;
    bool with_attributes_;
    std::FILE* file_;
};

}  // namespace zel
