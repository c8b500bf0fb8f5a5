#pragma once
// The screen image a display driver keeps: width x height cells of (byte,
// attribute); a position is row * width + column. Every operation clips to
// the image, so no position or count can reach outside it.
#include <cstdint>
#include <vector>

namespace zel {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class ScreenImage {
public:
    ScreenImage(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    int size() const { return width_ * height_; }

    void put_char(int pos, std::uint8_t ch, std::uint8_t attr);
    void put_text(int pos, const std::uint8_t* text, int n, std::uint8_t attr);
    void put_blanks(int pos, int n);
    void add_highlight(int pos, int n);     // attribute 1
    void remove_highlight(int pos, int n);  // attribute 1 back to 0
    void set_unprotected(int pos, int n);   // attribute 2
    void scroll_down(int first_row, int rows, int first_col, int cols);
    void scroll_up(int first_row, int rows, int first_col, int cols);
    void clear();

    const Cell& at(int pos) const { return cells_[pos]; }
    Cell cell(int pos) const { return valid(pos) ? cells_[pos] : Cell{0, 0}; }
    bool valid(int pos) const { return pos >= 0 && pos < size(); }
    const std::vector<Cell>& cells() const { return cells_; }

private:
    // The part [first, last) of [pos, pos + n) that lies in the image.
    bool clip(int pos, int n, int& first, int& last) const;
    // The rectangle clipped to the image; false when nothing of it is left.
    bool clip_rect(int& first_row, int& rows, int& first_col, int& cols) const;

    int width_, height_;
    std::vector<Cell> cells_;
};

}  // namespace zel
