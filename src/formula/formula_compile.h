#pragma once
// The formula compiler: formula text to formula code.
//
// An operator-precedence parser with one stack of tokens (99 entries) and
// one output buffer (2048 bytes). Numbers become integer constants
// (op::Integer) when they are small integers and double constants
// (op::Number) otherwise; cell and range references become reference words relative to
// the current cell; function names are looked up in the opcode table. No
// spaces are allowed anywhere.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sheet/range_names.h"
#include "sheet/cell_types.h"

namespace zel {

class NumberStack;

inline constexpr std::size_t kMaxCodeLength = 2048;
using FormulaBuffer = std::array<std::uint8_t, kMaxCodeLength>;

struct CompileResult {
    bool ok = false;
    std::size_t length = 0;    // bytes of code written to the buffer, when ok
    std::size_t fail_pos = 0;  // where in the text the parse stopped, when not ok
};

// Compiles `text` (the leading plus sign of an entry already removed; the
// text ends at its end or at a NUL) for a formula held in `current`. The
// number parser runs on `stack`, which is left empty. `names` may be null
// (no range names). A syntax failure returns the position of the token at
// which the parse stopped. Code longer than 2048 bytes raises error 1, more
// than 99 tokens pending raises error 4 (both "Formula too long").
CompileResult formula_compile(std::string_view text, CellAddr current, NumberStack& stack, FormulaBuffer& out,
                              const RangeNames* names = nullptr);

}  // namespace zel
