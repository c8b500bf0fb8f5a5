/*
 * Turns a cell into text for three uses: its contents as entered, a form that can be edited and
 * stored again, and what it shows in a column of a given width. Each use branches on the cell's
 * kind and leaves the conversion to the number, label and formula helpers. The panel line puts
 * address, format and protection before the contents.
 */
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
    // A blank cell gives an empty text here, not nothing, so the caller can tell it from a cell
    // that has no editable text.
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

std::string cell_display_text(const CellView& v, CellAddr a, std::uint8_t global_format, const RangeNames* names,
                              int width) {
    const std::uint8_t format = resolve_format(v.format(), global_format);
    switch (v.kind()) {
    case CellKind::Label: return format_label(v.label(), width);
    case CellKind::Integer: return format_number(static_cast<double>(v.integer()), format, width);
    case CellKind::Number: return format_number(v.number(), format, width);
    case CellKind::Formula: {
        const FormulaRecord f = v.formula();
        // The Text format is tested after the global format is resolved, so a formula can show its
        // text through either; otherwise its stored value is shown without recalculating.
        if (decode_format(format).kind == FormatKind::Text)
            return formula_text_field(f.code(), f.code_length(), a, names, width);
        return format_number(f.value(), format, width);
    }
    default: return {};
    }
}

}  // namespace zel
