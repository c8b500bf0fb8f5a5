#include "commands/reference_walk.h"

#include <utility>

#include "commands/graph_ranges.h"
#include "base/byte_order.h"
#include "formula/code_references.h"
#include "formula/reference_word.h"
#include "sheet/range_ops.h"

namespace zel {

namespace {

constexpr CellAddr kA1{0, 0};

// The site of a byte block holding 2 or 4 little-endian words; written
// back when the visitor changed anything.
void visit_bytes(std::uint8_t* p, ReferenceHolder holder, CellAddr origin, bool is_range,
                 FunctionRef<void(ReferenceSite&)> visit) {
    ReferenceSite s;
    s.holder = holder;
    s.origin = origin;
    s.is_range = is_range;
    const int n = is_range ? 4 : 2;
    for (int i = 0; i < n; ++i) s.words[i] = get_u16(p + 2 * i);
    const auto before = s.words;
    visit(s);
    for (int i = 0; i < n; ++i)
        if (s.words[i] != before[i]) put_u16(p + 2 * i, s.words[i]);
}

// Settings ranges and range names are kept with their corners in order; a
// walk that moves one corner past the other (a Move of one corner) puts
// them back in order. A deleted corner stays as it is.
Range ordered_unless_deleted(Range r) {
    return r.c1 == kDeletedWord || r.c2 == kDeletedWord ? r : ordered(r);
}

void visit_setting(Range& r, FunctionRef<void(ReferenceSite&)> visit) {
    if (!r.is_set()) return;
    ReferenceSite s;
    s.holder = ReferenceHolder::Setting;
    s.origin = kA1;
    s.is_range = true;
    s.words = {r.c1, r.r1, r.c2, r.r2};
    visit(s);
    r = ordered_unless_deleted(Range{s.words[0], s.words[1], s.words[2], s.words[3]});
}

}  // namespace

void formula_references_visit(std::uint8_t* code, std::size_t length, CellAddr origin,
                              FunctionRef<void(ReferenceSite&)> visit) {
    code_references_visit(code, length, [&](CodeReference ref) {
        visit_bytes(ref.bytes, ReferenceHolder::Formula, origin, ref.is_range, visit);
    });
}

void for_each_reference_site(Worksheet& sheet, CellAddr* macro_cell, FunctionRef<void(ReferenceSite&)> visit) {
    CellStore& cells = sheet.cells;
    for (FormulaLink l = cells.formula_list().head; l != kNoLink;) {
        const FormulaRecord f = cells.formula_at(l);
        if (!f) break;
        formula_references_visit(f.code(), f.code_length(), f.address(), visit);
        l = f.next();
    }

    RangeNameList& names = sheet.range_names;
    for (NameList::Node n = names.first(); n != NameList::kNone; n = names.next(n)) {
        std::uint8_t* p = names.payload(n);
        if (get_u16(p) == kUnset && get_u16(p + 4) == kUnset) continue;
        visit_bytes(p, ReferenceHolder::RangeName, kA1, true, visit);
        names.set_range(n, ordered_unless_deleted(names.range(n)));
    }

    // Graph ranges are given whole unless both corners are unset; the
    // corner walk then skips an unset corner on its own.
    graph_ranges_visit(sheet.settings.current_graph, sheet.named_graphs, [&](std::uint8_t* p) {
        if (get_u16(p) == kUnset && get_u16(p + 4) == kUnset) return;
        visit_bytes(p, ReferenceHolder::Graph, kA1, true, visit);
    });

    WorksheetSettings& s = sheet.settings;
    for (Range* r : {&s.table.range, &s.table.input1, &s.table.input2, &s.query.criterion, &s.query.input,
                     &s.query.output, &s.print.range, &s.print.border_rows, &s.print.border_columns, &s.sort.data,
                     &s.sort.primary_key, &s.sort.secondary_key, &s.fill.range, &s.distribution.values,
                     &s.distribution.bins})
        visit_setting(*r, visit);

    if (macro_cell && macro_cell->col != kUnset) {
        ReferenceSite site;
        site.holder = ReferenceHolder::MacroCell;
        site.origin = kA1;
        site.words = {macro_cell->col, macro_cell->row, 0, 0};
        visit(site);
        *macro_cell = CellAddr{site.words[0], site.words[1]};
    }
}

void for_each_reference(Worksheet& sheet, CellAddr* macro_cell, FunctionRef<void(ReferenceCorner&)> visit) {
    const auto corners = [&](ReferenceSite& s) {
        const int n = s.is_range ? 2 : 1;
        for (int i = 0; i < n; ++i) {
            std::uint16_t& col = s.words[2 * i];
            std::uint16_t& row = s.words[2 * i + 1];
            if (col == kDeletedWord) continue;
            ReferenceCorner c{s.holder, s.origin, s.is_range, col, row};
            visit(c);
            col = c.col;
            row = c.row;
        }
    };
    for_each_reference_site(sheet, macro_cell, corners);
}

}  // namespace zel
