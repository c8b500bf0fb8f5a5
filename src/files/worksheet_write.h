#pragma once
// Writing a worksheet file: the records of the settings, names, graphs and
// cells of one range of the worksheet, from FILE_BEGIN to FILE_END, in the
// fixed order and with the fixed lengths every reader of worksheet files
// (the spreadsheet's own and the translators') relies on: settings and
// ranges first, then the cells row by row. The end mark and the padding to
// a whole 128-byte block are the open file's (file_finish).
//
// The settings records are one table, shared with the reader: each entry
// says how a setting goes into its record and how it comes back out.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "files/byte_stream.h"
#include "sheet/cell_types.h"
#include "sheet/worksheet.h"

namespace zel {

// The cells of `range` (clipped to the cell table) are written with their
// addresses relative to the range's top-left corner; everything else is in
// worksheet coordinates. With `keep_formulas` false a formula is written
// as a NUMBER_CELL holding its current value.
void write_worksheet(ByteSink& out, const Worksheet& sheet, Range range, bool keep_formulas);

// The range /File Save writes: A1 to the last column and row of the cell table.
Range whole_worksheet(const CellStore& cells);

// The active range as the file states it: from the range's top-left corner
// to the last row and then the last column within the range holding a
// non-empty cell (a formatted blank counts), or nothing when there is none.
std::optional<Range> active_range(const CellStore& cells, Range range);

// One settings record: its type, the length it is written with, how the
// worksheet's setting is put into its data and how a record's data is
// taken back (Retrieve). `partial`: a shorter record still counts (its
// missing bytes leave the setting's bytes as they were); otherwise a record
// shorter than `length` is passed over. Taking a record back never trusts
// it: a value outside the setting's range becomes a sound one.
struct SettingsRecord {
    std::uint16_t type;
    std::uint16_t length;
    bool partial;
    void (*put)(const Worksheet& sheet, std::uint8_t* data);
    void (*take)(Worksheet& sheet, const std::uint8_t* data, std::size_t kept);
};

// The settings written before the window records (iteration count,
// recalculation method and order, split, synchronisation) and those
// written after the named graphs (table, query, print, fill, sort,
// distribution, protection, headers, margins, prefix, borders, current
// graph), each in writing order.
std::span<const SettingsRecord> leading_settings_records();
std::span<const SettingsRecord> trailing_settings_records();

// A range as 8 bytes of file data, and back. Taking one back keeps an
// unset range unset and turns a range that reaches outside the worksheet
// into an unset one; corners come back in order.
void put_range(std::uint8_t* p, const Range& r);
Range get_range(const std::uint8_t* p);
Range sound_settings_range(Range r);

}  // namespace zel
