// After each worksheet command, the worksheet file it saves reads back to
// the same worksheet: saving what was read gives the same bytes again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/copy_move.h"
#include "commands/insert_delete.h"
#include "commands/justify.h"
#include "commands/range_name_ops.h"
#include "commands/range_settings.h"
#include "commands/window_commands.h"
#include "command_sheet.h"
#include "files/fixtures/sample_sheet.h"
#include "sheet/window_view.h"

namespace zel::testing {
namespace {

// A worksheet with labels, numbers, formulas, a name and a print range.
void fill(CommandSheet& s) {
    // The assignment replaces the settings as a whole, including the graph block the CommandSheet
    // constructor had reset, so that block is reset again right after it.
    s.sheet.settings = fresh_settings(80, 25, DefaultSettings{});
    graph_block_reset(s.sheet.settings.current_graph);
    s.enter("A1", "Jan");
    s.enter("A2", "Feb");
    s.enter("A3", "Mar");
    s.enter("B1", "10");
    s.enter("B2", "2.5");
    s.enter("B3", "+B1+B2");
    s.enter("C1", "@SUM(B1..B3)");
    s.enter("D1", "+C1*$B$1");
    s.enter("E5", "'a label that is long enough to justify over several lines");
    name_create(s.edit, "totals", range_at("B1..B3"));
    s.sheet.settings.print.range = range_at("A1..F10");
    // Gives the formulas their values before a command runs: B3 is 10 + 2.5 = 12.5, C1 adds B1..B3
    // to 25, and D1 is 25 * 10 = 250.
    s.recalc.run();
}

// Saves the worksheet, reads those bytes into a second, separate worksheet and returns what that
// one saves. Comparing the two files avoids a field-by-field comparison of worksheets.
std::vector<std::uint8_t> save_and_read_back(const Worksheet& ws) {
    const std::vector<std::uint8_t> bytes = wks_test::saved(ws);
    wks_test::Sheet back;
    MemorySource in(bytes);
    read_worksheet(in, back.target());
    return wks_test::saved(back.ws);
}

TEST(CommandsFileRoundTrip, EveryCommandsResultReadsBackTheSame) {
    const struct {
        const char* what;
        std::function<void(CommandSheet&)> command;
    } cases[] = {
        {"nothing", [](CommandSheet&) {}},
        {"copy", [](CommandSheet& s) { copy_block(s.edit, range_at("B3"), range_at("C3..C5"), false); }},
        {"copy values", [](CommandSheet& s) { copy_block(s.edit, range_at("A1..B3"), range_at("G1"), true); }},
        {"move", [](CommandSheet& s) { move_block(s.edit, range_at("A1..B3"), cell_at("H4"), true); }},
        {"insert column", [](CommandSheet& s) { insert_lines(s.edit, Axis::Columns, 2, 2); }},
        {"insert rows", [](CommandSheet& s) { insert_lines(s.edit, Axis::Rows, 0, 1); }},
        {"delete column", [](CommandSheet& s) { delete_lines(s.edit, Axis::Columns, 1, 1); }},
        {"delete row", [](CommandSheet& s) { delete_lines(s.edit, Axis::Rows, 1, 1); }},
        {"range erase", [](CommandSheet& s) { range_erase(s.edit, range_at("B1..B2")); }},
        {"name change", [](CommandSheet& s) { name_create(s.edit, "totals", range_at("B1..B5")); }},
        {"labels right", [](CommandSheet& s) { name_labels(s.edit, LabelSide::Right, range_at("A1..A3")); }},
        {"justify", [](CommandSheet& s) { range_justify(s.edit, range_at("E5..E15")); }},
        {"format", [](CommandSheet& s) { range_format(s.edit, range_at("B1..B3"), 0x22); }},
        {"label prefix", [](CommandSheet& s) { range_label_prefix(s.edit, range_at("A1..A3"), '^'); }},
        {"unprotect", [](CommandSheet& s) { range_protect(s.edit, range_at("B1..C2"), false); }},
        {"titles", [](CommandSheet& s) {
             // titles_both and the window splits are passed the settings but no position, so the
             // cursor is set in the window before the call.
             s.sheet.settings.window().cursor_row = 1;
             s.sheet.settings.window().cursor_column = 1;
             titles_both(s.sheet.settings);
         }},
        {"column width", [](CommandSheet& s) {
             // The width is written straight into the window, so count_columns has to follow for
             // the window to match its new widths.
             s.sheet.settings.window().widths[2] = 15;
             count_columns(s.sheet.settings.window());
         }},
        {"split vertically", [](CommandSheet& s) {
             // 80 and 25 repeat the screen size that fill() gave to fresh_settings.
             s.sheet.settings.window().cursor_column = 3;
             window_split_vertical(s.sheet.settings, 80, 25);
         }},
        {"split horizontally", [](CommandSheet& s) {
             s.sheet.settings.window().cursor_row = 6;
             window_split_horizontal(s.sheet.settings, 80, 25);
         }},
    };
    for (const auto& c : cases) {
        // A newly filled sheet for each case keeps one command's changes out of the next.
        CommandSheet s;
        fill(s);
        // A command that raises an error fails here under its own name; without this check a
        // half-finished command could still round-trip and pass. The recalculation is inside the
        // guard too, so an error from it counts as well.
        EXPECT_EQ(error_of([&] {
                      c.command(s);
                      s.recalc.run();
                  }),
                  kReturned)
            << c.what;
        // These are the bytes before any reading; the next line saves the same sheet again, reads
        // it and compares the second generation with this one.
        const std::vector<std::uint8_t> first = wks_test::saved(s.sheet);
        EXPECT_EQ(save_and_read_back(s.sheet), first) << c.what;
    }
}

}  // namespace
}  // namespace zel::testing
