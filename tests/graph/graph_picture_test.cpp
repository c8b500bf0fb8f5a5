// The picture files of the example graphs, byte for byte, and the drawing
// rules they show, read back record by record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graph/graph_examples.h"
#include "picture/picture_read.h"

namespace zel::testing {
namespace {

using picture::Op;

// Builds graphs in a GraphSheet, has picture() recalculate and write each as a picture file, and
// checks the bytes in one of two ways. Byte tests compare them with fixtures, or write the
// fixtures when ZEL_UPDATE_FIXTURES is 1. The other tests turn them into lines of text with
// records() and look for whole lines, prefixes or neighbouring lines. Heights in those lines count
// upwards, so a frame height y appears as 2310 - y: the axis at 2010 reads as 300.
const std::string kFixtures = ZEL_SOURCE_DIR "/tests/graph/fixtures/";

// The records as lines ("move 400 2080", "text 2 Sales"), y as in the file.
std::vector<std::string> records(const std::vector<std::uint8_t>& file) {
    const picture::PictureRead r = picture::read_picture(file);
    EXPECT_TRUE(r.picture) << r.error;
    std::vector<std::string> out;
    // A gtest ASSERT cannot be used in a function returning a value, so the failure is noted above
    // and an empty list goes back, which keeps the loop from reading a picture that is not there.
    if (!r.picture) return out;
    for (const Op& op : r.picture->ops) {
        const std::string xy = std::to_string(op.x) + " " + std::to_string(op.y);
        switch (op.kind) {
            case Op::Kind::Move: out.push_back("move " + xy); break;
            case Op::Kind::Line: out.push_back("line " + xy); break;
            case Op::Kind::Font: out.push_back("font " + std::to_string(op.value)); break;
            case Op::Kind::CharSize: out.push_back("size " + xy); break;
            case Op::Kind::Colour: out.push_back("colour " + std::to_string(op.value)); break;
            case Op::Kind::Text:
                // The "v" keeps vertical texts apart: a search for "text 2 " finds horizontal ones
                // only.
                out.push_back("text " + std::to_string(op.value) + (op.vertical ? "v" : "") + " " + op.text);
                break;
            case Op::Kind::Polygon: {
                std::string p = "polygon";
                for (int c : op.corners) p += " " + std::to_string(c);
                out.push_back(p);
                break;
            }
        }
    }
    return out;
}

std::size_t count_prefix(const std::vector<std::string>& rs, const std::string& prefix) {
    return static_cast<std::size_t>(
        std::count_if(rs.begin(), rs.end(), [&](const std::string& r) { return r.rfind(prefix, 0) == 0; }));
}

// The whole line must match, so "text 4 " finds only an empty text, while count_prefix would count
// every text placed that way.
bool has(const std::vector<std::string>& rs, const std::string& r) { return std::find(rs.begin(), rs.end(), r) != rs.end(); }

struct Example {
    const char* fixture;
    void (*build)(GraphSheet&);
};

TEST(GraphPicture, ExamplesMatchTheirFixturesByteForByte) {
    const Example examples[] = {
        {"LINE.PIC", line_example},   {"BARBW.PIC", bar_example}, {"STACKED.PIC", stacked_example},
        {"XYMANUAL.PIC", xy_example}, {"PIE.PIC", pie_example},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.fixture);
        GraphSheet s;
        e.build(s);
        int beeps = 0;
        const std::vector<std::uint8_t> bytes = s.picture(&beeps);
        EXPECT_EQ(beeps, 0);
        EXPECT_EQ(bytes.size() % 128, 0u);
        // An update run still checks the beeps and the block size before it writes, but skips the
        // comparison.
        if (updating_fixtures()) {
            write_fixture(kFixtures + e.fixture, bytes);
            continue;
        }
        // Comparing inside EXPECT_TRUE prints the short message instead of the bytes. A fixture
        // that cannot be opened reads as empty and fails here too.
        EXPECT_TRUE(bytes == read_fixture(kFixtures + e.fixture)) << "the picture differs from its fixture";
    }
}

TEST(GraphPicture, AGraphWithNoRangesIsTheOpeningTheTitlesAndTheEnd) {
    GraphSheet s;
    s.g()[gb::kType] = gb::kPie;
    int beeps = 0;
    const std::vector<std::uint8_t> bytes = s.picture(&beeps);
    EXPECT_EQ(beeps, 1);
    std::vector<std::uint8_t> expected(picture::kOpening.begin(), picture::kOpening.end());
    // Numbers are two bytes, high byte first: 0x06 0x3F is 1599 and 0x09 0x06 is 2310. An empty
    // text is its placement byte followed by the closing zero.
    const std::vector<std::uint8_t> records = {
        0xB0,                                // colour 0
        0xA7, 0x00, 0xAC, 0x00, 140, 0x00, 120,  // title font and size
        0xA0, 0x06, 0x3F, 0x09, 0x06,        // move (1599, 0) = (1599, 2310 up)
        0xA8, 0x02, 0x00,                    // the empty first title, below the point
        0xAC, 0x00, 70, 0x00, 60, 0xA7, 0x01,
        0xA0, 0x06, 0x3F, 0x08, 0x3E,        // move (1599, 230 - 30) = 2110 up
        0xA8, 0x04, 0x00,                    // the empty second title, above
        0x60,
    };
    expected.insert(expected.end(), records.begin(), records.end());
    expected.push_back(0x1A);
    expected.resize(128, 0);
    // Even an update run compares with the list above; a mismatch is reported but does not stop
    // the fixture from being written.
    EXPECT_EQ(bytes, expected);
    if (updating_fixtures()) write_fixture(kFixtures + "EMPTY.PIC", bytes);
    EXPECT_EQ(bytes, read_fixture(kFixtures + "EMPTY.PIC"));
}

// Unlike the empty Pie, these graphs stop before their titles. The file must still read as a
// complete picture, since records() parses it.
TEST(GraphPicture, GraphsThatCannotBeDrawnBeepAfterWhatWasDrawn) {
    struct Case {
        const char* what;
        void (*build)(GraphSheet&);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Line with one cell", [](GraphSheet& s) { s.enter("A1", "5"), s.data(0, "A1"); }, {"font 1", "colour 0"}},
        {"XY without an X range", [](GraphSheet& s) { s.g()[gb::kType] = gb::kXY, s.data(0, "A1..A3"); },
         {"font 1", "colour 0"}},
        {"Stacked-Bar with nothing set", [](GraphSheet& s) { s.g()[gb::kType] = gb::kStackedBar; },
         {"font 1", "colour 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GraphSheet s;
        c.build(s);
        int beeps = 0;
        EXPECT_EQ(records(s.picture(&beeps)), c.expected);
        EXPECT_EQ(beeps, 1);
    }
}

TEST(GraphPicture, BlackAndWhiteBarsAreHatchedOutlinesColourBarsFilledPolygons) {
    GraphSheet bw;
    bar_example(bw);
    const auto b = records(bw.picture());
    EXPECT_EQ(count_prefix(b, "polygon"), 0u);
    GraphSheet colour;
    bar_example(colour);
    colour.g()[gb::kColour] = gb::kColourOn;
    const auto c = records(colour.picture());
    // 12 bars and 3 legend boxes.
    EXPECT_EQ(count_prefix(c, "polygon"), 15u);
    // Outlines alone could not make this difference: 15 boxes of four sides are 60 lines, so more
    // than 100 extra must come from hatching.
    EXPECT_GT(count_prefix(b, "line"), count_prefix(c, "line") + 100);
    // The file carries the series colours in black and white too, whereas the screen driver gets
    // them only in Color.
    for (const auto* rs : {&b, &c})
        for (const char* colour_record : {"colour 1", "colour 2", "colour 3"}) EXPECT_TRUE(has(*rs, colour_record));
}

TEST(GraphPicture, HatchingOfABarFollowsItsRange) {
    // One bar per range, A to F, all of height 10 on a manual 0..10 scale.
    GraphSheet s;
    s.g()[gb::kType] = gb::kBar;
    s.g()[gb::kYMode] = gb::kManual;
    gb::set_number(s.g(), gb::kYUpper, 10);
    // Both cells of a range hold 10, so the bars of all series are the same height and the number
    // of moves depends on the hatching.
    for (int n = 0; n < 6; ++n) {
        s.enter(std::string(1, char('A' + n)) + "1", "10");
        s.enter(std::string(1, char('A' + n)) + "2", "10");
        s.data(n, std::string(1, char('A' + n)) + "1.." + std::string(1, char('A' + n)) + "2");
    }
    const auto rs = records(s.picture());
    // Hatch lines come as move, line pairs after each outline; count the
    // moves between one series colour and the next.
    std::vector<std::size_t> moves(7, 0);
    int series = 0;
    for (const std::string& r : rs) {
        // Returning to colour 0 sets series to 0, which stops the counting until the next series
        // colour; moves[0] stays unused.
        if (r.rfind("colour ", 0) == 0) series = std::stoi(r.substr(7));
        if (series > 0 && r.rfind("move", 0) == 0) ++moves[series];
    }
    // Narrow spacing draws about twice the lines of wide; both directions
    // about twice one direction.
    EXPECT_NEAR(double(moves[3]) / moves[1], 2.0, 0.3);
    EXPECT_NEAR(double(moves[4]) / moves[2], 2.0, 0.3);
    EXPECT_NEAR(double(moves[5]) / moves[1], 2.0, 0.3);
    EXPECT_NEAR(double(moves[6]) / moves[5], 2.0, 0.3);
}

TEST(GraphPicture, TitlesMayNameACell) {
    GraphSheet s;
    s.enter("A1", "4567");
    s.sheet.cells.entry(cell_at("A1")).set_format(0x22);  // Currency, 2 decimals
    s.enter("B1", "1");
    s.enter("B2", "2");
    // Two cells are needed, because a Line graph of one cell ends with a beep before any title is
    // written.
    s.data(0, "B1..B2");
    s.title(gb::kTitleFirst, "\\A1");
    s.title(gb::kTitleSecond, "\\no address");
    s.legend(0, "\\B2");
    const auto rs = records(s.picture());
    // The text shows the cell's own format, not just its value.
    EXPECT_TRUE(has(rs, "text 2 $4,567.00"));
    EXPECT_TRUE(has(rs, "text 4 "));   // the second title: empty
    EXPECT_TRUE(has(rs, "text 1 2"));  // the legend: B2's value
}

TEST(GraphPicture, PieSlicesAreAbsoluteSharesLabelledAsPercentages) {
    GraphSheet s;
    s.fill_column('B', 1, {"1", "-1", "2"});
    s.g()[gb::kType] = gb::kPie;
    s.data(0, "B1..B3");
    const auto rs = records(s.picture());
    EXPECT_TRUE(has(rs, "text 1 (25.0%)"));
    EXPECT_TRUE(has(rs, "text 3 (50.0%)"));
    // The slice for -1 may have its label on either side, so both placements are counted: shares
    // of 1, 1 and 2 in 4 give 25% twice.
    EXPECT_EQ(count_prefix(rs, "text 1 (25.0%)") + count_prefix(rs, "text 3 (25.0%)"), 2u);
    // The circle (160 chords) and one radius a slice.
    EXPECT_EQ(count_prefix(rs, "line"), 160u + 3u);
}

TEST(GraphPicture, SkipFactorPutsLabelsAndLongTicksOnEveryThirdPoint) {
    GraphSheet s;
    for (int i = 1; i <= 7; ++i) {
        s.enter("A" + std::to_string(i), "'L" + std::to_string(i));
        s.enter("B" + std::to_string(i), std::to_string(i));
    }
    s.range(gb::kXRange, "A1..A7");
    s.data(0, "B1..B7");
    // The skip factor is a two-byte word in the graph block, so it is not assigned as a single
    // byte. With 3, the points at offsets 0, 3 and 6 are labelled.
    put_u16(s.g().data() + gb::kSkip, 3);
    const auto rs = records(s.picture());
    EXPECT_TRUE(has(rs, "text 2 L1"));
    EXPECT_TRUE(has(rs, "text 2 L4"));
    EXPECT_TRUE(has(rs, "text 2 L7"));
    EXPECT_FALSE(has(rs, "text 2 L2"));
    // Long ticks reach ch/2 = 30 below the axis (2310 - 2010 - 30 = 270), short ones 15.
    std::size_t long_ticks = 0, short_ticks = 0;
    for (std::size_t k = 0; k + 1 < rs.size(); ++k) {
        const std::string& m = rs[k];
        // Only moves that start on the axis, at height 300, are of interest. The substring keeps
        // its leading space, so 1300 does not pass.
        if (m.rfind("move ", 0) != 0 || m.substr(m.rfind(' ')) != " 300") continue;
        const std::string x = m.substr(5, m.rfind(' ') - 5);
        if (rs[k + 1] == "line " + x + " 270") ++long_ticks;
        if (rs[k + 1] == "line " + x + " 285") ++short_ticks;
    }
    EXPECT_EQ(long_ticks, 3u);
    EXPECT_EQ(short_ticks, 4u);
}

TEST(GraphPicture, DataLabelsStopAfterTheLabelRange) {
    GraphSheet s;
    s.fill_column('B', 1, {"1", "2", "3", "4"});
    s.fill_column('C', 1, {"one", "two"});
    s.data(0, "B1..B4");
    s.range(gb::kLabelRange + 0, "C1..C2");
    s.g()[gb::kPlacements + 0] = picture::kAbove;
    const auto rs = records(s.picture());
    EXPECT_TRUE(has(rs, "text 4 one"));
    EXPECT_TRUE(has(rs, "text 4 two"));
    // An empty label written for the third or fourth point would match this prefix as well, so 3
    // shows that nothing was written for them.
    EXPECT_EQ(count_prefix(rs, "text 4 "), 3u);  // the two labels and the second title
}

TEST(GraphPicture, LinesBreakAtBlankCellsAndLabelsPlotAsZero) {
    GraphSheet s;
    s.fill_column('B', 1, {"4", "'label", "", "8"});
    s.data(0, "B1..B4");
    // Symbols are off, so the last point, which has no neighbour to join, leaves no record at all.
    s.g()[gb::kFormats + 0] = gb::kLinesBit;
    const auto rs = records(s.picture());
    // Points 0 and 1 (the label at 0) are joined; 2 is blank, so nothing
    // joins 1 to 2 or 2 to 3. Y runs 0..8 (step 1 over 15 intervals: 0.5),
    // B = 2010 is value 0: the label's point is at y 300 up.
    const std::size_t at = static_cast<std::size_t>(std::find(rs.begin(), rs.end(), "colour 1") - rs.begin());
    // This has to be an ASSERT, since the next lines index past at; it also fails when "colour 1"
    // is missing, as at is then the size.
    ASSERT_EQ(rs.size(), at + 3);  // one segment, then the end
    // Value 4 is half of 8, so it lies halfway between 300 and 2080, at 1190. Four points across
    // 400 to 3000 are 866.67 apart, which puts the second at 1266.
    EXPECT_EQ(rs[at + 1], "move 400 1190");
    EXPECT_EQ(rs[at + 2], "line 1266 300");
}

}  // namespace
}  // namespace zel::testing
