#include "commands/erase_worksheet.h"

#include <algorithm>

namespace zel {

WorksheetSettings fresh_settings(int screen_width, int screen_height, const DefaultSettings& d) {
    WorksheetSettings s;
    for (WindowBlock& w : s.windows) {
        w = WindowBlock{};
        w.window_width = static_cast<std::uint16_t>(screen_width - 8);
        w.rows_shown = static_cast<std::uint16_t>(screen_height - 5);
    }
    PrintSettings& p = s.print;
    p.left_margin = d.left_margin;
    p.right_margin = d.right_margin;
    p.top_margin = d.top_margin;
    p.bottom_margin = d.bottom_margin;
    p.page_length = d.page_length;
    std::copy(d.setup_string.begin(), d.setup_string.end(), p.setup.begin());
    p.setup.back() = 0;
    return s;
}

void erase_worksheet(EraseTargets t) {
    t.cells.reset();
    t.cells.set_protection(false);
    t.cells.recalc_flags().changed = false;
    // The sort orders survive an erase; everything else starts afresh.
    const std::uint8_t primary = t.settings.sort.primary_order;
    const std::uint8_t secondary = t.settings.sort.secondary_order;
    t.settings = fresh_settings(t.screen.width(), t.screen.height(), t.defaults);
    t.settings.sort.primary_order = primary;
    t.settings.sort.secondary_order = secondary;
    t.screen.indicators().calc = false;
    t.screen.indicators().circ = false;
    t.screen.mark_for_redraw();
}

}  // namespace zel
