#pragma once
// Reading a worksheet file into the worksheet: Retrieve (into a worksheet
// just erased, taking over everything the file holds) and Combine (only the
// cells, or the cells of one range name, placed at a target cell, copied
// over the worksheet's or added to or subtracted from its numbers).
//
// A file is untrusted. Every record is checked against its length before
// its data is used; values outside their settings' ranges become sound
// ones; window records are fitted to the current screen
// (fit_windows_to_screen, sheet/window_view.h), so the windows can never
// reach outside it; a formula's code is kept as the data it is (the
// recalculation refuses code that does not evaluate) but never taken from
// beyond its record. Errors, as the record reader raises them:
//   19 "Illegal file format"      the first record is not FILE_BEGIN
//    2 "Not a valid worksheet file" its version is not 0x0404
//    8 "Part of file is missing"  the file ends inside a record
//   17 "Range name already exists", 0 "Memory full" (names, graphs, cells)
//   29 "Named range not found in worksheet file" (Combine of a range name)
// What was read before an error stays. Global protection is off while
// cells are placed and is put back when reading ends, by an error too.
#include <cstdint>
#include <optional>
#include <string_view>

#include "files/byte_stream.h"
#include "sheet/cell_types.h"
#include "sheet/number_stack.h"
#include "sheet/worksheet.h"

namespace zel {

struct ReadTarget {
    Worksheet& sheet;
    NumberStack& numbers;     // Add and Subtract work on it
    int screen_width = 80;
    int screen_height = 25;
};

enum class CombineKind : std::uint8_t { Copy, Add, Subtract };

// Retrieve mode: the file's cells, names, graphs and settings, with the
// file's saved range moved to A1.
void read_worksheet(ByteSource& in, const ReadTarget& target);

// Combine mode at `at` (the cell pointer): the entire file when
// `range_name` is nothing, else only the cells of that range name as the
// file defines it (at most 15 characters, matched without regard to case).
// True when cells were lost off the worksheet's edge (or were damaged):
// the caller then shows the warning "Part of combine file lost".
bool combine_worksheet(ByteSource& in, const ReadTarget& target, CellAddr at, std::optional<std::string_view> range_name,
                       CombineKind kind);

}  // namespace zel
