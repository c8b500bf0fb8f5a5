#pragma once
// POINT mode: pointing at a cell or a range with the cell pointer, the
// range prompt every command asks its ranges with, pointing inside a
// formula being typed, and /Range Input.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sheet/cell_types.h"
#include "ui/line_edit.h"
#include "ui/pointer.h"

namespace zel {

// Where a range prompt starts pointing.
enum class RangeStart : std::uint8_t {
    Free,       // the pointer moves alone from the current cell
    AtPointer,  // the range starts as the current cell, anchored
    FromRange,  // the stored range, anchored, its free corner under the pointer
};

// What pointing ended with.
struct PointResult {
    std::uint8_t key = 0;       // Enter, NAME, a printable character or Esc
    CellAddr origin{};          // the pointer's cell when pointing began
    CellAddr anchor{};          // the anchor corner
    CellAddr free{};            // the free corner (the anchor too while unanchored)
    bool anchored = false;
    bool column_absolute = false;
    bool row_absolute = false;

    // The corners put in order, as absolute cells.
    Range range() const;
    // Reference words: first corner's column and row, second corner's (the
    // same cell twice when unanchored); a relative column or row is an
    // offset from the origin with the relative bit set, an absolute one the
    // plain index.
    std::array<std::uint16_t, 4> words() const;
    // The range as written: A1, $A$1, A$1, $A1; anchored always two
    // corners, anchor first: A1..B2.
    std::string text() const;
};

// POINT mode from the current cell. With `first_key` it is handled before
// any key is read. `start` with `from_range`: the pointer goes to the
// range's second corner, anchored at its first when `anchored`; otherwise
// `anchored` anchors at the pointer. The range text is written at the
// write position and the range highlighted after every key. At the end
// the pointer, the current window and its scroll position are put back.
PointResult point_mode(SheetContext& context, std::optional<std::uint8_t> first_key, const Range& start, bool anchored,
                       bool from_range);

// Writes `prompt` at the write position, clears the rest of the line and
// lets the user point at a range or type one (an address, a range or a
// range name; at most 59 characters). True with `range` set to the answer
// (absolute, top-left corner first); false when cancelled, `range`
// unchanged. A typed answer that is not a cell, range or name is error 3
// "Illegal cell or range address". An unset `range` (either corner's column
// 65535) starts free in every form, so AtPointer callers pass a set range,
// such as the current cell.
bool range_prompt(SheetContext& context, std::string_view prompt, Range& range, RangeStart start);

// The line editor's POINT hook: pointing started by a movement key while a
// formula expects an operand. Nothing when it ended with Esc.
std::optional<PointAnswer> point_in_formula(SheetContext& context, std::uint8_t first_key);

// /Range Input: entries only into the unprotected cells of a range.
void range_input(SheetContext& context);

}  // namespace zel
