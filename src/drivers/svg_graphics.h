#pragma once
// The graphics driver with a display of its own: every drawing becomes a
// new SVG file in a directory, GRAPH001.SVG, GRAPH002.SVG, ... (one more
// than the highest number there), written to a temporary file first and
// put in place under a name no file has, so a viewer never sees half a
// drawing and no file is ever replaced. Opening a drawing again (clearing
// the display) writes nothing. The surface is the device description's
// (by default 800 x 600 points, characters 8 by 14).
#include <array>
#include <cstdint>
#include <string>

#include "screen/driver.h"

namespace zel {

class SvgGraphics final : public GraphicsDriver {
public:
    // `description`: the driver file's; all zero takes the default.
    SvgGraphics(std::string directory, const std::array<std::uint8_t, 19>& description);

    // True when the directory exists.
    bool init() override;
    const std::array<std::uint8_t, 19>& description() const override { return description_; }
    void open(std::uint8_t colour) override;
    void colour(int c) override;
    void move_to(int x, int y) override;
    void line_to(int x, int y) override;
    void text(const std::string& s, int alignment, int direction) override;
    void fill_rect(int x1, int y1, int x2, int y2) override;
    void end_drawing() override;
    void shutdown() override {}

    // The SVG document of the drawing so far.
    std::string document() const;
    // The file the last drawing went to ("" when none could be written).
    const std::string& last_file() const { return last_file_; }

private:
    void end_path();

    std::string dir_;
    std::array<std::uint8_t, 19> description_{};
    int width_ = 800, height_ = 600, char_height_ = 14;
    std::string body_;
    std::string path_;   // the path being drawn, "" when none
    bool open_ = false;
    int colour_ = 0;
    int x_ = 0, y_ = 0;
    std::string last_file_;
};

// The colours 0..6 of graphs in files and images, as "#rrggbb".
std::string graph_colour_hex(int c);

}  // namespace zel
