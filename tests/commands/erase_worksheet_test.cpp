/*
 * Gives a worksheet a non-starting value in each area the erase has to reach, runs erase_worksheet
 * once, and checks the same areas afterwards. Most of them must return to the values of a new
 * worksheet, while the print margin and setup string come from DefaultSettings, and the sort order
 * and graph placements must survive. The hooks count their calls, which shows that the erase
 * reports each event a single time. The last step adds a name again, because a cleared sheet must
 * still be usable.
 */
#include "commands/erase_worksheet.h"

#include <gtest/gtest.h>

#include "command_sheet.h"
#include "files/byte_stream.h"
#include "support/fake_devices.h"

namespace zel::testing {
namespace {

TEST(EraseWorksheet, EveryItemReturnsToAFreshWorksheet) {
    CommandSheet s;
    FakeDisplay display(80, 25);
    ScreenWriter screen(display);
    DefaultSettings defaults;
    defaults.left_margin = 11;
    set_field_text(defaults.setup_string, "\\027E");
    s.enter("A1", "+B1");
    s.name("N", "A1..B2");
    s.sheet.named_graphs.add("G");
    s.sheet.file_name = "OLD.WKS";
    // This reference is read again after the erase, so the checks rely on the settings being reset
    // in place.
    WorksheetSettings& set = s.sheet.settings;
    set.recalc_automatic = false;
    set.recalc_order = RecalcOrder::Rowwise;
    set.iteration_count = 9;
    set.scroll_sync = false;
    set.split = WindowSplit::Vertical;
    set.current_window = 1;
    set.label_prefix = '^';
    set.windows[0].global_format = 0x02;
    // Index 255 is column IV, the last entry, so a reset loop that ended one short would leave the
    // 30 behind.
    set.windows[0].widths[255] = 30;
    set.windows[0].cursor_column = 7;
    set.print.range = range_at("A1..B2");
    set.print.header[0] = 'H';
    set.sort.data = range_at("A1..B2");
    set.sort.primary_order = 0xFF;  // a fresh worksheet has 0x00
    set.fill.step = 5;
    set.table.kind = 2;
    set.query.last_operation = 3;
    set.distribution.bins = range_at("C1..C3");
    set.current_graph[113] = 4;  // a data-label placement
    put_u16(set.current_graph.data() + 8, 2);
    s.cells().set_protection(true);
    set.recalc_automatic = false;
    // With automatic recalculation off, a marked change stays pending, and after_command turns the
    // indicator on for it.
    s.recalc.mark_changed();
    s.recalc.after_command();  // CALC on
    // A fatal check, because the later test that the indicator is off proves nothing unless it was
    // on here.
    ASSERT_TRUE(s.recalc.calc_indicator());
    int stopped = 0, cleared = 0;

    erase_worksheet(WorksheetErase{s.sheet, defaults, screen, &s.recalc,
                                   EraseHooks{[&] { ++stopped; }, [&] { ++cleared; }}});

    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(cleared, 1);
    // A cleared store still reports one column, not zero.
    EXPECT_EQ(s.cells().columns(), 1);
    EXPECT_TRUE(s.cells().formula_list().empty());
    EXPECT_FALSE(s.cells().recalc_flags().changed);
    EXPECT_TRUE(s.sheet.range_names.empty());
    EXPECT_TRUE(s.sheet.named_graphs.empty());
    EXPECT_TRUE(s.sheet.file_name.empty());
    EXPECT_FALSE(s.cells().protection());
    EXPECT_FALSE(s.recalc.calc_indicator());
    EXPECT_FALSE(s.recalc.circ_indicator());
    EXPECT_TRUE(screen.marked_for_redraw());
    EXPECT_TRUE(set.recalc_automatic);
    EXPECT_EQ(set.recalc_order, RecalcOrder::Natural);
    EXPECT_EQ(set.iteration_count, 1);
    EXPECT_TRUE(set.scroll_sync);
    EXPECT_EQ(set.split, WindowSplit::None);
    EXPECT_EQ(set.current_window, 0);
    EXPECT_EQ(set.label_prefix, '\'');
    EXPECT_EQ(set.windows[0].global_format, fmt::kGeneral);
    EXPECT_EQ(set.windows[0].global_width, 9);
    EXPECT_EQ(set.windows[0].widths[255], 0);
    EXPECT_EQ(set.windows[0].cursor_column, 0);
    // Eight columns of width 9 make 72; a ninth would need 81, more than the 80 columns of the
    // display.
    EXPECT_EQ(set.windows[0].window_width, 72);
    EXPECT_EQ(set.windows[0].rows_shown, 20);
    EXPECT_FALSE(set.print.range.is_set());
    EXPECT_EQ(set.print.header[0], 0);
    EXPECT_EQ(set.print.left_margin, 11);
    EXPECT_EQ(field_text(set.print.setup), "\\027E");
    EXPECT_FALSE(set.sort.data.is_set());
    EXPECT_EQ(set.sort.primary_order, 0xFF);  // the orders stay
    EXPECT_EQ(set.fill.step, 1);
    EXPECT_EQ(set.fill.stop, 2047);
    EXPECT_EQ(set.table.kind, 0);
    EXPECT_EQ(set.query.last_operation, 0);
    EXPECT_FALSE(set.distribution.bins.is_set());
    EXPECT_EQ(get_u16(set.current_graph.data() + 8), kUnset);
    // The test did not write index 104, so this 4 is the fresh value, while the 4 at index 113 is
    // the one set above.
    EXPECT_EQ(set.current_graph[104], 4);
    EXPECT_EQ(set.current_graph[113], 4);  // placements survive a reset

    // The arena is whole again: names can be added as before.
    s.name("AFTER", "C3");
    EXPECT_EQ(s.named("AFTER"), range_at("C3"));
}

}  // namespace
}  // namespace zel::testing
