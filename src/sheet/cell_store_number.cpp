/*
 * Takes the top number off the stack on either path, with drop() or pop_double(), and stores it
 * once.
 */
#include "sheet/cell_store_number.h"

namespace zel {

void cell_store_number(CellStore& cells, NumberStack& numbers, CellAddr at) {
    std::int16_t small = 0;
    if (numbers.is_special() == Special::None && numbers.is_small_int(&small)) {
        numbers.drop();
        cells.store_integer(at, small);
        return;
    }
    cells.store_double(at, numbers.pop_double());
}

}  // namespace zel
