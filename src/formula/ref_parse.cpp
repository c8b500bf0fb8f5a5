/*
 * Reads a typed reference by trying an address or range first and a range name second, so text
 * that fits an address is never looked up as a name. Both routes yield four words, relative to the
 * current cell unless marked absolute, and resolve_reference() turns such words back into ordered
 * cells.
 */
#include "formula/ref_parse.h"

#include <algorithm>
#include <string_view>

#include "base/ascii.h"
#include "formula/reference_word.h"

namespace zel {

namespace {

// Columns and rows count from 0 here, and end is the index just past the last character read.
struct Address {
    int col = 0, row = 0;
    bool col_abs = false, row_abs = false;
    std::size_t end = 0;
};

std::optional<Address> parse_address(std::string_view t, std::size_t i) {
    Address a;
    if (i < t.size() && t[i] == '$') {
        a.col_abs = true;
        ++i;
    }
    std::size_t letters = 0;
    while (i + letters < t.size() && is_ascii_letter(t[i + letters])) ++letters;
    if (letters == 0 || letters > 2) return std::nullopt;
    // AA gives 26 * 1 + 0 = 26 and IV gives 26 * 9 + 21 = 255, the last column. IW would be 256
    // and is refused below.
    a.col = letters == 1 ? ascii_letter_index(t[i])
                         : 26 * (ascii_letter_index(t[i]) + 1) + ascii_letter_index(t[i + 1]);
    if (a.col > 255) return std::nullopt;
    i += letters;
    if (i < t.size() && t[i] == '$') {
        a.row_abs = true;
        ++i;
    }
    std::size_t digits = 0;
    int row = 0;
    // A row above 2048 fails however many digits it has; the number is never
    // let wrap round 16 bits into a small row.
    while (i < t.size() && is_ascii_digit(t[i])) {
        row = row * 10 + (t[i] - '0');
        if (row > kRows) return std::nullopt;
        ++i;
        ++digits;
    }
    // A0 and a bare column fail, while leading zeros are accepted, so A01 is row 1.
    if (digits == 0 || row == 0) return std::nullopt;
    a.row = row - 1;
    a.end = i;
    return a;
}

bool reference_ends_at(std::string_view t, std::size_t i, bool in_formula) {
    if (i >= t.size()) return true;
    return in_formula && ends_reference(t[i]);
}

}  // namespace

// A blank and a point are not in the set, so inside a formula they become part of a range name.
bool ends_reference(char c) {
    switch (c) {
        case ',': case ')': case '+': case '-': case '*': case '/':
        case '^': case '#': case '<': case '>': case '=':
            return true;
        default:
            return false;
    }
}

std::optional<Reference> ref_parse(std::string_view text, CellAddr current, bool in_formula,
                                   const RangeNames* names) {
    if (auto a = parse_address(text, 0)) {
        // A single address keeps both corners equal, so the code below handles cells and ranges
        // alike.
        Address b = *a;
        std::size_t end = a->end;
        bool ok = true;
        if (end < text.size() && text[end] == '.') {
            while (end < text.size() && text[end] == '.') ++end;
            if (auto second = parse_address(text, end)) {
                b = *second;
                end = second->end;
            } else {
                // A1. with no second address is not an error yet; the whole text is still tried as
                // a name.
                ok = false;
            }
        }
        if (ok && reference_ends_at(text, end, in_formula)) {
            Reference r;
            // Column A typed in column C has offset -2, stored as 0xBFFE; adding 2 and keeping the
            // low 8 bits gives 0 again.
            r.words = {typed_word(a->col, current.col, a->col_abs), typed_word(a->row, current.row, a->row_abs),
                       typed_word(b.col, current.col, b.col_abs), typed_word(b.row, current.row, b.row_abs)};
            // Positions are compared and not the dollar signs, so A1.$A$1 counts as one cell.
            r.is_range = a->col != b.col || a->row != b.row;
            r.length = end;
            return r;
        }
    }

    // A range name, the whole reference text.
    std::size_t start = (!text.empty() && text[0] == '$') ? 1 : 0;
    bool absolute = start == 1;
    std::size_t end = start;
    if (in_formula) {
        while (end < text.size() && !ends_reference(text[end])) ++end;
    } else {
        end = text.size();
    }
    // A lone dollar sign leaves no name to look up.
    if (end == start || names == nullptr) return std::nullopt;
    auto found = names->find(text.substr(start, end - start));
    if (!found) return std::nullopt;
    const Range g = *found;
    if (g.c1 == kDeletedWord || g.r1 == kDeletedWord || g.c2 == kDeletedWord || g.r2 == kDeletedWord)
        return std::nullopt;
    Reference r;
    if (absolute) {
        r.words = {g.c1, g.r1, g.c2, g.r2};
    } else {
        r.words = {name_column_word(g.c1, current.col), name_row_word(g.r1, current.row),
                   name_column_word(g.c2, current.col), name_row_word(g.r2, current.row)};
    }
    r.is_range = g.c1 != g.c2 || g.r1 != g.r2;
    // end counts from the start of the text, so a leading dollar sign is included.
    r.length = end;
    return r;
}

Range resolve_reference(const Reference& ref, CellAddr origin) {
    CellAddr a = resolve_cell(ref.words[0], ref.words[1], origin);
    CellAddr b = ref.is_range ? resolve_cell(ref.words[2], ref.words[3], origin) : a;
    // Relative corners can wrap round the edge and change places, so they are sorted after
    // resolving.
    return Range{std::min(a.col, b.col), std::min(a.row, b.row), std::max(a.col, b.col), std::max(a.row, b.row)};
}

}  // namespace zel
