/*
 * Walks the print range and hands finished lines to the page writer. The listing goes row by row
 * through the filled cells; the displayed form sends all rows of one vertical strip before it
 * starts the next strip on a new page. Both stop after the current row once the output is aborted.
 */
#include "print/print_range.h"

#include "print/strip_lines.h"

namespace zel {

namespace {

void print_formulas(PageWriter& pages, const PrintSource& src, const Range& r) {
    // Nothing beyond the stored cells is looked up; with no stored rows last_row is -1 and the
    // loop does not run.
    const int last_row = std::min<int>(r.r2, src.cells.rows() - 1);
    const int last_col = std::min<int>(r.c2, src.cells.columns() - 1);
    for (int row = r.r1; row <= last_row; ++row) {
        for (int col = r.c1; col <= last_col; ++col) {
            const CellAddr a{static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)};
            if (src.cells.lookup(a).kind() == CellKind::Blank) continue;
            pages.print(formula_line(src.cells, src.names, a, pages.format().left));
            if (pages.aborted()) return;
        }
    }
}

void print_strips(PageWriter& pages, const PrintSource& src, const PrintSettings& settings, const Range& r) {
    const std::optional<Range> border_rows = print_range_of(settings.border_rows);
    const std::optional<Range> border_columns = print_range_of(settings.border_columns);
    int first = r.c1;
    for (;;) {
        const StripLayout layout = lay_out_strip(src.window, pages.format(), border_columns, first, r.c2);
        const auto line = [&](int row) { pages.print(strip_line(src.cells, src.window, src.names, layout, row)); };
        for (int row = r.r1; row <= r.r2; ++row) {
            if (border_rows && (pages.at_top() || row == r.r1))
                for (int b = border_rows->r1; b <= border_rows->r2; ++b) line(b);
            line(row);
            if (pages.aborted()) return;
        }
        // Each strip takes at least its first column, so `first` grows every round and the loop
        // ends: a strip stopping at column 5 of 0..9 is followed by one from 6.
        if (layout.last_printed >= r.c2) return;
        first = layout.last_printed + 1;
        pages.to_next_page();
        if (pages.aborted()) return;
    }
}

}  // namespace

void print_range(PageWriter& pages, const PrintSource& source, const PrintSettings& settings) {
    const std::optional<Range> r = print_range_of(settings.range);
    if (!r) return;
    if (settings.cell_formulas)
        print_formulas(pages, source, *r);
    else
        print_strips(pages, source, settings, *r);
}

}  // namespace zel
