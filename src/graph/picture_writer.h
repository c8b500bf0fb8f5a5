#pragma once
// The picture file as a drawing target: each primitive becomes its record
// (files/picture_format.h) in a byte sink, y turned to count upwards. The
// frame of a picture file is fixed.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "files/byte_stream.h"
#include "files/picture_format.h"
#include "graph/graph_sink.h"

namespace zel {

// The frame every picture file is drawn in.
GraphFrame picture_frame();

class PictureWriter final : public GraphSink {
public:
    // `on_beep`: what a graph that cannot be drawn does besides (a beep).
    explicit PictureWriter(ByteSink& out, std::function<void()> on_beep = {}) : out_(out), on_beep_(std::move(on_beep)) {}

    void opening();  // the 19-byte opening
    void end();      // the end record (the file's own end is the file's)

    void move(int x, int y) override { point(picture::kMove, x, y); }
    void line(int x, int y) override { point(picture::kLine, x, y); }
    void set_colour(int n) override;
    void series_colour(int n) override { set_colour(n); }
    void select_font(int f) override;
    void char_size(int w, int h) override;
    void text(int x, int y, int placement, bool vertical, std::string_view s) override;
    void fill_rect(int x1, int y1, int x2, int y2) override;
    void beep() override {
        ++beeps_;
        if (on_beep_) on_beep_();
    }

    int beeps() const { return beeps_; }

private:
    void point(std::uint8_t code, int x, int y);
    void put_xy(std::vector<std::uint8_t>& b, int x, int y) const;
    void emit(const std::vector<std::uint8_t>& b) { out_.write(b.data(), b.size()); }

    ByteSink& out_;
    std::function<void()> on_beep_;
    int beeps_ = 0;
};

}  // namespace zel
