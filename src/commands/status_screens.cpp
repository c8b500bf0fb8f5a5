/*
 * Draws two settings screens as text at fixed columns and lines, and holds each until a key is
 * pressed. The draw functions only write to the screen from settings passed as const, so they can
 * be used without a keyboard. The waiting functions wrap them: they hold a ScreenPage, draw, hide
 * the cursor, read one key and mark the screen for redrawing.
 */
#include "commands/status_screens.h"

#include <string>

#include "sheet/display_format.h"
#include "ui/keys.h"

namespace zel {

namespace {

// Indexed by the printer interface number; 1 and 3 are the serial ones, which draw_default_status
// relies on to decide whether to add a speed.
const char* const kInterfaces[] = {"Parallel", "Serial", "2nd Parallel", "2nd Serial"};
// Indexed by the baud index. The leading spaces part the speed from the interface name it is
// appended to: interface 1 with index 7 reads "Interface: Serial  9600 baud".
const char* const kBauds[] = {"  110 baud",  "  150 baud",  "  300 baud",  "  600 baud",  "  1200 baud",
                              "  2400 baud", "  4800 baud", "  9600 baud", "  19200 baud"};

void put_at(ScreenWriter& s, int col, int line, std::string_view text) {
    s.set_write_position(col, line);
    s.put_text(text);
}

const char* yes_no(std::uint8_t v) { return v ? "Yes" : "No"; }

// The key only ends the wait and is thrown away, so it does not act as a command.
void wait_and_redraw(Interaction& interaction) {
    interaction.keys.read_key();
    interaction.screen.mark_for_redraw();
}

}  // namespace

void draw_worksheet_status(ScreenWriter& s, const WorksheetSettings& settings, const CellStore& cells) {
    s.set_attribute(kAttrNormal);
    s.clear_lines(0, 3);
    put_at(s, 0, 0, "                              Label     Column    Avail");
    // The headings are spaced by hand to stand over the values at columns 0, 10, 20, 30, 40, 50
    // and 60. Moving a value means moving its heading in these strings too.
    put_at(s, 0, 1, "  Recalculation     Format    Prefix    Width     Memory    Protect");
    put_at(s, 0, 2, settings.recalc_automatic ? "AUTO" : "MANUAL");
    // Whatever is neither natural nor columnwise shows as ROW, so a new order would need its own
    // branch.
    const char* order = settings.recalc_order == RecalcOrder::Natural      ? "NATURAL"
                        : settings.recalc_order == RecalcOrder::Columnwise ? "COLUMN"
                                                                           : "ROW";
    put_at(s, 10, 2, order);
    std::string abbrev = format_abbrev(settings.window().global_format);
    while (!abbrev.empty() && abbrev.back() == ' ') abbrev.pop_back();
    put_at(s, 20, 2, abbrev);
    put_at(s, 30, 2, std::string(1, settings.label_prefix));
    put_at(s, 40, 2, std::to_string(settings.window().global_width));
    put_at(s, 50, 2, std::to_string(cells.memory_available()));
    put_at(s, 60, 2, cells.protection() ? "ON" : "OFF");
}

void worksheet_status(Interaction& interaction, const WorksheetSettings& settings, const CellStore& cells) {
    ScreenPage page(interaction.screen);
    draw_worksheet_status(interaction.screen, settings, cells);
    interaction.screen.hide_cursor();
    wait_and_redraw(interaction);
    // The status lines lie in the control panel and are wiped here, after the key, in addition to
    // the redraw mark.
    interaction.screen.clear_lines(0, 3);
}

void draw_default_status(ScreenWriter& s, const DefaultSettings& d) {
    s.set_attribute(kAttrNormal);
    if (s.height() > 3) s.clear_lines(3, s.height() - 3);
    put_at(s, 0, 5, "Printer");
    std::string interface = "Interface: ";
    // A number above 3 falls back to entry 0, so a bad setting cannot index past the table. The
    // test below looks at the raw number, so such a setting shows as Parallel without a speed.
    interface += kInterfaces[d.printer_interface < 4 ? d.printer_interface : 0];
    if (d.printer_interface == 1 || d.printer_interface == 3) interface += kBauds[d.baud_index < 9 ? d.baud_index : 0];
    put_at(s, 5, 6, interface);
    put_at(s, 5, 7, std::string("Auto Line-Feed: ") + yes_no(d.auto_line_feed));
    put_at(s, 5, 8, "Left margin: " + std::to_string(d.left_margin));
    put_at(s, 5, 9, "Right margin: " + std::to_string(d.right_margin));
    put_at(s, 5, 10, "Top margin: " + std::to_string(d.top_margin));
    put_at(s, 5, 11, "Bottom margin: " + std::to_string(d.bottom_margin));
    put_at(s, 5, 12, "Page length: " + std::to_string(d.page_length));
    put_at(s, 5, 13, std::string("Pause at end of page: ") + yes_no(d.wait_end_of_page));
    put_at(s, 5, 14, "Setup string: " + field_text(d.setup_string));
    put_at(s, 0, 16, "Current Directory at Startup: " + field_text(d.startup_directory));
}

// No lines are cleared after the key; the redraw mark alone brings the worksheet area back.
void default_status(Interaction& interaction, const DefaultSettings& d) {
    ScreenPage page(interaction.screen);
    draw_default_status(interaction.screen, d);
    interaction.screen.hide_cursor();
    wait_and_redraw(interaction);
}

}  // namespace zel
