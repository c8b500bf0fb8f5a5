#pragma once
// What a graph is drawn onto: the drawing frame of a target and the
// drawing primitives. The picture file (graph/picture_writer.h) and the
// graphics driver (graph/driver_sink.h) are the two targets. Coordinates
// are the frame's: x to the right, y downwards.
#include <cstdint>
#include <string_view>

namespace zel {

struct GraphFrame {
    int left, top, right, bottom;  // the plot area
    int width, height;             // largest x and y of the surface
    int char_height, char_width;
    int exponent_x;                // x of the vertical exponent label
    int aspect;                    // 256: square; larger narrows circles
    int segments;                  // chords of a pie's circle
    int aim;                       // intervals an automatic scale aims at
    int symbol_half;               // half size of a data symbol
};

class GraphSink {
public:
    virtual ~GraphSink() = default;
    virtual void move(int x, int y) = 0;
    virtual void line(int x, int y) = 0;
    virtual void set_colour(int n) = 0;      // always takes effect
    virtual void series_colour(int n) = 0;   // the target decides (screen: only in Color)
    virtual void select_font(int f) = 0;     // 0 title, 1 normal
    virtual void char_size(int w, int h) = 0;
    virtual void text(int x, int y, int placement, bool vertical, std::string_view s) = 0;
    virtual void fill_rect(int x1, int y1, int x2, int y2) = 0;
    // A graph that cannot be drawn beeps.
    virtual void beep() = 0;
};

}  // namespace zel
