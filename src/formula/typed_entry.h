#pragma once
// Typed entry: the text typed for a cell turned into what the cell
// holds (a number, a formula or a label) and stored, the recalculation
// told; and a typed value evaluated without storing it (CALC on the entry
// line, value prompts).
#include <cstddef>
#include <string_view>

#include "sheet/cell_types.h"
#include "sheet/range_names.h"

namespace zel {

class CellStore;
class NumberStack;
class Recalc;

// + - @ ( $ # . and the digits: an entry beginning with one is a value.
bool is_value_start(char c);

// What typed entry works on: the cells, the number stack that parsing,
// compiling and evaluating use, the recalculation told of every entry, and
// the range names a formula may use (null: none).
struct EntryTarget {
    CellStore& cells;
    NumberStack& stack;
    Recalc& recalc;
    const RangeNames* names = nullptr;
};

struct EntryOutcome {
    bool stored = true;        // false: the formula did not compile, or the label is too long; nothing changed
    std::size_t fail_pos = 0;  // then: where compilation stopped, or the first character past the label's room
};

// Stores `text` typed into cell `at`: a number when the whole text is one
// (a leading blank makes it a label), a formula when it begins like a value
// (a leading plus dropped before compiling), otherwise a label, with
// `label_prefix` put in front unless it begins with a prefix. A label
// longer than kLabelMaxLength with its prefix is not stored. A stored
// formula goes to the recalculation, and every entry marks the worksheet
// changed. The store's errors are raised: a protected cell with protection
// enabled is error 30, no room error 0 or 5.
EntryOutcome enter_cell(const EntryTarget& e, CellAddr at, std::string_view text, char label_prefix);

// Stores `text` as a value: a number when the whole text is one, otherwise
// a formula, whatever its first character (never a label).
EntryOutcome enter_value(const EntryTarget& e, CellAddr at, std::string_view text);

// Compiles `text` as a formula held in `at` and evaluates it without
// storing it: true with the value left on the number stack (emptied
// first); false when it does not compile.
bool evaluate_typed(CellStore& cells, NumberStack& stack, const RangeNames* names, CellAddr at,
                    std::string_view text);

}  // namespace zel
