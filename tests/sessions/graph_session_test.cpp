// Scripted sessions of the /Graph commands through the real program: the
// settings through a saved worksheet, views on the terminal graphics driver
// (braille through the dump display's snapshots) and on the svg driver,
// saving without a graphics driver, and the GRAPH key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "files/record_types.h"
#include "graph/graph_examples.h"
#include "sheet/graph_block.h"
#include "support/session.h"

namespace zel::testing {
namespace {

namespace gb = graph_block;

// The data of the record of `type` in a worksheet file.
std::vector<std::uint8_t> record_of(const std::string& file, std::uint16_t type) {
    std::size_t at = 0;
    // Each record is a 4-byte header, type then data length as 16-bit numbers, followed by its
    // data. The test for `at + 4` keeps both header reads inside the file.
    while (at + 4 <= file.size()) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(file.data() + at);
        const std::uint16_t t = get_u16(p), n = get_u16(p + 2);
        // A record whose length runs past the end of the file stops the search, so the copy below
        // cannot read beyond the string.
        if (at + 4 + n > file.size()) break;
        if (t == type) return std::vector<std::uint8_t>(p + 4, p + 4 + n);
        // The header is counted as well: a record with 2 data bytes moves `at` by 6, and one with
        // none still moves it by 4, so the loop ends.
        at += 4u + n;
    }
    // A missing record and a record without data both come back empty, so callers check the size
    // before they look at any byte.
    return {};
}

// Braille characters are U+2800 to U+28FF, in UTF-8 E2 A0 80 to E2 A3 BF. Masking the second byte
// with 0xFC turns A0..A3 into A0, so the first two bytes decide. Writing the bound as `i + 2 <
// size` also keeps lines shorter than three bytes from wrapping the unsigned arithmetic.
bool has_braille(const Snapshot& s) {
    for (const std::string& l : s.lines)
        for (std::size_t i = 0; i + 2 < l.size(); ++i)
            if (static_cast<unsigned char>(l[i]) == 0xE2 && (static_cast<unsigned char>(l[i + 1]) & 0xFC) == 0xA0)
                return true;
    return false;
}

// Puts the labels Jan, Feb, Mar in A1..A3 and 10, 30, 20 in B1..B3, then returns the pointer to
// A1; `~` is Enter. The scripts below name these ranges.
constexpr const char* kData = "'Jan~{DOWN}'Feb~{DOWN}'Mar~{HOME}{RIGHT}10~{DOWN}30~{DOWN}20~{HOME}";

class GraphSession : public ::testing::Test {
protected:
    // The leading "x" answers the start-up screen, which waits for a key. A bad exit status is
    // only an EXPECT, so the result is still returned and callers must assert the number of
    // snapshots before indexing them.
    SessionResult run(const std::string& script, const std::vector<std::string>& setup = {}) {
        s.setup(setup);
        SessionResult r = s.run("x" + script);
        EXPECT_EQ(r.exit_status, 0) << r.output;
        return r;
    }
    std::string work_file(const std::string& name) const {
        // The temporary stream lives until the end of the full expression, long enough for the
        // iterators. A file that cannot be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(*std::make_unique<std::ifstream>(s.work() + "/" + name, std::ios::binary)),
                           std::istreambuf_iterator<char>());
    }
    Session s;
};

TEST_F(GraphSession, SettingsRoundTripThroughASavedWorksheet) {
    // The keys form one unbroken walk through the menus, so each piece starts in the menu where
    // the previous one ended. The "o" before the legend enters Options, and the closing "qq"
    // leaves Options and then Graph.
    const std::string settings =
        "/gtb"                       // Bar
        "xA1..A3~aB1..B3~"           // X and A ranges
        "olaSales~"                  // legend A
        "tfFirst quarter~"           // first title
        "gb"                         // grid both
        "c"                          // Color
        "syml3~u7~ff1~q"             // Y scale: manual 3..7, Fixed 1
        "ss3~"                       // skip factor 3
        "fasq"                       // A: symbols only
        "daB1..B3~aq"                // data labels of A, Above
        "qq";
    // The worksheet is erased between saving ONE and retrieving it, so whatever TWO holds must
    // have come from the file and not from settings left in memory.
    const SessionResult r =
        run(std::string(kData) + settings + "/fsONE~/wey/frONE~/fsTWO~{SNAP}");
    ASSERT_FALSE(r.snaps.empty());
    const std::string one = work_file("ONE.WKS"), two = work_file("TWO.WKS");
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one, two);
    const std::vector<std::uint8_t> block = record_of(one, rec::CURRENT_GRAPH);
    // Must be an ASSERT: the copy below writes into the fixed-size `g` without a bounds check.
    ASSERT_EQ(block.size(), kGraphBlockSize);
    GraphBlock g;
    std::copy(block.begin(), block.end(), g.begin());
    EXPECT_EQ(g[gb::kType], gb::kBar);
    // Ranges are zero-based, column before row, first corner then last: A1..A3 is {0, 0, 0, 2} and
    // B1..B3 is {1, 0, 1, 2}.
    EXPECT_EQ(gb::stored_range(g, gb::kXRange), (Range{0, 0, 0, 2}));
    EXPECT_EQ(gb::stored_range(g, gb::kDataRange), (Range{1, 0, 1, 2}));
    EXPECT_EQ(gb::stored_range(g, gb::kLabelRange), (Range{1, 0, 1, 2}));
    EXPECT_FALSE(gb::is_set(g, gb::kDataRange + 1));
    EXPECT_EQ(gb::text(g, gb::legend(0), gb::kLegendSize), "Sales");
    EXPECT_EQ(gb::text(g, gb::kTitleFirst, gb::kTitleSize), "First quarter");
    EXPECT_EQ(g[gb::kGrid], 3);
    EXPECT_EQ(g[gb::kColour], 0xFF);
    EXPECT_EQ(g[gb::kYMode], 0xFF);
    EXPECT_EQ(gb::number(g, gb::kYLower), 3.0);
    EXPECT_EQ(gb::number(g, gb::kYUpper), 7.0);
    EXPECT_EQ(g[gb::kYFormat], 0x01);
    EXPECT_EQ(gb::skip_factor(g), 3);
    EXPECT_EQ(g[gb::kFormats + 0], gb::kSymbolsBit);
    // The script changes the format of A only, so the next entry keeps the value it has when
    // nobody sets it.
    EXPECT_EQ(g[gb::kFormats + 1], 3);
    EXPECT_EQ(g[gb::kPlacements + 0], 4);
}

TEST_F(GraphSession, SkipFactorOutOfLimitsIsRefusedAndAskedAgain) {
    // Tries both sides of the limits: 0 and 2049 are refused, 2048 is taken. The `~` after each of
    // the first two snapshots dismisses the message, and the next number answers the repeated
    // question.
    const SessionResult r = run("/goss0~{SNAP}~2049~{SNAP}~2048~{SNAP}qq/fsS~");
    ASSERT_GE(r.snaps.size(), 3u);
    EXPECT_NE(r.snaps[0].dump().find("Skip factor out of limits"), std::string::npos) << r.snaps[0].dump();
    EXPECT_NE(r.snaps[1].dump().find("Skip factor out of limits"), std::string::npos) << r.snaps[1].dump();
    EXPECT_EQ(r.snaps[2].dump().find("Skip factor out of limits"), std::string::npos) << r.snaps[2].dump();
    const std::vector<std::uint8_t> block = record_of(work_file("S.WKS"), rec::CURRENT_GRAPH);
    ASSERT_EQ(block.size(), kGraphBlockSize);
    EXPECT_EQ(get_u16(block.data() + gb::kSkip), 2048);
}

TEST_F(GraphSession, TerminalViewShowsBrailleAndTheNextKeyBringsTheScreenBack) {
    // "q" ends the view and is not acted upon: the Graph menu stays.
    const SessionResult r =
        run(std::string(kData) + "/gxA1..A3~aB1..B3~vq{SNAP}v{SNAP}q{SNAP}q{SNAP}", {"--graphics", "terminal"});
    ASSERT_EQ(r.snaps.size(), 5u);  // and the last one at the end of the script
    // `before` is taken after a first view has been ended, so the menu highlight already stands on
    // View, as it will after the second view.
    const Snapshot &before = r.snaps[0], &view = r.snaps[1], &after = r.snaps[2];
    EXPECT_FALSE(has_braille(before));
    EXPECT_TRUE(has_braille(view)) << view.dump();
    EXPECT_NE(view.dump().find("Jan"), std::string::npos) << view.dump();
    EXPECT_EQ(view.dump().find("READY"), std::string::npos);
    EXPECT_EQ(after.lines, before.lines) << after.dump();
    // Equal text could still hide a lost highlight, so the attributes are compared too.
    EXPECT_EQ(after.attrs, before.attrs);
    EXPECT_NE(r.snaps[3].dump().find("READY"), std::string::npos) << r.snaps[3].dump();
}

TEST_F(GraphSession, TheGraphKeyViewsFromReadyAndItsEndingKeyTypesNothing) {
    // The 5 ends the view. Had it also been typed, the last snapshot would show an entry begun
    // instead of the first snapshot's screen.
    const SessionResult r = run(std::string(kData) + "/gxA1..A3~aB1..B3~q{SNAP}{GRAPH}{SNAP}5{SNAP}", {"--graphics", "terminal"});
    ASSERT_GE(r.snaps.size(), 3u);
    EXPECT_TRUE(has_braille(r.snaps[1])) << r.snaps[1].dump();
    EXPECT_EQ(r.snaps[2].lines, r.snaps[0].lines) << r.snaps[2].dump();
    EXPECT_NE(r.snaps[2].dump().find("READY"), std::string::npos);
}

TEST_F(GraphSession, SvgViewWritesANewNumberedFileEachTime) {
    std::filesystem::create_directories(s.home() + "/GR");
    // This driver needs no key to end a view: the second "v" is a new View command and writes the
    // second file. "rg" then resets the graph.
    const SessionResult r =
        run(std::string(kData) + "/gxA1..A3~aB1..B3~v{SNAP}vrg{SNAP}q", {"--graphics", "svg:GR"});
    ASSERT_GE(r.snaps.size(), 2u);
    EXPECT_NE(r.snaps[0].dump().find("Type  X  A  B  C  D  E  F  Reset  View"), std::string::npos)
        << r.snaps[0].dump();
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(s.home() + "/GR")) names.push_back(e.path().filename());
    // Directory iteration has no defined order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    // The reset cleared the display: no file for it.
    EXPECT_EQ(names, (std::vector<std::string>{"GRAPH001.SVG", "GRAPH002.SVG"}));
    const std::string svg = s.read_file("GR/GRAPH001.SVG");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find(">Jan</text>"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST_F(GraphSession, WithoutAGraphicsDriverViewBeepsAndSaveWritesThePicture) {
    // No range is set, so the saved picture is an empty one. The second save meets the existing
    // EMPTY.PIC, and "r" answers that prompt with Replace.
    const SessionResult r = run("/gtpv{SNAP}sEMPTY~{SNAP}sEMPTY~r{SNAP}q");
    ASSERT_GE(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[0].beeps, 1);
    EXPECT_NE(r.snaps[1].dump().find("Type  X  A"), std::string::npos) << r.snaps[1].dump();
    const std::string pic = work_file("EMPTY.PIC");
    const std::vector<std::uint8_t> fixture = read_fixture(ZEL_SOURCE_DIR "/tests/graph/fixtures/EMPTY.PIC");
    EXPECT_EQ(std::vector<std::uint8_t>(pic.begin(), pic.end()), fixture);
}

TEST_F(GraphSession, SavedLineGraphIsTheFixturesPicture) {
    // The Line example typed in: its picture is the fixture's.
    const std::string cells =
        "'Jan~{DOWN}'Feb~{DOWN}'Mar~{DOWN}'Apr~{DOWN}'May~{DOWN}'Jun~{HOME}{RIGHT}"
        "120~{DOWN}180~{DOWN}150~{DOWN}210~{DOWN}260~{DOWN}240~{HOME}{RIGHT}{RIGHT}"
        "90~{DOWN}110~{DOWN}140~{DOWN}120~{DOWN}170~{DOWN}200~{HOME}";
    // No type is chosen here, so the test also relies on a new graph being a line graph.
    const std::string settings =
        "/gxA1..A6~aB1..B6~bC1..C6~"
        "olaSales~lbCosts~tfSales and costs~tsFirst half~txMonth~tyDollars~ghq"
        "sLINE~q";
    run(cells + settings);
    const std::string pic = work_file("LINE.PIC");
    const std::vector<std::uint8_t> fixture = read_fixture(ZEL_SOURCE_DIR "/tests/graph/fixtures/LINE.PIC");
    EXPECT_TRUE(std::vector<std::uint8_t>(pic.begin(), pic.end()) == fixture);
}

}  // namespace
}  // namespace zel::testing
