#include "sheet/cell_types.h"

namespace zel {

std::string column_letters(int col) {
    // Only damaged formula code holds a column beyond IV; it shows modulo 256,
    // as it resolves.
    col = ((col % kColumns) + kColumns) % kColumns;
    std::string s;
    if (col >= 26) s += static_cast<char>('A' + col / 26 - 1);
    s += static_cast<char>('A' + col % 26);
    return s;
}

std::string address_text(CellAddr a) {
    return column_letters(a.col) + std::to_string(a.row + 1);
}

}  // namespace zel
