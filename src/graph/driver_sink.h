#pragma once
// The graphics driver as a drawing target, and the frame its device
// description gives: largest x and y, character height and width, the x of
// the vertical exponent label, the aspect factor and whether the driver
// shares the text screen (16-bit little-endian fields at 0, 2, 4, 8, 10, 16;
// the byte at 18).
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "graph/graph_sink.h"
#include "screen/driver.h"

namespace zel {

struct DriverDescription {
    GraphFrame frame;
    bool shares_text_screen;
};

DriverDescription describe_driver(const std::array<std::uint8_t, 19>& description);

class DriverSink final : public GraphSink {
public:
    DriverSink(GraphicsDriver& driver, bool colour, std::function<void()> beep)
        : driver_(driver), colour_(colour), beep_(std::move(beep)) {}

    void move(int x, int y) override { driver_.move_to(x, y); }
    void line(int x, int y) override { driver_.line_to(x, y); }
    void set_colour(int n) override { driver_.colour(n); }
    void series_colour(int n) override {
        if (colour_) driver_.colour(n);
    }
    void select_font(int) override {}
    void char_size(int, int) override {}
    void text(int x, int y, int placement, bool vertical, std::string_view s) override {
        driver_.move_to(x, y);
        driver_.text(std::string(s), placement, vertical ? 0xFF : 0x00);
    }
    void fill_rect(int x1, int y1, int x2, int y2) override { driver_.fill_rect(x1, y1, x2, y2); }
    void beep() override {
        if (beep_) beep_();
    }

private:
    GraphicsDriver& driver_;
    bool colour_;
    std::function<void()> beep_;
};

}  // namespace zel
