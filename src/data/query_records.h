#pragma once
// /Data Query's engines that change cells: Extract and Unique copy the
// fields of the matching records to the output range, Delete removes the
// matching records from the input range and closes the gaps. Records match
// by the criteria of formula/criteria_match, whose criterion formulas run
// here each on an emptied number stack.
#include <cstdint>

#include "commands/sheet_edit.h"
#include "sheet/number_stack.h"

namespace zel {

enum class QueryOutcome : std::uint8_t { Done, Unset };

// Extract (unique false) or Unique over the worksheet's query settings.
// Unset, with nothing done, when the input, criterion or output range is
// unset or has lost a corner (data/settings_range.h). Otherwise, with WAIT shown:
//   1. the output area is cleared: the output range's columns from its
//      second row to its last, or to row 2048 when the output range is one
//      row; each cell loses its contents and takes the default format,
//      keeping its protection bit (error 30 "Protected cell" for a
//      protected one with protection enabled);
//   2. the fields are paired by name between the input and output ranges
//      (error 27 "Too many fields (32 max)");
//   3. each matching record, top to bottom, is copied field by field into
//      the next output row, values only (a formula arrives as its value,
//      the format byte comes along); a record that would go past the output
//      area's last row is error 28 "Too many records for output range",
//      and the records copied before it stay. Unique skips a record whose
//      fields equal, pair by pair, those of a row it has already written
//      (same class; labels after their prefix, exactly; values by number).
QueryOutcome query_extract(const SheetEdit& edit, NumberStack& stack, bool unique);

// Delete over the worksheet's query settings: Unset when the input or
// criterion range is unset or has lost a corner. Otherwise the matching records go, from the
// top: the rows below a record, within the input range's columns, move up
// one row (no reference is adjusted anywhere) and the input range's last
// row moves up with them; a matching last record is cleared (format bytes
// kept). A record whose row holds a protected cell (protection enabled) is
// error 30 before that record changes: the records deleted before it stay
// deleted and the input range ends where they left it.
QueryOutcome query_delete(const SheetEdit& edit, NumberStack& stack);

}  // namespace zel
