// The linked-in graphics drivers: braille cells in a display's screen
// image, and SVG files written whole under new numbers.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/byte_order.h"
#include "drivers/graph_cells.h"
#include "drivers/svg_graphics.h"
#include "drivers/terminal_graphics.h"
#include "support/fake_devices.h"
#include "support/scratch_dir.h"

namespace zel::testing {
namespace {

TEST(TerminalGraphics, ItsSurfaceIsTheScreensDotsAndItSharesTheScreen) {
    FakeDisplay d(80, 25);
    TerminalGraphics g;
    g.attach_display(d);
    const auto& desc = g.description();
    EXPECT_EQ(get_u16(desc.data()), 159);
    EXPECT_EQ(get_u16(desc.data() + 2), 99);
    EXPECT_EQ(get_u16(desc.data() + 4), 4);
    EXPECT_EQ(get_u16(desc.data() + 8), 2);
    EXPECT_EQ(get_u16(desc.data() + 16), 256);
    EXPECT_NE(desc[18], 0);
}

TEST(TerminalGraphics, DotsTextsAndColoursGoIntoTheScreenImage) {
    FakeDisplay d(40, 10);
    TerminalGraphics g;
    g.attach_display(d);
    g.open(0xFF);
    EXPECT_EQ(d.line(0), "");  // the screen is cleared
    g.colour(2);
    g.move_to(0, 0);
    g.line_to(3, 0);  // the top row of dots of cells 0 and 1
    EXPECT_EQ(d.char_at(0), 0x01 | 0x08);
    EXPECT_EQ(d.char_at(1), 0x01 | 0x08);
    EXPECT_EQ(d.attr_at(0), graph_cells::dots_attr(2));
    g.fill_rect(4, 4, 7, 7);  // cells 2 and 3 of row 1, every dot
    EXPECT_EQ(d.char_at(40 + 2), 0xFF);
    EXPECT_EQ(d.char_at(40 + 3), 0xFF);
    // Text: right of the point, left of it, centred, and down a column.
    g.colour(0);
    g.move_to(20, 8);  // cell 10 of row 2
    g.text("ab", 1, 0);
    g.text("cd", 3, 0);
    EXPECT_EQ(d.line(2).substr(8, 4), "cdab");
    EXPECT_EQ(d.attr_at(80 + 10), graph_cells::text_attr(0));
    g.move_to(2, 20);  // cell 1 of row 5
    g.text("xyz", 2, 0xFF);
    EXPECT_EQ(d.char_at(4 * 40 + 1), 'x');
    EXPECT_EQ(d.char_at(6 * 40 + 1), 'z');
    // Dots never overwrite a text.
    g.move_to(20, 8);
    g.line_to(23, 8);
    EXPECT_EQ(d.char_at(80 + 10), 'a');
    // In black and white every colour is 0; far points are clipped.
    g.open(0x00);
    g.colour(3);
    g.move_to(-1000, -1000);
    g.line_to(1000, 1000);
    EXPECT_EQ(graph_cells::colour(d.attr_at(0)), 0);
    EXPECT_TRUE(graph_cells::is_graph(d.attr_at(0)));
}

TEST(TerminalGraphics, CellGlyphs) {
    EXPECT_EQ(graph_cells::glyph(0x00, graph_cells::dots_attr(0)), U'\u2800');
    EXPECT_EQ(graph_cells::glyph(0xFF, graph_cells::dots_attr(5)), U'\u28FF');
    EXPECT_EQ(graph_cells::glyph('A', graph_cells::text_attr(1)), U'A');
    EXPECT_EQ(graph_cells::glyph(0x20, kAttrNormal), U' ');  // a plain cell: code page 437
}

TEST(SvgGraphics, EachDrawingIsANewFileAfterTheHighestNumber) {
    ScratchDir dir;
    dir.write_file("GRAPH007.SVG", std::string("old"));
    dir.write_file("graph003.svg", std::string("old"));
    SvgGraphics g(dir.root(), {});
    ASSERT_TRUE(g.init());
    EXPECT_EQ(g.description()[18], 0);  // a display of its own
    EXPECT_EQ(get_u16(g.description().data()), 799);
    g.open(0xFF);
    g.colour(1);
    g.move_to(10, 20);
    g.line_to(30, 40);
    g.text("a<b", 1, 0xFF);
    g.fill_rect(5, 5, 1, 9);
    g.end_drawing();
    EXPECT_EQ(g.last_file(), dir.path("GRAPH008.SVG"));
    const std::string svg = dir.read_file("GRAPH008.SVG");
    EXPECT_NE(svg.find("<path d=\"M10 20L30 40\" stroke=\"#1f4fd0\"/>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">a&lt;b</text>"), std::string::npos);
    EXPECT_NE(svg.find("rotate(-90 30 40)"), std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"1\" y=\"5\" width=\"4\" height=\"4\""), std::string::npos);
    EXPECT_EQ(dir.read_file("GRAPH007.SVG"), "old");
    // Opening again (clearing the display) writes nothing; the drawing
    // ended after it, empty as it is, gets the next number.
    g.open(0);
    g.open(0);
    g.end_drawing();
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"GRAPH007.SVG", "GRAPH008.SVG", "GRAPH009.SVG", "graph003.svg"}));
}

TEST(SvgGraphics, ADirectoryThatIsNotThereFailsToLoadOrWritesNothing) {
    SvgGraphics g("/nonexistent-graphs-dir", {});
    EXPECT_FALSE(g.init());
    g.open(0);
    g.end_drawing();
    EXPECT_EQ(g.last_file(), "");
}

}  // namespace
}  // namespace zel::testing
