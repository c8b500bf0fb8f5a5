#pragma once
// Every cell reference the worksheet holds, in one fixed order, for the
// commands that move cells or rename ranges and must keep references
// pointing where they meant:
//   1. the code of every formula on the formula list, in list order (cell
//      references, and range references as their first, then second corner);
//   2. the range of every range name, in name order;
//   3. the graph ranges: the current graph, then every named graph;
//   4. the settings ranges: table range, input cells 1 and 2; query
//      criterion, input and output ranges; print range, border rows, border
//      columns; sort data range, primary key, secondary key; fill range;
//      distribution values and bins;
//   5. the cell of the running keyboard macro.
// Formula words are absolute or relative to the formula's own cell; every
// other reference is absolute and is given with A1 as its origin.
#include <array>
#include <cstdint>

#include "base/function_ref.h"
#include "sheet/cell_types.h"
#include "sheet/worksheet.h"

namespace zel {

enum class ReferenceHolder : std::uint8_t { Formula, RangeName, Graph, Setting, MacroCell };

// One whole reference: a cell (two words) or a range (four words: first
// corner's column and row, second corner's). The visitor may rewrite the
// words; they are written back where they came from.
struct ReferenceSite {
    ReferenceHolder holder = ReferenceHolder::Formula;
    CellAddr origin{};      // the formula's own cell; A1 for every other holder
    bool is_range = false;
    std::array<std::uint16_t, 4> words{};  // [2] and [3] only for a range
};

// One corner: a cell reference, or one corner of a range reference.
struct ReferenceCorner {
    ReferenceHolder holder = ReferenceHolder::Formula;
    CellAddr origin{};
    bool in_range = false;
    std::uint16_t col = 0, row = 0;  // the words, rewritable
};

// Walks every reference whole. A settings range whose start column is
// 0xFFFF (unset) is skipped; a name's or graph's range only when both its
// column words are 0xFFFF (one corner may have been deleted alone).
// `macro_cell` is the running macro's current cell, or null.
void for_each_reference_site(Worksheet& sheet, CellAddr* macro_cell, FunctionRef<void(ReferenceSite&)> visit);

// Walks every corner: each range reference as its first corner, then its
// second. A corner whose column word is 0xFFFF (deleted, or unset) is
// skipped, so visitors only see corners that name cells.
void for_each_reference(Worksheet& sheet, CellAddr* macro_cell, FunctionRef<void(ReferenceCorner&)> visit);

// The formula-code part of the walk alone, over one block of code: each
// cell or range reference in it. Stops at the end opcode, an invalid
// opcode, or an instruction that runs past `length`.
void formula_references_visit(std::uint8_t* code, std::size_t length, CellAddr origin,
                              FunctionRef<void(ReferenceSite&)> visit);

}  // namespace zel
