/*
 * Builds the settings of an empty worksheet and puts a live worksheet back to that state.
 * erase_worksheet empties the cells first, then forgets the names whose nodes lived in the same
 * arena, and only then rebuilds the settings through reset_settings, which calls fresh_settings
 * with the current screen size. The screen is redrawn last, when the new state is complete.
 */
#include "commands/erase_worksheet.h"

#include <algorithm>

#include "commands/graph_ranges.h"
#include "sheet/window_view.h"

namespace zel {

WorksheetSettings fresh_settings(int screen_width, int screen_height, const DefaultSettings& d) {
    WorksheetSettings s;
    for (WindowBlock& w : s.windows) {
        w = WindowBlock{};
        // An 80 by 25 screen gives a window 72 characters wide with 20 rows; the lower bound of 1
        // keeps a tiny screen from giving zero or a negative value.
        w.window_width = static_cast<std::uint16_t>(std::max(1, screen_width - 8));
        w.rows_shown = static_cast<std::uint16_t>(std::max(1, screen_height - 5));
        count_columns(w);
    }
    PrintSettings& p = s.print;
    p.left_margin = d.left_margin;
    p.right_margin = d.right_margin;
    p.top_margin = d.top_margin;
    p.bottom_margin = d.bottom_margin;
    p.page_length = d.page_length;
    std::copy(d.setup_string.begin(), d.setup_string.end(), p.setup.begin());
    // The last byte is forced to zero so that a full-length setup string still ends.
    p.setup.back() = 0;
    graph_block_reset(s.current_graph);
    return s;
}

namespace {

// Everything the settings hold, afresh; what survives an erase is carried
// over: the sort orders and the graph's data-label placements.
void reset_settings(WorksheetSettings& settings, CellStore& cells, const DefaultSettings& defaults,
                    ScreenWriter& screen) {
    const std::uint8_t primary = settings.sort.primary_order;
    const std::uint8_t secondary = settings.sort.secondary_order;
    const GraphBlock graph = settings.current_graph;
    settings = fresh_settings(screen.width(), screen.height(), defaults);
    settings.sort.primary_order = primary;
    settings.sort.secondary_order = secondary;
    settings.current_graph = graph;
    graph_block_reset(settings.current_graph);
    cells.set_protection(false);
    cells.recalc_flags() = RecalcFlags{};
}

void redraw(ScreenWriter& screen) {
    screen.set_attribute(kAttrNormal);
    if (screen.height() > 4) screen.clear_lines(3, screen.height() - 4);
    screen.mark_for_redraw();
}

}  // namespace

void erase_worksheet(const WorksheetErase& t) {
    if (t.hooks.stop_macro) t.hooks.stop_macro();
    Worksheet& sheet = t.sheet;
    sheet.cells.reset();
    // The arena was emptied with the cells; the name nodes went with it.
    sheet.range_names.forget();
    sheet.named_graphs.forget();
    sheet.file_name.clear();
    reset_settings(sheet.settings, sheet.cells, t.defaults, t.screen);
    if (t.recalc) t.recalc->reset();
    if (t.hooks.graph_display_clear) t.hooks.graph_display_clear();
    redraw(t.screen);
}

}  // namespace zel
