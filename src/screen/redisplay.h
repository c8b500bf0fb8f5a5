#pragma once
// The worksheet on the screen: the main loop's redisplay step, drawing the
// windows with their borders, frozen titles and cells, scrolling a window by
// one row through the driver, line 0 (the current cell's description), and
// the cell pointer's highlight, which touches only the cells that change.
//
// Redrawing rules: a full redraw of the windows happens only when the
// screen writer's redraw mark is set (whoever changes what a window shows
// sets it); otherwise redisplay rewrites line 0 and moves the highlight.
//
// Every write is clipped to the screen image, and window blocks are taken
// as they come (a damaged worksheet file can hold any values).
#include <cstdint>
#include <optional>
#include <vector>

#include "screen/screen_writer.h"
#include "sheet/cell_store.h"
#include "sheet/number_stack.h"
#include "sheet/range_names.h"
#include "sheet/window_view.h"
#include "sheet/worksheet.h"
#include "sheet/worksheet_settings.h"

namespace zel {

bool screen_is_split(const WorksheetSettings& s);

class Redisplay {
public:
    // The worksheet's cells, settings and range names (which the control
    // panel and Text-format cells show) are drawn on the screen.
    Redisplay(ScreenWriter& screen, Worksheet& sheet, NumberStack& stack);
    Redisplay(const Redisplay&) = delete;
    Redisplay& operator=(const Redisplay&) = delete;

    // The main loop's screen step: pointer made visible, the other window
    // synchronised, line 0, the windows when marked, the highlight.
    void redisplay();

    // After the screen writer took a new size (at a key wait): the window
    // blocks fitted to it (splits and titles kept where they fit, as
    // fit_windows_to_resized_screen says), the screen marked and, when it
    // shows the windows, drawn as the redisplay draws it. Nothing when the
    // size is the one the redisplay knows.
    void follow_screen_size();

    // Line 0: blanked, then the current cell's description.
    void show_cell_description();

    // One window (0 or 1): its border line and every visible row.
    void draw_window(int index);
    // One visible row (index into the window's visible rows) of a window.
    void draw_row(int index, int visible_row);

    // Scrolls a window's rows below its titles by one line through the
    // driver (direction +1: top_row grows, the rows move up) and draws only
    // the row that comes into view. When the screen is marked for redrawing
    // only top_row changes. Nothing happens at the sheet's edge.
    void scroll_one_row(int index, int direction);

    // Moves the highlight to the current cell, or to the POINT range when
    // one is set; only cells that change are touched.
    void highlight_pointer();
    // Forgets the highlight without touching the screen (after the screen
    // was blanked or the windows redrawn).
    void forget_highlight();

    // The range POINT mode highlights (its cells as far as visible) and
    // the hardware cursor placed in the pointer's cell; nothing outside
    // POINT mode.
    void set_point_range(std::optional<Range> r) { point_range_ = r; }
    const std::optional<Range>& point_range() const { return point_range_; }

    ScreenWriter& screen() { return screen_; }
    CellStore& cells() { return cells_; }
    WorksheetSettings& settings() { return settings_; }

private:
    struct Span {
        int x0 = 0, x1 = 0;  // [x0, x1) on one line
        bool empty() const { return x1 <= x0; }
    };

    struct Slot {
        CellAddr addr;
        CellView view;
        int x = 0, width = 0;
    };
    // Takes the screen writer's size when it changed; true when it did.
    bool adopt_screen_size();
    // Steps 3 to 5 of the redisplay: the pointer made visible, the other
    // window synchronised, line 0, the windows when marked.
    void draw_screen();
    // The highlight moved, the cursor left alone.
    void move_highlight();
    void draw_cell(const WindowBlock& w, const Slot& slot, int limit, int line);
    void put_clipped(int x, int line, std::string_view text, int right, std::uint8_t attr);
    void set_base(int x, int line, int n, std::uint8_t attr);
    void unlight(int line, int x0, int x1);
    void light(int line, int x0, int x1);
    std::vector<Span> wanted_highlight() const;
    void place_cursor();
    int right_edge(const WindowBlock& w) const;

    ScreenWriter& screen_;
    CellStore& cells_;
    WorksheetSettings& settings_;
    NumberStack& stack_;
    const RangeNames* names_;
    std::optional<Range> point_range_;
    int width_, height_;                 // the screen writer's size, as last taken
    std::vector<Span> lit_;              // per screen line: what is highlighted now
    std::vector<std::uint8_t> base_;     // per screen cell: the attribute drawn under the highlight
    std::vector<Slot> slots_;            // the filled cells of the row being drawn
};

}  // namespace zel
