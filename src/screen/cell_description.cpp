#include "screen/cell_description.h"

#include "formula/formula_decompile.h"
#include "sheet/display_format.h"
#include "sheet/number_entry_text.h"

namespace zel {

std::string cell_contents_text(const CellStore& cells, CellAddr a, const RangeNames* names) {
    const CellView v = cells.lookup(a);
    switch (v.kind()) {
    case CellKind::Label: return std::string(v.label());
    case CellKind::Integer: return std::to_string(v.integer());
    case CellKind::Number: return number_entry_text(v.number());
    case CellKind::Formula: return formula_decompile(v.formula(), a, names);
    default: return {};
    }
}

std::optional<std::string> cell_edit_text(const CellStore& cells, CellAddr a) {
    const CellView v = cells.lookup(a);
    switch (v.kind()) {
    case CellKind::Number: return exact_number_text(v.number());
    case CellKind::Formula: return formula_edit_text(v.formula(), a);
    default: return cell_contents_text(cells, a, nullptr);
    }
}

std::string cell_description(const CellStore& cells, CellAddr a, const RangeNames* names) {
    std::string s = address_text(a);
    s += ": ";
    const std::uint8_t format = cells.format_at(a);
    s += format_abbrev(format);
    if (!fmt::is_protected(format)) s += "U ";
    s += cell_contents_text(cells, a, names);
    return s;
}

}  // namespace zel
