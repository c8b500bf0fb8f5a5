// The /Graph commands through the menus in-process: named graphs, ranges
// that follow inserted rows, the reset rules, the text prompts' limits and
// the help contexts of the prompts.
#include <gtest/gtest.h>

#include "commands/command_session.h"
#include "sheet/graph_block.h"
#include "ui/help_contexts.h"

namespace zel::testing {
namespace {

namespace gb = graph_block;

class GraphCommandsTest : public CommandSession {
protected:
    GraphBlock& current() { return sheet.settings.current_graph; }
    const std::uint8_t* named(const std::string& name) {
        const NameList::Node n = sheet.named_graphs.lookup(name).node;
        return n == NameList::kNone ? nullptr : sheet.named_graphs.payload(n);
    }
    static Range range_in(const std::uint8_t* block, int slot) {
        GraphBlock b;
        std::copy(block, block + kGraphBlockSize, b.begin());
        return gb::stored_range(b, slot);
    }
};

TEST_F(GraphCommandsTest, InsertingARowAboveTheARangeMovesCurrentAndNamedGraphs) {
    run("/gaB3..B5~nconE~xA3..A5~ncTWO~q");
    ASSERT_NE(named("ONE"), nullptr);
    ASSERT_NE(named("TWO"), nullptr);
    run("{HOME}/wir~");
    EXPECT_EQ(gb::stored_range(current(), gb::kDataRange), (Range{1, 3, 1, 5}));
    EXPECT_EQ(range_in(named("ONE"), gb::kDataRange), (Range{1, 3, 1, 5}));
    EXPECT_EQ(range_in(named("TWO"), gb::kDataRange), (Range{1, 3, 1, 5}));
    EXPECT_EQ(range_in(named("TWO"), gb::kXRange), (Range{0, 3, 0, 5}));
    EXPECT_FALSE(gb::is_set(current(), gb::kDataRange + 1));
}

TEST_F(GraphCommandsTest, NameCreateUseAndDelete) {
    // Created under a lower-case name, found under the upper-case one; Use
    // copies the named settings in (and views: a beep without a driver).
    run("/gaB1..B4~tbncsales~tp{SNAP}nuSALES~{SNAP}q");
    ASSERT_GE(snaps.size(), 2u);
    EXPECT_EQ(sheet.named_graphs.size(), 1u);
    EXPECT_EQ(sheet.named_graphs.name(sheet.named_graphs.first()), "SALES");
    EXPECT_EQ(current()[gb::kType], gb::kBar);
    // Later edits of the current graph leave the named one as it was.
    run("/gtxq");
    EXPECT_EQ(named("SALES")[gb::kType], gb::kBar);
    // Create again under the same name replaces its settings; one entry stays.
    run("/gncSALES~q");
    EXPECT_EQ(sheet.named_graphs.size(), 1u);
    EXPECT_EQ(named("SALES")[gb::kType], gb::kXY);
    // The name prompt lists the names on the third line.
    run("/gnd{SNAP}~q");
    ASSERT_FALSE(snaps.empty());
    EXPECT_EQ(snaps[0].line(2).rfind("SALES", 0), 0u) << snaps[0].line(2);
    EXPECT_TRUE(sheet.named_graphs.empty());
    run("/gnuSALES~{SNAP}");
    ASSERT_FALSE(snaps.empty());
    EXPECT_NE(snaps[0].line(24).find("Range name does not exist"), std::string::npos);
}

TEST_F(GraphCommandsTest, NameResetEmptiesTheListAndGraphResetKeepsIt) {
    run("/gaB1..B2~ncA~ncB~odaC1..C2~rqq");
    current()[gb::kPlacements + 1] = 2;
    run("/grgq");
    EXPECT_EQ(sheet.named_graphs.size(), 2u);
    EXPECT_FALSE(gb::is_set(current(), gb::kDataRange));
    EXPECT_EQ(current()[gb::kPlacements + 1], 2);
    run("/gnrq");
    EXPECT_TRUE(sheet.named_graphs.empty());
}

TEST_F(GraphCommandsTest, ResetOfARangeUnsetsItAndItsLabelsButKeepsItsLegend) {
    run("/gbB1..B3~olbCosts~dbC1..C3~aqq" "rbxq");
    EXPECT_FALSE(gb::is_set(current(), gb::kDataRange + 1));
    EXPECT_FALSE(gb::is_set(current(), gb::kLabelRange + 1));
    EXPECT_EQ(gb::text(current(), gb::legend(1), gb::kLegendSize), "Costs");
    // The row words stay where they were.
    EXPECT_EQ(gb::stored_range(current(), gb::kDataRange + 1).r2, 2);
}

TEST_F(GraphCommandsTest, EscapesLeaveSettingsAsTheyWere) {
    run("/gofg{ESC}{ESC}" "tf{ESC}{ESC}" "daB1..B2~{ESC}qqq");
    for (int n = 0; n < 6; ++n) EXPECT_EQ(current()[gb::kFormats + n], 3);
    EXPECT_EQ(gb::text(current(), gb::kTitleFirst, gb::kTitleSize), "");
    // Esc in the alignment menu keeps the new label range and the old placement.
    EXPECT_TRUE(gb::is_set(current(), gb::kLabelRange));
    EXPECT_EQ(current()[gb::kPlacements], 0);
}

TEST_F(GraphCommandsTest, TitlesTakeThirtyNineCharacters) {
    const std::string forty(40, 'x');
    run("/gotf" + forty + "~qq");
    EXPECT_EQ(gb::text(current(), gb::kTitleFirst, gb::kTitleSize), std::string(39, 'x'));
    EXPECT_EQ(current()[gb::kTitleFirst + 39], 0);
}

TEST_F(GraphCommandsTest, AScaleLimitThatIsNoNumberEndsTheCommand) {
    run("/gosyl2*3~{SNAP}");
    EXPECT_EQ(gb::number(current(), gb::kYLower), 6.0);
    run("{ESC}{ESC}{ESC}{ESC}/gosylx+~{SNAP}");
    ASSERT_FALSE(snaps.empty());
    EXPECT_NE(snaps[0].line(24).find("Illegal number input"), std::string::npos) << snaps[0].line(24);
    EXPECT_EQ(gb::number(current(), gb::kYLower), 6.0);
}

TEST_F(GraphCommandsTest, PromptsSetTheirHelpContexts) {
    struct Case {
        const char* keys;
        int context;
    };
    const Case cases[] = {
        {"/gx", kHelpGraphXRange}, {"/ga", kHelpGraphDataRange}, {"/gs", kHelpGraphSave},
        {"/gnc", kHelpGraphNameCreate}, {"/gnu", kHelpGraphNameUse}, {"/gnd", kHelpGraphNameDelete},
        {"/got", kHelpGraphTitlesMenu}, {"/gotf", kHelpGraphTitle}, {"/gola", kHelpGraphLegend},
        {"/goda", kHelpDataLabelRange}, {"/gosyl", kHelpScaleLimit}, {"/gosyf", kHelpScaleFormatMenu},
        {"/gof", kHelpGraphFormatMenu}, {"/gos", kHelpGraphScaleMenu}, {"/gosy", kHelpAxisScaleMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        run(std::string(c.keys));
        EXPECT_EQ(interaction.help_context, c.context);
        run("{ESC}{ESC}{ESC}{ESC}{ESC}{ESC}");
    }
}

}  // namespace
}  // namespace zel::testing
