#pragma once
// The graphics driver that shares the text screen: a graph is drawn into
// the display's screen image in braille cells (2 x 4 dots a character
// cell) for lines, bars and fills, its texts as characters at their
// places, in the series colours when the graph is in colour. Its drawing
// surface is the screen's dots: largest x 2 * width - 1, largest y
// 4 * height - 1, characters 2 dots wide and 4 high, square dots.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/driver.h"

namespace zel {

class TerminalGraphics final : public GraphicsDriver {
public:
    TerminalGraphics();

    bool init() override { return true; }
    const std::array<std::uint8_t, 19>& description() const override { return description_; }
    void attach_display(DisplayDriver& display) override;
    void open(std::uint8_t colour) override;
    void colour(int c) override;
    void move_to(int x, int y) override;
    void line_to(int x, int y) override;
    void text(const std::string& s, int alignment, int direction) override;
    void fill_rect(int x1, int y1, int x2, int y2) override;
    void shutdown() override { display_ = nullptr; }

private:
    void describe(int width, int height);
    void dot(int x, int y);
    void put_text_char(int col, int row, std::uint8_t ch);

    std::array<std::uint8_t, 19> description_{};
    DisplayDriver* display_ = nullptr;
    int cols_ = 80, rows_ = 25;
    std::vector<std::uint8_t> dots_;     // per cell: the braille pattern
    std::vector<bool> text_;             // per cell: a text character is there
    bool colour_on_ = false;
    int colour_ = 0;
    int x_ = 0, y_ = 0;
};

}  // namespace zel
