// The graph on the graphics driver: the frame its description gives, the
// primitives as driver operations (series colours only in Color), the
// view's run with a driver of its own display, and the display cleared by
// /Graph Reset Graph and /Worksheet Erase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_session.h"
#include "graph/driver_sink.h"
#include "graph/graph_examples.h"

namespace zel::testing {
namespace {

// Draws graphs on a driver that records its drawing calls as lines of text in ops, so a test can
// count lines by prefix or look for a run of them. The first three tests call describe_driver or
// draw through a DriverSink directly; the last two give the driver to a command session and type
// menu keys, so it has to be set before the keys run. Nothing empties ops, so counts within one
// test add up.
class RecordingGraphics final : public GraphicsDriver {
public:
    // The words at 6, 12 and 14 are left zero by the array's initialiser; only byte 18 depends on
    // the argument.
    explicit RecordingGraphics(bool shares) {
        put_u16(description_.data(), 639);
        put_u16(description_.data() + 2, 199);
        put_u16(description_.data() + 4, 8);
        put_u16(description_.data() + 8, 8);
        put_u16(description_.data() + 10, 4);
        put_u16(description_.data() + 16, 512);
        description_[18] = shares ? 1 : 0;
    }
    bool init() override { return true; }
    const std::array<std::uint8_t, 19>& description() const override { return description_; }
    void open(std::uint8_t colour) override { ops.push_back("open " + std::to_string(colour)); }
    void colour(int c) override { ops.push_back("colour " + std::to_string(c)); }
    void move_to(int x, int y) override { ops.push_back("move " + std::to_string(x) + " " + std::to_string(y)); }
    void line_to(int x, int y) override { ops.push_back("line " + std::to_string(x) + " " + std::to_string(y)); }
    void text(const std::string& s, int a, int d) override {
        ops.push_back("text " + std::to_string(a) + " " + std::to_string(d) + " " + s);
    }
    void fill_rect(int x1, int y1, int x2, int y2) override {
        ops.push_back("fill " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
                      std::to_string(y2));
    }
    void end_drawing() override { ops.push_back("end"); }
    void shutdown() override {}

    std::size_t count(const std::string& prefix) const {
        std::size_t n = 0;
        // rfind from position 0 can match only at the start of a line, so "open" counts openings
        // in whatever colour and "open 0" those in colour 0.
        for (const std::string& o : ops) n += o.rfind(prefix, 0) == 0;
        return n;
    }
    std::vector<std::string> ops;

private:
    std::array<std::uint8_t, 19> description_{};
};

// With the description above the plot area runs from (80, 20) to (607, 159).
TEST(GraphOutput, TheScreenFrameComesFromTheDriversDescription) {
    const DriverDescription d = describe_driver(RecordingGraphics(false).description());
    EXPECT_FALSE(d.shares_text_screen);
    const GraphFrame& f = d.frame;
    EXPECT_EQ(f.left, 9 * 8 + 2 * 4);
    EXPECT_EQ(f.top, 4 + 16);
    EXPECT_EQ(f.right, 639 - 32);
    EXPECT_EQ(f.bottom, 199 - 40);
    EXPECT_EQ(f.aspect, 512);
    EXPECT_EQ(f.segments, 32);
    EXPECT_EQ(f.aim, 10);
    EXPECT_EQ(f.symbol_half, 2);
    EXPECT_TRUE(describe_driver(RecordingGraphics(true).description()).shares_text_screen);
}

TEST(GraphOutput, SeriesColoursReachTheScreenOnlyInColor) {
    for (const bool colour : {false, true}) {
        SCOPED_TRACE(colour ? "Color" : "B&W");
        GraphSheet s;
        bar_example(s);
        if (colour) s.g()[gb::kColour] = gb::kColourOn;
        // GraphSheet::picture() recalculates by itself; this test calls graph_draw directly and
        // has to do it first.
        s.recalc.run();
        RecordingGraphics g(false);
        DriverSink sink(g, colour, [] {});
        graph_draw(GraphSource{s.g(), s.sheet.cells, 0x71}, describe_driver(g.description()).frame, sink);
        // Comparing two bools tests both ways: the colour must appear in Color and must be absent
        // in B&W.
        EXPECT_EQ(g.count("colour 1") > 0, colour);
        EXPECT_EQ(g.count("fill ") > 0, colour);
        EXPECT_GT(g.count("colour 0"), 0u);
        // Texts go to the point first; the Y title is vertical.
        EXPECT_GT(g.count("text 2 0 Regions"), 0u);
        // bar_example sets no Y title, so the text may be empty; the prefix ends after the
        // direction and still matches.
        EXPECT_GT(g.count("text 2 255 "), 0u);
    }
}

TEST(GraphOutput, LinesLeavingThePlotAreaAreClippedAtItsEdge) {
    GraphSheet s;
    s.fill_column('A', 1, {"5", "20", "5"});
    s.data(0, "A1..A3");
    s.g()[gb::kYMode] = gb::kManual;
    gb::set_number(s.g(), gb::kYUpper, 10);
    // Without symbols, no marker strokes come between the moves and lines searched for below.
    s.g()[gb::kFormats] = gb::kLinesBit;
    s.recalc.run();
    RecordingGraphics g(false);
    DriverSink sink(g, false, [] {});
    graph_draw(GraphSource{s.g(), s.sheet.cells, 0x71}, picture_frame(), sink);
    // In the picture frame: 5 lies at y 1120 and 20 at -1550, above T = 230.
    const std::vector<std::string> want = {"move 400 1120", "line 834 230", "move 2566 230", "line 3000 1120"};
    // The four operations must be adjacent. Each slanted line crosses y 230 a third of the way to
    // the middle point at x 1700: 890 of 2670 units up, so near x 833 and 2567. The pen then moves
    // between the crossings instead of drawing along the edge.
    auto at = std::search(g.ops.begin(), g.ops.end(), want.begin(), want.end());
    EXPECT_NE(at, g.ops.end());
}

class GraphDisplayTest : public CommandSession {};

TEST_F(GraphDisplayTest, AnOwnDisplayIsClearedByResetAndEraseAndViewReturnsAtOnce) {
    RecordingGraphics g(false);
    objects.graphs.set_driver(&g);
    run("5~{DOWN}7~/gaA1..A2~v{SNAP}");
    ASSERT_FALSE(snaps.empty());
    EXPECT_EQ(g.count("open 0"), 1u);
    // Ending the drawing is the last thing the view does to the driver.
    EXPECT_EQ(g.ops.back(), "end");
    run("/grg");  // /Graph Reset Graph: the display opened afresh
    EXPECT_EQ(g.count("open 0"), 2u);
    // Reset only opens the display and draws nothing, so the count of ends stays at the view's
    // one.
    EXPECT_EQ(g.count("end"), 1u);
    run("{ESC}{ESC}{ESC}/wey");
    EXPECT_EQ(g.count("open"), 3u);
}

TEST_F(GraphDisplayTest, ASharedScreenIsNotClearedByReset) {
    RecordingGraphics g(true);
    objects.graphs.set_driver(&g);
    // Both commands that reopen a separate display run here, and neither may touch this one.
    run("/grg{ESC}{ESC}/wey");
    EXPECT_EQ(g.count("open"), 0u);
}

}  // namespace
}  // namespace zel::testing
