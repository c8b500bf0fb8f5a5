/*
 * Stamps a blank header onto raw record bytes through the handle's setters, so leftovers in the
 * block never read as links, marks or a check tag.
 */
#include "sheet/formula_record.h"

namespace zel {

FormulaRecord FormulaRecord::init(std::uint8_t* bytes, CellAddr cell, std::uint16_t code_length) {
    FormulaRecord r(bytes);
    r.set_value(0.0);
    put_u16(bytes + 8, code_length);
    r.set_next(kNoLink);
    r.set_prev(kNoLink);
    put_u16(bytes + 16, static_cast<std::uint16_t>(cell.col & kColumnMask));
    put_u16(bytes + 18, static_cast<std::uint16_t>(cell.row & kRowMask));  // check tag 0
    return r;
}

}  // namespace zel
