/*
 * Turns parts of the worksheet into text lines for printing. The range is first put in order, then
 * each column's place is fixed once per strip, and that layout serves every row of the strip.
 * Lines are composed in a local PrintLine, so they are returned as copies.
 */
#include "print/strip_lines.h"

#include <algorithm>

#include "print/print_line.h"
#include "screen/cell_description.h"
#include "sheet/window_view.h"

namespace zel {

std::optional<Range> print_range_of(const Range& r) {
    // Only the columns tell whether a corner is unset; the rows are just ordered and clamped.
    if (r.c1 == kUnset || r.c2 == kUnset) return std::nullopt;
    const auto col = [](std::uint16_t c) { return static_cast<std::uint16_t>(std::min<int>(c, kColumns - 1)); };
    const auto row = [](std::uint16_t w) { return static_cast<std::uint16_t>(std::min<int>(w, kRows - 1)); };
    return Range{col(std::min(r.c1, r.c2)), row(std::min(r.r1, r.r2)), col(std::max(r.c1, r.c2)),
                 row(std::max(r.r1, r.r2))};
}

StripLayout lay_out_strip(const WindowBlock& window, const PageFormat& format, std::optional<Range> borders, int first,
                          int last) {
    StripLayout layout;
    int x = format.left;
    if (borders) {
        for (int c = borders->c1; c <= borders->c2; ++c) {
            const int w = column_width(window, c);
            layout.columns.push_back({c, x, w});
            x += w;
        }
    }
    for (int c = first; c <= last; ++c) {
        const int w = column_width(window, c);
        // With left 4, right 76 and columns 9 wide, the eighth ends exactly at 76 and stays; the
        // ninth would end at 85 and is left for the next strip.
        if (c != first && x + w > format.right) break;
        layout.columns.push_back({c, x, w});
        layout.last_printed = c;
        x += w;
    }
    // Border columns or a wide first column can push x past the right margin; the limit then
    // follows x, so that their text is not cut before the line's own end.
    layout.limit = std::min(kPrintLineWidth, std::max(format.right, x));
    return layout;
}

std::string strip_line(const CellStore& cells, const WindowBlock& window, const RangeNames* names,
                       const StripLayout& layout, int row) {
    PrintLine line;
    // A row below the stored cells still gives a line, an empty one.
    if (row < 0 || row >= cells.rows()) return {};
    // The filled cells first: each one's text ends where the next begins.
    struct Filled {
        CellAddr at;
        CellView view;
        int x, width;
    };
    std::vector<Filled> filled;
    filled.reserve(layout.columns.size());
    for (const StripLayout::Column& c : layout.columns) {
        const CellAddr at{static_cast<std::uint16_t>(c.col), static_cast<std::uint16_t>(row)};
        const CellView v = cells.lookup(at);
        if (v.kind() != CellKind::Blank) filled.push_back({at, v, c.x, c.width});
    }
    for (std::size_t i = 0; i < filled.size(); ++i) {
        const Filled& f = filled[i];
        const int limit = i + 1 < filled.size() ? filled[i + 1].x : layout.limit;
        line.put(f.x, cell_display_text(f.view, f.at, window.global_format, names, f.width), limit);
    }
    return std::string(line.text());
}

std::string formula_line(const CellStore& cells, const RangeNames* names, CellAddr a, int left_margin) {
    PrintLine line;
    line.put(left_margin, cell_description(cells, a, names));
    return std::string(line.text());
}

}  // namespace zel
