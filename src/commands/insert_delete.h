#pragma once
// Inserting and deleting whole columns and rows, and erasing a range. The
// cells beyond the affected columns (rows) shift with the move engine,
// then every reference of the worksheet is adjusted so that it keeps
// naming the same cells; a reference to a deleted cell, or pushed past the
// worksheet's edge, becomes deleted (both words 0xFFFF). Column widths of
// both windows shift with their columns.
#include <cstdint>

#include "commands/reference_walk.h"
#include "commands/sheet_edit.h"

namespace zel {

enum class Axis : std::uint8_t { Columns, Rows };

// Inserts blank columns (rows) first..last, shifting those from `first` on.
// "Worksheet full" (5) before anything changes when a cell holding
// something (contents or a format) would be pushed past IV (2048);
// "Protected cell" (30) when a cell to be cleared at the far end is
// protected and protection is enabled.
void insert_lines(const SheetEdit& edit, Axis axis, int first, int last);

// Deletes columns (rows) first..last over the whole worksheet. A protected
// cell among them with protection enabled is error 30; the cells cleared
// before it stay cleared.
void delete_lines(const SheetEdit& edit, Axis axis, int first, int last);

// Empties every cell of the range (format bytes stay); no reference changes.
void range_erase(const SheetEdit& edit, Range range);

// The rules for one corner (exposed for tests). `first` and `count` are
// the inserted or deleted columns (rows) of `axis`.
void insert_reference(ReferenceCorner& c, Axis axis, int first, int count);
void delete_reference(ReferenceCorner& c, Axis axis, int first, int count);

}  // namespace zel
